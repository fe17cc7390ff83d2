// What marks the point of a hit. Two behaviours: the emitters that leave a pooled splash there
// for a while (blood), and those that move themselves and the particles they carry (sparks, spray).
#pragma once

#include "platform/engine.h"

#include <vector>

class BaseHitEffect : public engine::Behaviour {
public:
    virtual void Emit(engine::Vector3 position) = 0;
};

class SplashHitEffect : public BaseHitEffect {
public:
    static constexpr float DestructPrefabTime = 5.0f;
    // The fastest hits land 20 a second (the minigun's pace).
    static constexpr float FastestHitsPerSecond = 20.0f;

    std::vector<engine::Ref<engine::GameObject>> BloodSFXPrefabs;

    // Makes the splash pools before play, so that no hit makes a copy.
    void Start() override;

    // Moves here; then, with templates, a random one is shown at the point for 5 s.
    void Emit(engine::Vector3 position) override;

    // Copies pooled for each template: twice its even share of the splashes that the fastest
    // hits keep alive at once, so that the random pick does not run one pool dry.
    int SplashCopiesPerTemplate() const;

    static void Describe(engine::TypeBuilder<SplashHitEffect>& t);
};

class MovingHitEffect : public BaseHitEffect {
public:
    void Emit(engine::Vector3 position) override { transform()->SetPosition(position); }
};
