// A gun whose barrels must spin up before it fires, and spin down a while after the last shot.
#pragma once

#include "combat/ranged_weapon.h"

namespace Game::Weapons {

class MinigunRangedWeapon : public RangedWeapon {
public:
    engine::Ref<engine::GameObject> RotatedObject;
    // The barrels turn about this transform's up direction; about their own x axis without it.
    engine::Ref<engine::Transform> RotationAxisY;
    // The spin, in degrees per physics step, above which it fires.
    float RotateToShooting = 10;
    // Spin gained per second of holding fire, and lost per second once it rests.
    float CrankingCounter = 1;
    float currentRotateSpeed = 0;

    void FixedUpdate() override;
    void DeInit() override;
    Character::CharacterController::RangedAttackState GetRangedAttackState() override;

    static void Describe(engine::TypeBuilder<MinigunRangedWeapon>& t);

private:
    // The barrels keep spinning this long past the attack delay after the last shot.
    static constexpr float kSpinDownDelay = 1;
};

}  // namespace Game::Weapons
