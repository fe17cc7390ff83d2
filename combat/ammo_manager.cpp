/*
 * Keeps a list of ammunition reserves that is filled lazily: the first lookup by kind gathers the
 * containers found among the children, and later calls work on that list. Item purchases and ammo
 * packs both end in a container's count, after which the weapon controller is asked to redraw the
 * text if the gun in hand uses that kind. A lookup has to come before any change to the list,
 * since it triggers the gathering. Saving walks whatever has been gathered so far.
 */
#include "combat/ammo_manager.h"

#include "combat/joint_ammo_container.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "hero/player_manager.h"
#include "progression/game_item_ammo.h"
#include "ui/ui_game.h"

#include <string>

using namespace engine;

namespace Game::Weapons {

namespace {

// A value that the name table lacks becomes its number, so 42 gives "42" and the child object or
// the warning still has something readable.
std::string KindName(AmmoTypes type) {
    const std::string_view name = GlobalComponent::EnumName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

}  // namespace

AmmoManager* AmmoManager::Instance() {
    return instance.GetOrFind();
}

void AmmoManager::Start() {
    // Fired shots reach storage at the latest when the game pauses.
    if (auto* screen = UI::UIGame::Instance()) {
        pauseSubscription = screen->OnPausePanelOpen.Subscribe([this] { SaveAll(); }, this);
    }
}

void AmmoManager::OnDestroy() { instance.Clear(this); }

void AmmoManager::Init() {
    // GetContainer calls this on each lookup, so the flag keeps the list from being filled twice.
    // It is set before the loop, so a lookup made while the containers load would not start a
    // second gathering.
    if (inited) return;
    inited = true;
    for (JointAmmoContainer* container : gameObject()->GetComponentsInChildren<JointAmmoContainer>(true)) {
        ammoContainers.emplace_back(container);
        // A reserve authored with the scene starts as a created one: its stored count, else one pack.
        if (container->GameItemAmmo) {
            container->LoadFromItem();
        } else {
            container->UpdateAmmo();
        }
    }
}

JointAmmoContainer* AmmoManager::GetContainer(AmmoTypes type) {
    Init();
    for (const auto& container : ammoContainers) {
        if (container && container->AmmoType == type) return container.Get();
    }
    return nullptr;
}

void AmmoManager::CreateContainer(Items::GameItemAmmo* item) {
    // The lookup does more than refuse a second reserve of one kind: it runs Init first. Were the
    // child made before that, the later scan would find it and list it twice.
    if (!item || GetContainer(item->AmmoType)) return;
    GameObject* child = GameObject::Create(KindName(item->AmmoType), transform());
    auto* container = child->AddComponent<JointAmmoContainer>();
    container->GameItemAmmo = item;
    container->LoadFromItem();
    ammoContainers.emplace_back(container);
}

void AmmoManager::AddContainer(Items::GameItemAmmo* item) {
    if (!item) return;
    JointAmmoContainer* container = GetContainer(item->AmmoType);
    // A new reserve keeps the count it loaded and gets no extra pack on top.
    if (!container) {
        CreateContainer(item);
        return;
    }
    // Another item of a kind already held adds to that kind's reserve.
    container->SetAmmoCount(container->ammoCount + item->ShopVariables.PerStackAmount);
    RefreshAmmoText(item->AmmoType);
}

void AmmoManager::AddAmmo(AmmoTypes type) {
    if (type == AmmoTypes::None) return;
    if (JointAmmoContainer* container = GetContainer(type)) {
        container->SetAmmoCount(container->ammoCount + container->PerStackAmount());
    } else {
        Debug::LogWarning("AmmoManager: no reserve of " + KindName(type) + "; the pack is dropped", this);
    }
    RefreshAmmoText(type);
}

void AmmoManager::UpdateAmmo(AmmoTypes type) {
    if (JointAmmoContainer* container = GetContainer(type)) container->UpdateAmmo();
}

void AmmoManager::SaveAll() {
    for (const auto& container : ammoContainers) {
        if (container) container->SaveAmmo();
    }
}

// Call this after the count has changed. Without a player manager, a controller or a ranged weapon
// of this kind in hand, it does nothing.
void AmmoManager::RefreshAmmoText(AmmoTypes type) const {
    auto* players = Character::CharacterController::PlayerManager::Instance();
    WeaponController* controller = players ? players->WeaponController.Get() : nullptr;
    if (!controller) return;
    auto* gun = dynamic_cast<RangedWeapon*>(controller->CurrentWeapon());
    if (gun && gun->AmmoType == type) controller->UpdateAmmoText(gun);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::AmmoManager, engine::Behaviour)
