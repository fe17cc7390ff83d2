/*
 * Reacts to combo notices by updating the meter and starting effects, with comboAllowed as the
 * gate and stopCDTime as the timer that reopens it. Start subscribes to the combo, death and
 * vehicle events and keeps each source with its token, so that OnDestroy can unsubscribe from
 * whichever still exists. OnCombo closes the gate for a finisher, and AutoAllowCombo, run from
 * Update, opens it again.
 */
#include "combat/weapon_combo_controller.h"

#include "combat/base_combo_effect.h"
#include "combat/weapon.h"
#include "core/enum_names.h"
#include "hero/player.h"
#include "hero/player_die_manager.h"
#include "hero/player_interactions_manager.h"

#include <string>
#include <string_view>

using namespace engine;

namespace Game::Character {

using CharacterController::PlayerDieManager;
using GlobalComponent::EnumName;

ENGINE_TYPE(SpecialWeaponComboController::ComboEffectTrigger, void)
ENGINE_TYPE(SpecialWeaponComboController, Behaviour)

void SpecialWeaponComboController::ComboEffectTrigger::Describe(TypeBuilder<ComboEffectTrigger>& t) {
    t.Field("ComboTriggerMultiplier", &ComboEffectTrigger::ComboTriggerMultiplier);
    t.Field("ComboEffects", &ComboEffectTrigger::ComboEffects);
}

void SpecialWeaponComboController::Describe(TypeBuilder<SpecialWeaponComboController>& t) {
    t.Field("DebugLog", &SpecialWeaponComboController::DebugLog);
    t.Field("WeaponDependent", &SpecialWeaponComboController::WeaponDependent);
    t.Field("LinkedWeapon", &SpecialWeaponComboController::LinkedWeapon);
    t.Field("comboEffectTriggers", &SpecialWeaponComboController::comboEffectTriggers);
}

void SpecialWeaponComboController::Start() {
    if (ComboManager* manager = ComboManager::Instance()) {
        comboManager = manager;
        // OnDestroy picks the event by the same flag, so WeaponDependent must keep its value from
        // here on, or the token would be handed to the wrong event.
        ComboManager::ComboEvent& notice = WeaponDependent ? manager->WeaponComboEvent : manager->OverallComboEvent;
        comboToken = notice.Subscribe([this](const ComboManager::ComboInfo& info) { OnCombo(info); }, Ref<Object>(this));
    }
    if (WeaponDependent && !LinkedWeapon) LinkedWeapon = GetComponent<Weapons::Weapon>();
    // The gate is shut with stopCDTime still 0, a value at which AutoAllowCombo does nothing. The
    // logged text says that no combo weapon is set and combos are blocked.
    if (WeaponDependent && !LinkedWeapon) {
        comboAllowed = false;
        if (DebugLog) Debug::LogError("Не выставленно комбо-оружие! Комбо заблокированно!", this);
    }
    if (PlayerDieManager* deaths = PlayerDieManager::Instance()) {
        deathManager = deaths;
        deathToken = deaths->PlayerDiedEvent.Subscribe([this](float time) { OnPlayerDie(time); }, Ref<Object>(this));
    }
    if (CharacterController::Player* player = PlayerInteractionsManager::Player()) {
        hero = player;
        vehicleToken = player->PlayerGetInOutVehicleEvent.Subscribe([this](bool isIn) { OnPlayerEnterVehicle(isIn); },
                                                                    Ref<Object>(this));
    }
}

void SpecialWeaponComboController::OnDestroy() {
    if (ComboManager* manager = comboManager.Get()) {
        (WeaponDependent ? manager->WeaponComboEvent : manager->OverallComboEvent).Unsubscribe(comboToken);
    }
    if (PlayerDieManager* deaths = deathManager.Get()) deaths->PlayerDiedEvent.Unsubscribe(deathToken);
    if (CharacterController::Player* player = hero.Get()) player->PlayerGetInOutVehicleEvent.Unsubscribe(vehicleToken);
}

void SpecialWeaponComboController::OnCombo(const ComboManager::ComboInfo& comboInfo) {
    ComboManager* manager = ComboManager::Instance();
    const Weapons::Weapon* weapon = LinkedWeapon.Get();
    // A combo made with some other weapon is treated like a blocked one: the meter is sent 0 and
    // no effect starts. The null test comes first because the comparison reads through the
    // pointer.
    if (!comboAllowed || (WeaponDependent && (!weapon || comboInfo.WeaponNameInList != weapon->WeaponNameInList))) {
        if (manager) manager->UpdateComboMeter(0, "", true);
        return;
    }
    if (DebugLog) {
        Debug::Log("X" + std::to_string(comboInfo.ComboMultiplier) + " COMBO with " +
                       std::string(EnumName(comboInfo.WeaponNameInList)) + "!",
                   this);
    }
    std::string_view weaponName = EnumName(comboInfo.WeaponNameInList);
    if (WeaponDependent) weaponName = weapon->Name.empty() ? EnumName(weapon->WeaponNameInList) : weapon->Name;
    if (manager) manager->UpdateComboMeter(comboInfo.ComboMultiplier, weaponName, false);

    for (const ComboEffectTrigger& trigger : comboEffectTriggers) {
        // Lower levels count as reached too: at multiplier 5, triggers set to 3 and 5 fire and one
        // set to 8 is passed over. The list needs no sorting, as the loop goes on after a miss.
        if (trigger.ComboTriggerMultiplier > comboInfo.ComboMultiplier) continue;
        for (const Ref<ComboManager::BaseComboEffect>& ref : trigger.ComboEffects) {
            ComboManager::BaseComboEffect* effect = ref.Get();
            if (!effect) continue;
            if (effect->IsFinisher) {
                // Stopping comes before StartEffect below, otherwise the finisher would be stopped
                // along with the rest. The loops carry on, so effects listed after it still start
                // in this same call.
                StopAllEffects();
                comboAllowed = false;
                stopCDTime = Time::time() + effect->EffectDuration;
            }
            effect->StartEffect(comboInfo);
        }
    }
}

void SpecialWeaponComboController::StopAllEffects() {
    for (const ComboEffectTrigger& trigger : comboEffectTriggers) {
        for (const Ref<ComboManager::BaseComboEffect>& effect : trigger.ComboEffects) {
            if (effect) effect->StopEffect();
        }
    }
}

void SpecialWeaponComboController::DisallowCombo(float cooldown) {
    comboAllowed = false;
    stopCDTime = Time::time() + cooldown;
}

void SpecialWeaponComboController::AutoAllowCombo() {
    // A pause of 5 begun at 100 sets stopCDTime to 105, and the first update at or after 105
    // reopens the combos.
    if (stopCDTime == 0 || Time::time() < stopCDTime) return;
    comboAllowed = true;
    stopCDTime = 0;
    if (ComboManager* manager = ComboManager::Instance()) {
        manager->ResetWeaponCombo();
        manager->UpdateComboMeter(0, "", true);
    }
}

// The gate and its timer are left alone, so a running pause goes on after the hero's death.
void SpecialWeaponComboController::OnPlayerDie(float) { StopAllEffects(); }

void SpecialWeaponComboController::OnPlayerEnterVehicle(bool) { StopAllEffects(); }

}  // namespace Game::Character
