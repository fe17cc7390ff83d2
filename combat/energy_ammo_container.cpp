/*
 * Reports ammunition from the stamina of the hero found once in Awake.
 */
#include "combat/energy_ammo_container.h"

#include "hero/player.h"
#include "hero/player_manager.h"

namespace Game::Weapons {

void EnergyAmmoContainer::Awake() {
    if (!IsPlayer) return;
    if (auto* players = Character::CharacterController::PlayerManager::Instance()) player = players->Player;
}

int EnergyAmmoContainer::GetAmmoCount() const {
    // Stamina of 7.9 counts as 7. If Awake found no hero, the own count is reported even with
    // IsPlayer set.
    if (IsPlayer && player) return static_cast<int>(player->stats.stamina.Current);
    return ammoCount;
}

void EnergyAmmoContainer::Describe(engine::TypeBuilder<EnergyAmmoContainer>& t) {
    t.Field("IsPlayer", &EnergyAmmoContainer::IsPlayer);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::EnergyAmmoContainer, Game::Weapons::JointAmmoContainer)
