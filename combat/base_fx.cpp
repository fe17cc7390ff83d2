/*
 * Gives effects a shared clock and lets each kind decide what is switched on and off. Expiry in
 * FixedUpdate goes through the virtual StopEffect, so particle and object effects also reach their
 * DeactivateFX. The particle kinds build on each other, each ActivateFX calling its parent's
 * before adding bursts or trails.
 */
#include "combat/base_fx.h"

using namespace engine;

void BaseFX::FixedUpdate() {
    // An effect marked active without a stop time, as AreaVFX does in Start, is not ended here.
    if (effectIsActive && EffectDuration != 0 && timeToStop != 0 && Time::time() >= timeToStop) StopEffect();
}

void BaseFX::StartEffect() {
    const float now = Time::time();
    effectIsActive = true;
    activationTime = now;
    if (timeToStop == 0) timeToStop = now;
    // With a duration of 5, starts at 20 and 22 end the effect at 30 when stackable and at 27
    // otherwise.
    timeToStop = StackableDuration ? timeToStop + EffectDuration : now + EffectDuration;
}

void BaseFX::StopEffect() {
    timeToStop = 0;
    effectIsActive = false;
}

// A start while running activates again, so the particles are played and the bursts emitted once
// more.
void BaseParticlesVFX::StartEffect() {
    BaseFX::StartEffect();
    ActivateFX();
}

void BaseParticlesVFX::StopEffect() {
    BaseFX::StopEffect();
    DeactivateFX();
}

void BaseParticlesVFX::ActivateFX() {
    for (const Ref<ParticleSystem>& particles : ParticleEffects) {
        if (particles) particles->Play();
    }
}

void BaseParticlesVFX::DeactivateFX() {
    for (const Ref<ParticleSystem>& particles : ParticleEffects) {
        if (particles) particles->Stop();
    }
}

void BaseComboVFX::ActivateFX() {
    BaseParticlesVFX::ActivateFX();
    for (const Ref<ParticleSystem>& burst : OneshotParticles) {
        // One particle per activation. Nothing is left running by this call, so this class adds no
        // DeactivateFX of its own.
        if (burst) burst->Emit(1);
    }
}

void TrailedComboVFX::ActivateFX() {
    BaseComboVFX::ActivateFX();
    for (const Ref<TrailRenderer>& trail : Trails) {
        // The trail's whole object is switched, so anything else on that object goes on and off
        // with it.
        if (trail) trail->gameObject()->SetActive(true);
    }
}

void TrailedComboVFX::DeactivateFX() {
    BaseComboVFX::DeactivateFX();
    for (const Ref<TrailRenderer>& trail : Trails) {
        if (trail) trail->gameObject()->SetActive(false);
    }
}

// The objects are switched before the clock, so IsActive() is still false while they go on, and
// still true while StopEffect turns them off.
void BaseGameObjectsVFX::StartEffect() {
    ActivateFX();
    BaseFX::StartEffect();
}

void BaseGameObjectsVFX::StopEffect() {
    DeactivateFX();
    BaseFX::StopEffect();
}

void BaseGameObjectsVFX::ActivateFX() {
    for (const Ref<GameObject>& object : GameObjects) {
        if (object) object->SetActive(true);
    }
}

void BaseGameObjectsVFX::DeactivateFX() {
    for (const Ref<GameObject>& object : GameObjects) {
        if (object) object->SetActive(false);
    }
}

// Each Describe here lists the fields its own class declares; the parent is named in the
// ENGINE_TYPE lines below.
void BaseFX::Describe(TypeBuilder<BaseFX>& t) {
    t.Field("DebugLog", &BaseFX::DebugLog);
    t.Field("EffectDuration", &BaseFX::EffectDuration);
    t.Field("StackableDuration", &BaseFX::StackableDuration);
}

void BaseParticlesVFX::Describe(TypeBuilder<BaseParticlesVFX>& t) {
    t.Field("ParticleEffects", &BaseParticlesVFX::ParticleEffects);
}

void BaseComboVFX::Describe(TypeBuilder<BaseComboVFX>& t) {
    t.Field("OneshotParticles", &BaseComboVFX::OneshotParticles);
}

void TrailedComboVFX::Describe(TypeBuilder<TrailedComboVFX>& t) {
    t.Field("Trails", &TrailedComboVFX::Trails);
}

void BaseGameObjectsVFX::Describe(TypeBuilder<BaseGameObjectsVFX>& t) {
    t.Field("GameObjects", &BaseGameObjectsVFX::GameObjects);
}

ENGINE_TYPE(BaseFX, engine::Behaviour)
ENGINE_TYPE(BaseParticlesVFX, BaseFX)
ENGINE_TYPE(BaseComboVFX, BaseParticlesVFX)
ENGINE_TYPE(TrailedComboVFX, BaseComboVFX)
ENGINE_TYPE(BaseGameObjectsVFX, BaseFX)
