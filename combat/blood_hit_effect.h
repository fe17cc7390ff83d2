// The blood shown where flesh is hit, and the emitter of the same kind the scene may bind.
#pragma once

#include "combat/base_hit_effect.h"
#include "core/scene_singleton.h"

class BloodHitEffect : public SplashHitEffect {
public:
    // The last one that woke; null when none.
    static BloodHitEffect* Instance() { return instance.Get(); }

    void Awake() override { instance.Register(this); }

private:
    static inline SceneSingleton<BloodHitEffect> instance{"BloodHitEffect", SingletonWins::Last};
};

class BloodSFX : public SplashHitEffect {
public:
    static BloodSFX* Instance() { return instance.Get(); }

    void Awake() override { instance.Register(this); }

private:
    static inline SceneSingleton<BloodSFX> instance{"BloodSFX", SingletonWins::Last};
};
