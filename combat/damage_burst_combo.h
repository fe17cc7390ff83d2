// Raises the damage of its controller's weapon by a share of it per stack.
#pragma once

#include "combat/base_combo_effect.h"

namespace Game::Weapons {
class Weapon;
}

namespace Game::Character {

class DamageBurstCombo : public ComboManager::BaseComboEffect {
public:
    float DamagePercentPerStack = 10;

    static void Describe(engine::TypeBuilder<DamageBurstCombo>& t);

protected:
    // The LinkedWeapon of the SpecialWeaponComboController on this object, and its damage.
    void TakeOriginalValues() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    void SetDamage(float damage) const;

    engine::Ref<Weapons::Weapon> linkedWeapon;
    float originalDamage = 0;
};

}  // namespace Game::Character
