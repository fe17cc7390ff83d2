// The damage entity of whoever sits at the wheel: a seated dummy driver or the hero. It copies
// the driver's health and faction when the vehicle is manned and passes the hero's hits on.
#pragma once

#include "hero/hit_entity.h"

namespace Game::Vehicle {
class DummyDriver;
}
namespace Game::Character::CharacterController {
class Player;
}

namespace Game::Enemy {

class DriverStatus : public Character::CharacterController::HitEntity {
public:
    using HitEntity = Character::CharacterController::HitEntity;

    bool IsPlayer() const { return isPlayer; }
    bool InArmoredVehicle() const { return inArmoredVehicle; }

    void Init(engine::GameObject* driverObject, bool Vulnerable);

    void OnHit(Character::CharacterController::DamageType damageType, HitEntity* owner, float damage,
               engine::Vector3 hitPos, engine::Vector3 hitVector, float defenceReduction) override;
    void OnDie() override;

    static void Describe(engine::TypeBuilder<DriverStatus>& t);

private:
    bool isPlayer = false;
    bool inArmoredVehicle = false;
    engine::Ref<engine::GameObject> driver;
    engine::Ref<Vehicle::DummyDriver> dummyDriver;
    engine::Ref<Character::CharacterController::Player> playerScript;
};

}  // namespace Game::Enemy
