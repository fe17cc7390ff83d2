// What a launcher throws: a pooled object that damages what it touches, explodes and goes back to
// its pool. A flight that touches nothing ends in its explosion after MaxFlightTime, so shots at
// the sky and resting homing shots do not keep their pool's copies for ever.
#pragma once

#include "hero/damage_type.h"
#include "platform/engine.h"

namespace Game::Character::CharacterController {
class HitEntity;
}

namespace Game::Effects {
class Explosion;
}

namespace Game::Weapons {

using Character::CharacterController::DamageType;
using Character::CharacterController::HitEntity;

class Projectile : public engine::Behaviour {
public:
    // The value that keeps the template's damage in the Init forms.
    static constexpr float KeepValue = -1;

    engine::Ref<engine::GameObject> ExplosionPrefab;
    engine::Ref<engine::GameObject> Trail;
    float ExplosionRange = 0;
    float ExplosionDamage = 0;
    float ExplosionForce = 0;
    float ProjectileDamage = 0;
    DamageType HitDamageType = DamageType::Explosion;
    float DefenceIgnorance = 0;
    // Seconds of game time after the launch at which an untouched flight explodes.
    float MaxFlightTime = 20;

    // The explosion at the projectile, then DeInit.
    virtual void onHit() = 0;
    virtual void Init(HitEntity* owner) = 0;
    // explosionMaxDamage and projectileDamage of -1 keep the template's values.
    virtual void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
                      float damageReduction) = 0;
    // Back to the pool with its trail hidden, its motion stopped and its owner forgotten.
    virtual void DeInit() = 0;

    bool InFlight() const { return inFlight; }

    static void Describe(engine::TypeBuilder<Projectile>& t);

protected:
    // Starts the flight clock.
    void Launched();
    // Ends a flight that touched nothing in time; true when it ended.
    bool FlightTimedOut();
    // An explosion from the pool at the projectile, to be started by the caller; none without a
    // template or a pool.
    Effects::Explosion* TakeExplosion() const;
    void ShowTrail(bool show);
    void ReturnToPool();

    bool inFlight = false;

private:
    float launchTime = 0;
};

}  // namespace Game::Weapons
