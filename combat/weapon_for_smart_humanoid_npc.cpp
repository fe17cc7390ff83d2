/*
 * Lends one fixed set of weapons to whichever NPC is using the kit. Awake gathers the weapons and
 * their starting reserves into two parallel vectors, Init readies them, hangs the placeholders in
 * the hands and appends the weapons to the controller's list, and DeInit empties that list and
 * takes the placeholders back. Each Init needs a DeInit before the next one, because a repeated
 * Init would append the same weapons to the list again.
 */
#include "combat/weapon_for_smart_humanoid_npc.h"

#include "combat/base_npc.h"
#include "combat/npc_model_links.h"
#include "combat/ranged_weapon.h"
#include "combat/smart_humanoid_weapon_controller.h"
#include "combat/weapon.h"

using namespace engine;

namespace Game::Enemy {

using Game::Weapons::RangedWeapon;
using Game::Weapons::Weapon;

// The weapons are refilled and switched off before the controller receives them. Without an NPC or
// its links the placeholders stay where they are, but the weapons are still handed over.
void WeaponForSmartHumanoidNPC::Init(BaseNPC* controlledNPC, SmartHumanoidWeaponController* parentWeaponController) {
    WeaponsInitialize();
    SpecificNPCLinks* links = controlledNPC ? controlledNPC->SpecificNpcLinks.Get() : nullptr;
    if (links) {
        if (links->RightHand) MovePlaceholder(RightHandWeaponPlaceholder.Get(), links->RightHand->transform());
        if (links->LeftHand) MovePlaceholder(LeftHandWeaponPlaceholder.Get(), links->LeftHand->transform());
    }
    currentWeaponController = parentWeaponController;
    if (parentWeaponController) {
        auto& weapons = parentWeaponController->Weapons;
        weapons.insert(weapons.end(), weaponsInCase.begin(), weaponsInCase.end());
    }
}

void WeaponForSmartHumanoidNPC::DeInit() {
    // Empties the controller's whole list, including entries that did not come from this kit.
    if (SmartHumanoidWeaponController* controller = currentWeaponController.Get()) controller->Weapons.clear();
    currentWeaponController = nullptr;
    // Both hands: a left-hand weapon left on the previous model would travel with that body.
    MovePlaceholder(RightHandWeaponPlaceholder.Get(), transform());
    MovePlaceholder(LeftHandWeaponPlaceholder.Get(), transform());
}

void WeaponForSmartHumanoidNPC::Awake() {
    for (Weapon* weapon : gameObject()->GetComponentsInChildren<Weapon>(true)) {
        weaponsInCase.emplace_back(weapon);
        auto* gun = dynamic_cast<RangedWeapon*>(weapon);
        // One entry is pushed for each weapon, zero for one that is not a gun, so that both
        // vectors keep the same indexes for WeaponsInitialize.
        weaponsStartAmmo.push_back(gun ? gun->AmmoOutOfCartridgeCount : 0);
    }
}

void WeaponForSmartHumanoidNPC::WeaponsInitialize() {
    for (std::size_t i = 0; i < weaponsInCase.size(); ++i) {
        Weapon* weapon = weaponsInCase[i].Get();
        if (!weapon) continue;
        if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) gun->AmmoOutOfCartridgeCount = weaponsStartAmmo[i];
        weapon->gameObject()->SetActive(false);
    }
}

void WeaponForSmartHumanoidNPC::MovePlaceholder(GameObject* placeHolder, Transform* toTransform) {
    if (placeHolder && toTransform) placeHolder->transform()->SetParent(toTransform, false);
}

void WeaponForSmartHumanoidNPC::Describe(engine::TypeBuilder<WeaponForSmartHumanoidNPC>& t) {
    t.Field("RightHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::RightHandWeaponPlaceholder);
    t.Field("LeftHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::LeftHandWeaponPlaceholder);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::WeaponForSmartHumanoidNPC, engine::Behaviour)
