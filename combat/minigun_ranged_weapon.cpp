/*
 * Gates firing behind a spin value that asking for an attack state raises and physics steps lower.
 * While the spin is at or below RotateToShooting the answer is Idle; above it the base ranged
 * weapon decides. Both paths share lastAttackTime, which the spin-up keeps fresh so that the
 * spin-down cannot start meanwhile.
 */
#include "combat/minigun_ranged_weapon.h"

#include "hero/attack_state.h"
#include "hero/player.h"

#include <algorithm>

using namespace engine;
using Game::Character::CharacterController::RangedAttackState;

namespace Game::Weapons {

RangedAttackState MinigunRangedWeapon::GetRangedAttackState() {
    if (currentRotateSpeed <= RotateToShooting) {
        currentRotateSpeed += Time::deltaTime() * CrankingCounter;
        // The first shot comes a whole attack delay after the spin-up.
        lastAttackTime = Time::time();
        LastGetStateTime = Time::time();
        return RangedAttackState::Idle;
    }
    return RangedWeapon::GetRangedAttackState();
}

void MinigunRangedWeapon::FixedUpdate() {
    if (currentRotateSpeed <= 0) return;
    if (RotatedObject) {
        Transform* barrels = RotatedObject->transform();
        if (RotationAxisY) barrels->Rotate(RotationAxisY->up(), currentRotateSpeed, Space::World);
        else barrels->Rotate(Vector3::right, currentRotateSpeed, Space::Self);
    }
    // The spin is lost only after the attack delay plus one second without a refresh of
    // lastAttackTime; the clamp at 0 lets the early return above stop the work.
    if (Time::time() - lastAttackTime > AttackDelay + kSpinDownDelay) {
        currentRotateSpeed = std::max(0.0f, currentRotateSpeed - Time::fixedDeltaTime() * CrankingCounter);
    }
}

void MinigunRangedWeapon::DeInit() {
    RangedWeapon::DeInit();
    currentRotateSpeed = 0;
}

void MinigunRangedWeapon::Describe(TypeBuilder<MinigunRangedWeapon>& t) {
    t.Field("RotatedObject", &MinigunRangedWeapon::RotatedObject);
    t.Field("RotationAxisY", &MinigunRangedWeapon::RotationAxisY);
    t.Field("RotateToShooting", &MinigunRangedWeapon::RotateToShooting);
    t.Field("CrankingCounter", &MinigunRangedWeapon::CrankingCounter);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::MinigunRangedWeapon, Game::Weapons::RangedWeapon)
