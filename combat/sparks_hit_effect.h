// The sparks shown where metal is hit, and the emitters of the same kind the scene may bind
// (sparks, water spray): the effect object and its particles move to the point.
#pragma once

#include "combat/base_hit_effect.h"
#include "core/scene_singleton.h"

class SparksHitEffect : public MovingHitEffect {
public:
    // The last one that woke; null when none.
    static SparksHitEffect* Instance() { return instance.Get(); }

    void Awake() override { instance.Register(this); }

private:
    static inline SceneSingleton<SparksHitEffect> instance{"SparksHitEffect", SingletonWins::Last};
};

class SparksSFX : public MovingHitEffect {
public:
    static SparksSFX* Instance() { return instance.Get(); }

    void Awake() override { instance.Register(this); }

private:
    static inline SceneSingleton<SparksSFX> instance{"SparksSFX", SingletonWins::Last};
};

class WaterSpraySFX : public MovingHitEffect {
public:
    static WaterSpraySFX* Instance() { return instance.Get(); }

    void Awake() override { instance.Register(this); }

private:
    static inline SceneSingleton<WaterSpraySFX> instance{"WaterSpraySFX", SingletonWins::Last};
};
