// On the body's shooting states: fires the attack the weapon controller recorded as the state
// plays, and runs the shooting animation at the pace of the weapon's attack delay.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"

namespace Game::Weapons {
class Weapon;
class WeaponController;
}  // namespace Game::Weapons

namespace Game::Character {

class ShootingAssistant : public engine::StateMachineBehaviour {
public:
    static constexpr const char* ShootSpeedName = "ShootSpeed";
    // Fired again once a looping state has played this far.
    static constexpr float RearmTime = 0.9f;

    // Shots per second for the animation; a gun without a delay plays at the normal speed.
    static float ShootSpeed(const Weapons::Weapon& weapon);

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void WeaponControllerInitialize(engine::Animator* animator);

    static void Describe(engine::TypeBuilder<ShootingAssistant>&) {}

private:
    engine::Ref<Weapons::WeaponController> weaponController;
    bool shooted = false;
};

}  // namespace Game::Character
