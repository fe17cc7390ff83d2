// The kill-combo counter of the hero: kills close enough in time build an overall combo and a
// combo per weapon, which raise notices and start buffs.
#pragma once

#include "combat/weapon_name_list.h"
#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <string_view>

namespace Game::Character {

class ComboManager : public engine::Behaviour {
public:
    struct ComboInfo {
        Shop::WeaponNameList WeaponNameInList = Shop::WeaponNameList::None;
        int ComboMultiplier = 0;
    };
    using ComboEvent = engine::Event<const ComboInfo&>;

    static ComboManager* Instance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Shows the meter with the count and weapon, or hides it with turnOff.
    void UpdateComboMeter(int comboMult, std::string_view weaponName, bool turnOff);

    static void Describe(engine::TypeBuilder<ComboManager>& t);

    ComboEvent OverallComboEvent;
    ComboEvent WeaponComboEvent;

private:
    static inline SceneSingleton<ComboManager> instance{"ComboManager"};
};

}  // namespace Game::Character
