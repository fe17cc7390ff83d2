/*
 * Runs the clock and stack count of a buff, while derived kinds supply the value changes through
 * hooks. Starting and stopping also drive the linked visual effect.
 */
#include "combat/base_buff.h"

using namespace engine;

ENGINE_TYPE(BaseBuff, Behaviour)

void BaseBuff::Describe(TypeBuilder<BaseBuff>& t) {
    t.Field("DebugLog", &BaseBuff::DebugLog);
    t.Field("MaxStacks", &BaseBuff::MaxStacks);
    t.Field("EffectDuration", &BaseBuff::EffectDuration);
    t.Field("StackableDuration", &BaseBuff::StackableDuration);
    t.Field("VFX", &BaseBuff::VFX);
}

void BaseBuff::Start() {
    if (!VFX) return;
    VFX->EffectDuration = EffectDuration;
    VFX->StackableDuration = StackableDuration;
}

void BaseBuff::FixedUpdate() {
    if (effectIsActive && EffectDuration != 0 && timeToStop != 0 && Time::time() >= timeToStop) StopEffect();
}

void BaseBuff::StartEffect() {
    // This must run before effectIsActive is set, or the kind would never take its original
    // values.
    if (!effectIsActive) TakeOriginalValues();
    if (currStacks < MaxStacks) {
        ++currStacks;
        AddStackEffect();
    }
    effectIsActive = true;
    const float now = Time::time();
    if (timeToStop == 0) timeToStop = now;
    // With a duration of 5, a start at 10 ends at 15. Another at 12 moves the end to 20 when
    // stackable, otherwise to 17, even at MaxStacks.
    timeToStop = (StackableDuration ? timeToStop : now) + EffectDuration;
    if (VFX) VFX->StartEffect();
}

void BaseBuff::StopEffect() {
    const bool wasActive = effectIsActive;
    currStacks = 0;
    if (wasActive) ClearStacksEffects();
    timeToStop = 0;
    effectIsActive = false;
    if (VFX) VFX->StopEffect();
}
