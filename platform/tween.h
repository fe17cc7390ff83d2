// Eased moves, rotations, scales and fades of one target each.
//
//     Tweens::MoveTo(camera, slamPosition, 0.4f).SetEase(Ease::InQuad).OnComplete([this] { ... });
//
// Tweens step after Update and the delayed calls (the AfterUpdate hook), on game time unless
// set to unscaled, so a scaled tween stands still at time scale 0. Elapsed time is summed in
// single precision, as the frame times are: a 0.2 s tween stepped by 0.02 s ends in its 11th
// step, since ten additions of 0.02 give 0.19999997. The last step sets the end value exactly,
// then the completion callback runs; it may start or kill tweens. A tween whose target is
// destroyed ends silently, and a killed tween never calls back. A tween and a component
// writing the same property both apply: the last writer in the frame wins.
#pragma once

#include "platform/engine/object.h"
#include "platform/math.h"

#include <cstdint>
#include <functional>

namespace engine {

class Transform;
class TweenSystem;

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };
enum class TweenTime { Scaled, Unscaled };

// What a fade acts on; the renderer's materials and the UI's images and canvas groups implement it.
class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float value) = 0;
};

// A handle to one running tween; once the tween has ended every call does nothing.
// It checks its tween by slot and generation, so it may outlive the tween.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetUpdate(TweenTime time);
    Tween& OnComplete(std::function<void()> callback);
    // Ends the tween where it is, without its completion callback.
    void Kill();
    bool IsActive() const;

private:
    friend class TweenSystem;
    Tween(std::uint32_t slot, std::uint32_t generation) : slot(slot), generation(generation) {}

    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

class Tweens {
public:
    static Tween MoveTo(Transform* target, const Vector3& worldPosition, float duration);
    static Tween RotateTo(Transform* target, const Quaternion& rotation, float duration);
    static Tween ScaleTo(Transform* target, const Vector3& localScale, float duration);
    // `target` must also be an engine Object (a component), so its end can be noticed.
    static Tween FadeAlpha(Fadeable* target, float alpha, float duration);

    // Ends every tween on `target` without completion callbacks; returns how many.
    static int Kill(const Object* target);
    static bool IsTweening(const Object* target);

    // The eased fraction for `t` in 0..1.
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
