// Runs the tweens in the AfterUpdate hook. Tweens live in slots that a handle checks by
// generation; ended tweens leave the run order only after a step, so a callback that starts a
// tween during the step never shares a slot with one still listed.
#pragma once

#include "platform/engine/runtime.h"
#include "platform/tween.h"

#include <functional>
#include <vector>

namespace engine {

class TweenSystem final : public EngineSystem {
public:
    enum class Kind { Move, Rotate, Scale, Fade };

    struct State {
        Kind kind = Kind::Move;
        Ref<Object> target;
        Transform* transform = nullptr;  // read only while `target` lives
        Fadeable* fadeable = nullptr;
        Vector3 fromVector, toVector;
        Quaternion fromRotation, toRotation;
        float fromAlpha = 0, toAlpha = 0;
        float duration = 0;
        float elapsed = 0;
        Ease ease = Ease::Linear;
        TweenTime time = TweenTime::Scaled;
        std::function<void()> onComplete;
    };

    explicit TweenSystem(Runtime&) {}

    void AfterUpdate() override;

    // A new tween; the caller fills in the kind, target and values.
    Tween Start(State state);
    // The live tween behind a handle, or null.
    State* Find(std::uint32_t slot, std::uint32_t generation);
    void End(std::uint32_t slot);
    int Kill(const Object* target);
    bool IsTweening(const Object* target) const;

private:
    struct Slot {
        State state;
        std::uint32_t generation = 1;
        bool live = false;
    };

    static void Apply(State& state, float eased, bool last);

    std::vector<Slot> slots;
    std::vector<std::uint32_t> order;  // live tweens in the order they started
    std::vector<std::uint32_t> freeSlots;
};

}  // namespace engine
