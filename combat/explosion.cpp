#include "combat/explosion.h"

#include "core/pool_manager.h"

using namespace engine;

namespace Game::Effects {

void Explosion::Init(HitEntity* initiator, std::span<GameObject* const> ignored) {
    Init(initiator, MaxDamage, ExplosionRange, MaxForce, ignored);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float range, std::span<GameObject* const> ignored) {
    Init(initiator, maxDamage, range, MaxForce, ignored);
}

void Explosion::Init(HitEntity*, float, float, float, std::span<GameObject* const>) {
    GlobalComponent::PoolManager::Instance().ReturnToPool(gameObject());
}

void ForceMultipliers::Describe(TypeBuilder<ForceMultipliers>& t) {
    t.Field("none", &ForceMultipliers::none);
    t.Field("car", &ForceMultipliers::car);
    t.Field("motorcycle", &ForceMultipliers::motorcycle);
    t.Field("human", &ForceMultipliers::human);
    t.Field("ragdoll", &ForceMultipliers::ragdoll);
    t.Field("PDO", &ForceMultipliers::PDO);
    t.Field("hevyVehicle", &ForceMultipliers::hevyVehicle);
}

void Explosion::Describe(TypeBuilder<Explosion>& t) {
    t.Field("AffectedLayerMask", &Explosion::AffectedLayerMask);
    t.Field("ExplosionBlockerLayerMask", &Explosion::ExplosionBlockerLayerMask);
    t.Field("ExplosionFxPrefab", &Explosion::ExplosionFxPrefab);
    t.Field("ExplosionRange", &Explosion::ExplosionRange);
    t.Field("MaxDamage", &Explosion::MaxDamage);
    t.Field("DamageType", &Explosion::DamageType);
    t.Field("MinDamageToReplaceHumanOnRagdoll", &Explosion::MinDamageToReplaceHumanOnRagdoll);
    t.Field("ChangeHumanOnRagdoll", &Explosion::ChangeHumanOnRagdoll);
    t.Field("MaxForce", &Explosion::MaxForce);
    t.Field("ForceMultipliers", &Explosion::ForceMultipliers);
}

}  // namespace Game::Effects

ENGINE_TYPE(Game::Effects::Effect, engine::Behaviour)
ENGINE_TYPE(Game::Effects::ForceMultipliers, void)
ENGINE_TYPE(Game::Effects::Explosion, Game::Effects::Effect)
