// Drives every enabled animator: per frame in the Animate hook, or with physics in the
// FixedAnimate hook. Also keeps the controllers and avatars loaded from content.
#pragma once

#include "platform/animation.h"
#include "platform/engine/runtime.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationSystem final : public EngineSystem {
public:
    explicit AnimationSystem(Runtime& runtime) : runtime(runtime) {}

    void FixedAnimate() override;
    void Animate() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);

    RuntimeAnimatorController* LoadController(std::string_view path);
    Avatar* LoadAvatar(std::string_view path);

private:
    void Step(bool physicsStep);
    void CloseHoles();

    Runtime& runtime;
    // Removal leaves a hole, so an animator can be disabled by a callback of another mid-walk.
    std::vector<Animator*> animators;
    bool holes = false;
    bool stepping = false;
    std::map<std::string, std::unique_ptr<RuntimeAnimatorController>, std::less<>> controllers;
    std::map<std::string, std::unique_ptr<Avatar>, std::less<>> avatars;
};

}  // namespace engine
