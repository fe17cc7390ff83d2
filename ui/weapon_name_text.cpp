/*
 * Copies the current weapon's name into a text, going from player manager to hero to weapon
 * controller; a missing link gives an empty text.
 */
#include "ui/weapon_name_text.h"

#include "combat/weapon.h"
#include "combat/weapon_controller.h"
#include "hero/player.h"
#include "hero/player_manager.h"

using namespace engine;

ENGINE_TYPE(WeaponNameText, Behaviour)

void WeaponNameText::Describe(TypeBuilder<WeaponNameText>& t) {
    t.Field("Text", &WeaponNameText::Text);
}

void WeaponNameText::Start() {
    if (!Text) Text = GetComponent<engine::Text>();
    if (!Text) Debug::LogError("WeaponNameText needs a Text", this);
}

void WeaponNameText::LateUpdate() {
    using Game::Character::CharacterController::PlayerManager;
    if (!Text) return;
    const PlayerManager* players = PlayerManager::Instance();
    const auto* hero = players ? players->Player.Get() : nullptr;
    Game::Weapons::Weapon* weapon = hero && hero->weaponController ? hero->weaponController->CurrentWeapon() : nullptr;
    // The first pass must write even without a weapon: shown starts empty and would already match
    // null.
    if (written && weapon == shown.Get()) return;
    Text->text = weapon ? weapon->Name : std::string();
    shown = weapon;
    written = true;
}
