// A reserve that stands for the hero's stamina where a weapon fires on energy.
#pragma once

#include "combat/joint_ammo_container.h"

namespace Game::Character::CharacterController {
class Player;
}

namespace Game::Weapons {

class EnergyAmmoContainer : public JointAmmoContainer {
public:
    bool IsPlayer = false;

    // Takes the hero whose stamina it reports, when IsPlayer.
    void Awake() override;
    // The hero's current stamina, truncated, when IsPlayer; else the own count.
    int GetAmmoCount() const override;

    static void Describe(engine::TypeBuilder<EnergyAmmoContainer>& t);

private:
    engine::Ref<Character::CharacterController::Player> player;
};

}  // namespace Game::Weapons
