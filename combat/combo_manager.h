// The kill-combo counter of the hero: kills close enough in time build an overall combo and a
// combo per weapon, which raise notices and start buffs.
//
// Frame order: a kill counts inside the kill notice (physics step or frame), the notices run at
// once; `Update` ends a combo whose window has run out and empties the meter's slider.
#pragma once

#include "combat/weapon_name_list.h"
#include "core/scene_singleton.h"
#include "hero/hit_entity.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <string>
#include <string_view>

namespace Game::Character {

namespace CharacterController {
class PlayerDieManager;
}

class ComboManager : public engine::Behaviour {
public:
    using HitEntity = CharacterController::HitEntity;

    // The manager owns both records and hands out the records themselves: a subscriber reads
    // them during the notice and keeps no copy as a snapshot.
    struct ComboInfo {
        Shop::WeaponNameList WeaponNameInList = Shop::WeaponNameList::None;
        int ComboMultiplier = 0;
        engine::Ref<HitEntity> LastVictim;
    };
    using ComboEvent = engine::Event<const ComboInfo&>;
    using ComboDelegate = ComboEvent::Callback;
    // A buff that a combo starts (combat/base_combo_effect.h).
    class BaseComboEffect;

    bool DebugLog = false;
    float MaxTimeBetweenKills = 3;
    // The fifth letter is the Cyrillic Es (U+0421): the name the scenes store.
    bool AutoСalculateMaxTime = true;
    float AutoCalculateMult = 1;
    engine::Ref<engine::Transform> ComboPanel;
    engine::Ref<engine::Text> ComboMeterText;
    engine::Ref<engine::Slider> ComboMeterSlider;
    float ComboMeterUpdateCooldown = 0.01f;

    ComboEvent OverallComboEvent;
    ComboEvent WeaponComboEvent;

    // The registered manager, else the first one in the scene (then registered).
    static ComboManager* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The hero's kill notice.
    void ComboCount(HitEntity* enemy);
    // The hero's death notice.
    void OnPlayerDie(float deathTime);
    void ResetWeaponCombo();
    void ResetOverallCombo();
    void ResetAllCombos();
    // Shows the meter with the count and weapon, or hides it with turnOff.
    void UpdateComboMeter(int comboMult, std::string_view weaponName, bool turnOff);
    // Seconds since the last counted kill.
    float KillingDellay() const;
    // Seconds left of the window; 0 once it is over.
    float TimeLeft() const;

    const ComboInfo& WeaponComboInfo() const { return weaponComboInfo; }
    const ComboInfo& OverallComboInfo() const { return overallComboInfo; }

    static void Describe(engine::TypeBuilder<ComboManager>& t);

private:
    // The window the scene asks for: from the pedestrian count, or MaxTimeBetweenKills.
    float WindowInForce();
    bool MeterIsSet() const { return ComboPanel && ComboMeterText && ComboMeterSlider; }
    void ShowMeterParts(bool show);

    Shop::WeaponNameList previousWeapon = Shop::WeaponNameList::None;
    float maxTimeBetweenKills = 3;
    float previousKillTime = 0;
    float previousComboMeterUpdateTime = 0;
    ComboInfo weaponComboInfo;
    ComboInfo overallComboInfo;
    // The meter's text, built here so that its room is kept from kill to kill.
    std::string meterText;

    engine::EventToken killToken = 0;
    bool killSubscribed = false;
    engine::Ref<CharacterController::PlayerDieManager> deathManager;
    engine::EventToken deathToken = 0;

    static inline SceneSingleton<ComboManager> instance{"ComboManager"};
};

}  // namespace Game::Character
