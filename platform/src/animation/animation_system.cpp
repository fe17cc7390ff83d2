/*
 * Keeps the list of animators, evaluates them in either the physics pass or the frame pass, and
 * loads controllers and avatars by path. Each animator stores its own index in the list, so
 * removal blanks that entry at once and the gaps are closed later, outside a step. Loaded assets
 * stay in per-type caches that own them; the resource loaders and the content field readers both
 * go through these caches and hand out plain pointers.
 */
#include "platform/src/animation/animation_system.h"

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/json.h"

#include <algorithm>

namespace engine {

void AnimationSystem::Add(Animator& animator) {
    // An animator swapped for another in one frame (a body for its ragdoll) takes no new room.
    if (holes && !stepping) CloseHoles();
    animator.systemSlot = static_cast<int>(animators.size());
    animators.push_back(&animator);
}

// A slot of -1 means not listed, so a second removal does nothing. The entry is nulled rather than
// erased because a step may be walking the list by index.
void AnimationSystem::Remove(Animator& animator) {
    if (animator.systemSlot < 0) return;
    animators[static_cast<std::size_t>(animator.systemSlot)] = nullptr;
    animator.systemSlot = -1;
    holes = true;
}

void AnimationSystem::FixedAnimate() { Step(true); }
void AnimationSystem::Animate() { Step(false); }

void AnimationSystem::Step(bool physicsStep) {
    // Animators enabled by a callback wait for the next step.
    const std::size_t count = animators.size();
    // While this is set, Add only appends and leaves holes alone; closing them mid-loop would
    // shift entries under the index and skip some animators.
    stepping = true;
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = animators[i];
        if (!animator) continue;
        const AnimatorUpdateMode mode = animator->updateMode();
        // AnimatePhysics animators run only in the physics pass and all others only in the frame
        // pass, so none advances in both.
        if ((mode == AnimatorUpdateMode::AnimatePhysics) != physicsStep) continue;
        const float dt = mode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        Contain(animator, [&] { animator->Evaluate(dt); });
    }
    stepping = false;
    if (holes) CloseHoles();
}

// Order is kept and slots are renumbered: from [A, null, C], C moves from slot 2 to 1. Without
// that, a later Remove would blank the wrong entry.
void AnimationSystem::CloseHoles() {
    std::erase(animators, nullptr);
    for (std::size_t i = 0; i < animators.size(); ++i) animators[i]->systemSlot = static_cast<int>(i);
    holes = false;
}

namespace {

template <class Asset>
Asset* LoadAsset(Runtime& runtime, std::map<std::string, std::unique_ptr<Asset>, std::less<>>& cache,
                 std::string_view path, const char* extension) {
    // Only successes are cached, so a path that failed is tried again on the next call.
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    const std::string file = std::string(path) + extension;
    TextAsset* text = runtime.LoadText(file);
    if (!text) return nullptr;
    // Names the origin for parsing: path "a/b" with ".avatar" gives
    // "<contentDir>/resources/a/b.avatar.json".
    const std::string source = runtime.contentDir() + "/resources/" + file + ".json";
    try {
        auto asset = Asset::Parse(ParseJson(text->text(), source), std::string(path), source);
        Asset* raw = asset.get();
        cache.emplace(std::string(path), std::move(asset));
        return raw;
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

}  // namespace

RuntimeAnimatorController* AnimationSystem::LoadController(std::string_view path) {
    return LoadAsset(runtime, controllers, path, ".controller");
}

Avatar* AnimationSystem::LoadAvatar(std::string_view path) { return LoadAsset(runtime, avatars, path, ".avatar"); }

template <>
RuntimeAnimatorController* Resources::Load<RuntimeAnimatorController>(std::string_view path) {
    return Runtime::Current().System<AnimationSystem>().LoadController(path);
}

template <>
Avatar* Resources::Load<Avatar>(std::string_view path) {
    return Runtime::Current().System<AnimationSystem>().LoadAvatar(path);
}

void FieldCodec<RuntimeAnimatorController*>::Read(const Json& v, RuntimeAnimatorController*& out, ReferenceResolver*) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) detail::ThrowFieldError("a controller path", v);
    out = Resources::Load<RuntimeAnimatorController>(v.get<std::string>());
    // A failed load returns null, which here becomes an error; only an explicit JSON null leaves
    // the field empty.
    if (!out) throw ContentError("no controller at '" + v.get<std::string>() + "'");
}

void FieldCodec<Avatar*>::Read(const Json& v, Avatar*& out, ReferenceResolver*) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) detail::ThrowFieldError("an avatar path", v);
    out = Resources::Load<Avatar>(v.get<std::string>());
    if (!out) throw ContentError("no avatar at '" + v.get<std::string>() + "'");
}

}  // namespace engine
