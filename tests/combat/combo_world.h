// A hero, its hero manager and a combo manager with its meter, for the combo tests.
#pragma once

#include "arsenal_world.h"

#include "combat/combo_manager.h"
#include "core/base_profile.h"
#include "hero/entity_manager.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "platform/ui.h"

#include <string>

namespace combo_test {

using namespace arsenal_test;
using Game::Character::ComboManager;
using Game::Character::CharacterController::PlayerManager;
using Game::Character::CharacterController::Player;
using Game::Character::Extras::EntityManager;
using Game::Shop::WeaponNameList;

class ComboWorld : public ArsenalWorld {
protected:
    ComboWorld() {
        hero = MakeEntity<Player>("Hero", Faction::Player);
        players = GameObject::Create("Players")->AddComponent<PlayerManager>();
    }

    // The manager with a window of `window` seconds (no auto window) and a meter, started.
    ComboManager* MakeManager(float window = 3, bool withMeter = true) {
        GameObject* object = GameObject::Create("Combos");
        object->SetActive(false);
        manager = object->AddComponent<ComboManager>();
        manager->AutoСalculateMaxTime = false;
        manager->MaxTimeBetweenKills = window;
        if (withMeter) {
            GameObject* panel = GameObject::Create("ComboPanel", object->transform());
            manager->ComboPanel = panel->transform();
            manager->ComboMeterText = GameObject::Create("Text", panel->transform())->AddComponent<Text>();
            manager->ComboMeterSlider = GameObject::Create("Slider", panel->transform())->AddComponent<Slider>();
        }
        object->SetActive(true);
        Step();
        return manager;
    }

    // A victim killed with `weapon` (an ability's name stands for the weapon too).
    HitEntity* Victim(WeaponNameList weapon = WeaponNameList::Glock) {
        HitEntity* victim = MakeEntity("Victim" + std::to_string(++victims), Faction::Gang);
        victim->KilledByAbillity = weapon;
        return victim;
    }

    void Kill(WeaponNameList weapon = WeaponNameList::Glock) { EntityManager::Instance().PlayerKillEvent.Raise(Victim(weapon)); }

    void Wait(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

    bool MeterShown() const { return manager->ComboPanel->gameObject()->activeSelf(); }
    const std::string& MeterText() const { return manager->ComboMeterText->text; }

    Player* hero = nullptr;
    PlayerManager* players = nullptr;
    ComboManager* manager = nullptr;
    int victims = 0;
};

}  // namespace combo_test
