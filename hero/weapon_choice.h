// The hero's weapon choice: a slot by its number, or the wheel's next or previous slot that
// holds a weapon.
#pragma once

namespace Game::Weapons {
class WeaponController;
}

namespace Game::Character::CharacterController::WeaponChoice {

// The slot `step` slots on from the weapon in hand (wrapping round, empty slots skipped); -1
// when no other slot holds a weapon.
int NextSlot(const Weapons::WeaponController& controller, int step);
// A slot index of 0 or more wins over the wheel's step; a slot outside the set is ignored.
void Choose(Weapons::WeaponController& controller, int slot, int step);

}  // namespace Game::Character::CharacterController::WeaponChoice
