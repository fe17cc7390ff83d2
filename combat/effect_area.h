// Trigger volumes that track what is inside them for a while (or for good), with a visual effect
// that runs as long as they do; the growing kind widens its sphere over time.
#pragma once

#include "combat/base_fx.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <span>
#include <vector>

namespace Game::Character::CharacterController {
class HitEntity;
}

class EffectArea : public engine::Behaviour {
public:
    // Durations below this are permanent: the area runs from enable to disable.
    static constexpr float PermanentDuration = 0.001f;

    bool DebugLog = false;
    // Its own collider when not set.
    engine::Ref<engine::Collider> TriggerCollider;
    float EffectDuration = 0;
    int AffectedLayers = 0;
    engine::Ref<BaseFX> VisualEffects;

    bool IsActive() const { return effectIsActive; }
    bool IsPermanent() const { return EffectDuration < PermanentDuration; }
    const std::vector<engine::Ref<engine::Collider>>& AffectedColliders() const { return affectedColliders; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    virtual void Activate();
    virtual void Activate(Game::Character::CharacterController::HitEntity* initiator);
    virtual void Deactivate();
    virtual void StartEffect();
    virtual void StopEffect() {}
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // The colliders on the affected layers that overlap the sensor's shape, placed at this area.
    virtual std::vector<engine::Collider*> CheckTrigger(engine::Collider* sensor);
    void SetIgnorable(std::span<engine::Collider* const> colliders);

    static void Describe(engine::TypeBuilder<EffectArea>& t);

protected:
    bool OnAffectedLayer(const engine::Collider& collider) const;
    bool Ignored(const engine::Collider& collider) const;
    bool Listed(const engine::Collider& collider) const;

    std::vector<engine::Ref<engine::Collider>> affectedColliders;
    bool effectIsActive = false;
    std::vector<engine::Ref<engine::Collider>> ignoreColliders;
    float activationTime = 0;
    engine::Ref<Game::Character::CharacterController::HitEntity> areaInitiator;
};

class EffectGrowingArea : public EffectArea {
public:
    float MinRadius = 1;
    float MaxRadius = 1;
    float GrowPerSecond = 0;
    bool StartFromMin = true;

    float CurrentRadius() const { return currRadius; }

    void Awake() override;
    void FixedUpdate() override;
    void Activate() override;
    using EffectArea::Activate;

    static void Describe(engine::TypeBuilder<EffectGrowingArea>& t);

private:
    void SetRadius(float radius);

    float defaultRadius = 1;
    float currRadius = 1;
    engine::Ref<engine::SphereCollider> sphereTriggerCollider;
};
