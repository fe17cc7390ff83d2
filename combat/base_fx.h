// Timed visual effects that buffs, combos and effect areas switch on and off: particle groups,
// one-shot bursts, trails and plain objects. A running effect stops itself when its time is up.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

#include <vector>

class BaseFX : public engine::Behaviour {
public:
    bool DebugLog = false;
    // 0: no automatic stop.
    float EffectDuration = 5;
    // A start while running adds another duration instead of restarting it.
    bool StackableDuration = false;

    bool IsActive() const { return effectIsActive; }

    void FixedUpdate() override;
    virtual void StartEffect();
    virtual void StopEffect();
    virtual void ActivateFX() {}
    virtual void DeactivateFX() {}

    static void Describe(engine::TypeBuilder<BaseFX>& t);

protected:
    float activationTime = 0;
    bool effectIsActive = false;
    // Game time of the stop; 0 while not running.
    float timeToStop = 0;
    int currStacks = 0;
};

class BaseParticlesVFX : public BaseFX {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> ParticleEffects;

    void StartEffect() override;
    void StopEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;

    static void Describe(engine::TypeBuilder<BaseParticlesVFX>& t);
};

class BaseComboVFX : public BaseParticlesVFX {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> OneshotParticles;

    void ActivateFX() override;

    static void Describe(engine::TypeBuilder<BaseComboVFX>& t);
};

class TrailedComboVFX : public BaseComboVFX {
public:
    std::vector<engine::Ref<engine::TrailRenderer>> Trails;

    void ActivateFX() override;
    void DeactivateFX() override;

    static void Describe(engine::TypeBuilder<TrailedComboVFX>& t);
};

class BaseGameObjectsVFX : public BaseFX {
public:
    std::vector<engine::Ref<engine::GameObject>> GameObjects;

    void StartEffect() override;
    void StopEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;

    static void Describe(engine::TypeBuilder<BaseGameObjectsVFX>& t);
};
