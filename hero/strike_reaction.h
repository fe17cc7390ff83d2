// How a struck object reacts to the hero's kick and to the skills' strikes: a human is thrown as a
// ragdoll and hurt, an NPC turns on the hero, a loose ragdoll or prop is flung, a vehicle is
// released and shoved. The kick and the skills differ only in what the strike carries (`Strike`).
#pragma once

#include "combat/explosion.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::Character::CharacterController {
class HitEntity;
class Player;
}  // namespace Game::Character::CharacterController

namespace Game::Character {

// One strike on one object, made by the striker's component from its own fields.
struct Strike {
    float damage = 0;
    // The kick shoves along the striker's forward; a skill throws away from the striker.
    bool pushAway = false;
    // Bullet damage a struck vehicle's own entity takes; 0 leaves vehicles unhurt.
    float vehicleDamage = 0;
    // A body hung on a parent that is no vehicle: pushed with `none`, or with the last factor.
    bool plainParentUsesNone = false;

    const Effects::ForceMultipliers* multipliers = nullptr;
    bool IgnoreMass = true;
    float HorizontalPushForce = 700;
    float VerticalPushForce = 250;

    // The hero, owner of the hits; the striker's transform gives forward and up; sounds and the
    // push point are at `origin`.
    CharacterController::Player* player = nullptr;
    engine::Transform* striker = nullptr;
    engine::Vector3 origin;

    // The striker's own fields, written by the strike.
    float* currentMultipler = nullptr;
    engine::Vector3* hitPosition = nullptr;
};

// The strike of a striker component that carries the shared push fields (`multipliers`,
// `IgnoreMass`, the two push forces) and keeps `currentMultipler` and `hitPosition`.
template <class Striker>
Strike StrikeOf(Striker& component, float damage, CharacterController::Player* player, engine::Transform* striker,
                engine::Vector3 origin) {
    Strike strike;
    strike.damage = damage;
    strike.multipliers = &component.multipliers;
    strike.IgnoreMass = component.IgnoreMass;
    strike.HorizontalPushForce = component.HorizontalPushForce;
    strike.VerticalPushForce = component.VerticalPushForce;
    strike.player = player;
    strike.striker = striker;
    strike.origin = origin;
    strike.currentMultipler = &component.currentMultipler;
    strike.hitPosition = &component.hitPosition;
    return strike;
}

// Applies `strike` to `target` by the target's kind. False when nothing matched.
bool StrikeObject(engine::GameObject& target, const Strike& strike);
// Raised for each object a strike reached, with true for a vehicle and false for a body (a
// person, a ragdoll, a loose body or a prop): the run report counts them.
engine::Event<bool>& StruckEvent();
// The push of a strike on body r with factor k; `targetPosition` aims the thrown-away kind.
void PushBody(engine::Rigidbody& r, float k, engine::Vector3 targetPosition, const Strike& strike);

}  // namespace Game::Character
