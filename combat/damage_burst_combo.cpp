/*
 * Recomputes the linked weapon's damage from a value stored by TakeOriginalValues, which must
 * therefore run while the weapon is unboosted. Stacks add up and do not compound, and clearing
 * them writes the stored value back.
 */
#include "combat/damage_burst_combo.h"

#include "combat/melee_weapon.h"
#include "combat/weapon_combo_controller.h"

using namespace engine;

namespace Game::Character {

ENGINE_TYPE(DamageBurstCombo, ComboManager::BaseComboEffect)

void DamageBurstCombo::Describe(TypeBuilder<DamageBurstCombo>& t) {
    t.Field("DamagePercentPerStack", &DamageBurstCombo::DamagePercentPerStack);
}

void DamageBurstCombo::TakeOriginalValues() {
    const auto* controller = GetComponent<SpecialWeaponComboController>();
    linkedWeapon = controller ? controller->LinkedWeapon.Get() : nullptr;
    if (linkedWeapon) originalDamage = linkedWeapon->Damage;
}

void DamageBurstCombo::AddStackEffect() {
    // With damage 20, 10 percent per stack and 3 stacks: 20 + 10 * 20 * 3 / 100 = 26.
    SetDamage(originalDamage + DamagePercentPerStack * originalDamage * static_cast<float>(currStacks) / 100);
}

void DamageBurstCombo::ClearStacksEffects() { SetDamage(originalDamage); }

// A melee weapon hands its damage on to its strike triggers.
void DamageBurstCombo::SetDamage(float damage) const {
    Weapons::Weapon* weapon = linkedWeapon.Get();
    // No controller, no linked weapon or a destroyed one: the effect changes nothing.
    if (!weapon) return;
    if (auto* melee = dynamic_cast<Weapons::MeleeWeapon*>(weapon)) {
        melee->SetDamage(damage);
    } else {
        weapon->Damage = damage;
    }
}

}  // namespace Game::Character
