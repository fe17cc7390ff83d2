// A timed, stackable effect with an optional visual effect. A start while it runs adds a stack (up
// to MaxStacks) and moves or extends the end; the stop takes every stack back.
//
// A kind changes values of the hero or a weapon per stack. It takes those values when a stopped
// buff starts, not when it is made, so what changed them in between (an upgrade, an item) stays,
// and the stop puts back exactly what it took.
#pragma once

#include "combat/base_fx.h"
#include "platform/engine.h"

class BaseBuff : public engine::Behaviour {
public:
    bool DebugLog = false;
    int MaxStacks = 1;
    // 0: the buff never stops by itself.
    float EffectDuration = 5;
    // A start while running adds another duration to the end instead of restarting it.
    bool StackableDuration = false;
    engine::Ref<BaseFX> VFX;

    bool IsActive() const { return effectIsActive; }
    int CurrStacks() const { return currStacks; }

    // The creation hook: the visual effect takes this buff's timing.
    void Start() override;
    // Stops the buff once its time is up.
    void FixedUpdate() override;
    virtual void StartEffect();
    virtual void StopEffect();

    static void Describe(engine::TypeBuilder<BaseBuff>& t);

protected:
    // Takes the values the kind changes; called before the first stack of a stopped buff.
    virtual void TakeOriginalValues() {}
    virtual void AddStackEffect() {}
    // Puts back what TakeOriginalValues took; called only when the buff was running.
    virtual void ClearStacksEffects() {}

    bool effectIsActive = false;
    // Game time of the stop; 0 while not running.
    float timeToStop = 0;
    int currStacks = 0;
};
