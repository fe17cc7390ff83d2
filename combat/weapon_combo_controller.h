// Turns combo levels into buffs. It listens to the weapon combo of its weapon (or to the overall
// combo), shows the combo on the meter and, for each trigger level reached, starts that level's
// effects again at every kill. A finisher stops every effect and pauses the combos for its
// duration; the hero's death and getting into or out of a vehicle stop every effect.
#pragma once

#include "combat/combo_manager.h"
#include "platform/engine.h"

#include <vector>

namespace Game::Weapons {
class Weapon;
}

namespace Game::Character {

namespace CharacterController {
class Player;
class PlayerDieManager;
}

class SpecialWeaponComboController : public engine::Behaviour {
public:
    struct ComboEffectTrigger {
        int ComboTriggerMultiplier = 0;
        std::vector<engine::Ref<ComboManager::BaseComboEffect>> ComboEffects;

        static void Describe(engine::TypeBuilder<ComboEffectTrigger>& t);
    };

    bool DebugLog = false;
    bool WeaponDependent = true;
    engine::Ref<Weapons::Weapon> LinkedWeapon;
    std::vector<ComboEffectTrigger> comboEffectTriggers;

    bool ComboAllowed() const { return comboAllowed; }

    void Start() override;
    // Ends a finisher's pause.
    void Update() override { AutoAllowCombo(); }
    void OnDestroy() override;

    void OnCombo(const ComboManager::ComboInfo& comboInfo);
    void StopAllEffects();
    // Pauses the combos for `cooldown` seconds.
    void DisallowCombo(float cooldown);
    void AutoAllowCombo();
    void OnPlayerDie(float deathTime);
    void OnPlayerEnterVehicle(bool isIn);

    static void Describe(engine::TypeBuilder<SpecialWeaponComboController>& t);

private:
    bool comboAllowed = true;
    // Game time when a pause ends; 0 while none runs.
    float stopCDTime = 0;

    // Every subscription goes with this object: the notices' owners can outlive it.
    engine::Ref<ComboManager> comboManager;
    engine::EventToken comboToken = 0;
    engine::Ref<CharacterController::PlayerDieManager> deathManager;
    engine::EventToken deathToken = 0;
    engine::Ref<CharacterController::Player> hero;
    engine::EventToken vehicleToken = 0;
};

}  // namespace Game::Character
