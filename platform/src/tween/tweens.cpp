/*
 * Starts, steers and runs tweens on transforms and fadeable objects. The Tweens functions record
 * the start and end values in a State, and TweenSystem::Start stores it in a slot and returns a
 * handle of slot index and generation. AfterUpdate advances the live tweens once per call, writes
 * the eased value to the target and runs the completion callback at the end. Handle methods look
 * the tween up again on each call, so a handle to an ended tween does nothing.
 */
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/src/tween/tween_system.h"

#include <algorithm>

namespace engine {
namespace {

// Null when there is no runtime or no tween system yet; the callers take that as having no tweens.
TweenSystem* Running() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindSystem<TweenSystem>() : nullptr;
}

TweenSystem& System() { return Runtime::Current().System<TweenSystem>(); }

Tween StartOn(Transform* target, TweenSystem::State state, const char* caller) {
    if (!target) {
        Debug::LogError(std::string(caller) + ": the target is null.");
        return {};
    }
    state.target = target;
    state.transform = target;
    // A negative duration counts as 0, which finishes on the first step.
    state.duration = std::max(state.duration, 0.0f);
    return System().Start(std::move(state));
}

}  // namespace

// ---- Starting ----

Tween Tweens::MoveTo(Transform* target, const Vector3& worldPosition, float duration) {
    TweenSystem::State s;
    s.kind = TweenSystem::Kind::Move;
    // The start value is read once, here. The fallback for a null target is a placeholder, as
    // StartOn then refuses the tween.
    s.fromVector = target ? target->position() : Vector3::zero;
    s.toVector = worldPosition;
    s.duration = duration;
    return StartOn(target, std::move(s), "MoveTo");
}

Tween Tweens::RotateTo(Transform* target, const Quaternion& rotation, float duration) {
    TweenSystem::State s;
    s.kind = TweenSystem::Kind::Rotate;
    s.fromRotation = target ? target->rotation() : Quaternion::identity;
    s.toRotation = rotation;
    s.duration = duration;
    return StartOn(target, std::move(s), "RotateTo");
}

Tween Tweens::ScaleTo(Transform* target, const Vector3& localScale, float duration) {
    TweenSystem::State s;
    s.kind = TweenSystem::Kind::Scale;
    s.fromVector = target ? target->localScale() : Vector3::one;
    s.toVector = localScale;
    s.duration = duration;
    return StartOn(target, std::move(s), "ScaleTo");
}

Tween Tweens::FadeAlpha(Fadeable* target, float alpha, float duration) {
    // The state's Ref needs an Object to track the target's lifetime, so a Fadeable that is not
    // one is refused. A null target casts to null and takes the same path.
    Object* object = dynamic_cast<Object*>(target);
    if (!object) {
        Debug::LogError(target ? "FadeAlpha: the target is not an engine object." : "FadeAlpha: the target is null.");
        return {};
    }
    TweenSystem::State state;
    state.kind = TweenSystem::Kind::Fade;
    state.target = object;
    state.fadeable = target;
    state.fromAlpha = target->alpha();
    state.toAlpha = alpha;
    state.duration = std::max(duration, 0.0f);
    return System().Start(std::move(state));
}

int Tweens::Kill(const Object* target) {
    TweenSystem* system = Running();
    return system && target ? system->Kill(target) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    const TweenSystem* system = Running();
    return system && target && system->IsTweening(target);
}

// ---- Handle ----

Tween& Tween::SetEase(Ease ease) {
    if (TweenSystem* system = Running()) {
        // Takes effect from the next step without resetting elapsed, so changing the curve midway
        // can make the value jump.
        if (auto* s = system->Find(slot, generation)) s->ease = ease;
    }
    return *this;
}

Tween& Tween::SetUpdate(TweenTime time) {
    if (TweenSystem* system = Running()) {
        if (auto* s = system->Find(slot, generation)) s->time = time;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenSystem* system = Running()) {
        if (auto* s = system->Find(slot, generation)) s->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill() {
    TweenSystem* system = Running();
    // End does not check the generation, so Find must confirm that the slot still belongs to this
    // handle. The completion callback is dropped, not run.
    if (system && system->Find(slot, generation)) system->End(slot);
}

bool Tween::IsActive() const {
    TweenSystem* system = Running();
    return system && system->Find(slot, generation);
}

// ---- Easing ----

float Tweens::Evaluate(Ease ease, float t) {
    const float u = 1 - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - Mathf::Cos(t * Mathf::PI / 2);
        case Ease::OutSine: return Mathf::Sin(t * Mathf::PI / 2);
        case Ease::InOutSine: return -(Mathf::Cos(Mathf::PI * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - u * u;
        // The halves meet at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75 gives 1 - 0.125
        // = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - u * u * u;
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    }
    return t;
}

// ---- System ----

Tween TweenSystem::Start(State state) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        // Growing the vector can move the states, so pointers from Find must not be kept across a
        // Start.
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.state = std::move(state);
    slot.live = true;
    order.push_back(index);
    // The generation is the one End left behind, which tells this tween from earlier users of the
    // slot.
    return Tween(index, slot.generation);
}

TweenSystem::State* TweenSystem::Find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots.size() || !slots[slot].live || slots[slot].generation != generation) return nullptr;
    return &slots[slot].state;
}

void TweenSystem::End(std::uint32_t slot) {
    Slot& s = slots[slot];
    s.live = false;
    // Cuts off existing handles at once, while the index stays in order until AfterUpdate hands it
    // to freeSlots.
    ++s.generation;
    s.state.onComplete = nullptr;
    s.state.target = nullptr;
}

int TweenSystem::Kill(const Object* target) {
    int killed = 0;
    for (std::uint32_t index : order) {
        // order can still list tweens that ended during this step. End leaves order alone, so the
        // loop can go on.
        if (slots[index].live && slots[index].state.target.Get() == target) {
            End(index);
            ++killed;
        }
    }
    return killed;
}

bool TweenSystem::IsTweening(const Object* target) const {
    return std::any_of(order.begin(), order.end(), [&](std::uint32_t index) {
        return slots[index].live && slots[index].state.target.Get() == target;
    });
}

void TweenSystem::AfterUpdate() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Tweens started by a callback take their first step next frame.
    const std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = order[i];
        if (!slots[index].live) continue;
        State& s = slots[index].state;
        // The target is gone, so the raw transform and fadeable pointers must not be read; the
        // tween ends without its callback.
        if (!s.target) {
            End(index);
            continue;
        }
        s.elapsed += s.time == TweenTime::Unscaled ? unscaled : scaled;
        // With duration 1, elapsed 0.9 and a step of 0.2, the sum 1.1 ends the tween. A duration
        // of 0 also ends here, before the division below could run.
        const bool last = s.elapsed >= s.duration;
        Apply(s, last ? 1 : Tweens::Evaluate(s.ease, s.elapsed / s.duration), last);
        if (!last) continue;
        // `s` may move if the callback starts tweens, so the callback leaves it first.
        std::function<void()> callback = std::move(s.onComplete);
        // Ending first means the callback sees this tween as inactive and can start another on the
        // same target.
        End(index);
        if (callback) Contain(nullptr, callback);
    }
    // The remaining tweens keep their start order, and this is where indices become free for
    // reuse.
    std::erase_if(order, [&](std::uint32_t index) {
        if (slots[index].live) return false;
        freeSlots.push_back(index);
        return true;
    });
}

// The last step writes the stored end value itself, so rounding in the interpolation leaves no
// remainder.
void TweenSystem::Apply(State& s, float eased, bool last) {
    switch (s.kind) {
        case Kind::Move: s.transform->SetPosition(last ? s.toVector : Vector3::LerpUnclamped(s.fromVector, s.toVector, eased)); break;
        case Kind::Rotate: s.transform->SetRotation(last ? s.toRotation : Quaternion::Slerp(s.fromRotation, s.toRotation, eased)); break;
        case Kind::Scale: s.transform->SetLocalScale(last ? s.toVector : Vector3::LerpUnclamped(s.fromVector, s.toVector, eased)); break;
        case Kind::Fade: s.fadeable->SetAlpha(last ? s.toAlpha : Mathf::LerpUnclamped(s.fromAlpha, s.toAlpha, eased)); break;
    }
}

}  // namespace engine
