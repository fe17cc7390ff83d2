/*
 * Turns a slot number or a wheel step into a ChooseSlot call on the weapon controller. A given
 * number is used directly; otherwise the search walks round the slots from the weapon in hand.
 */
#include "hero/weapon_choice.h"

#include "combat/weapon_controller.h"

namespace Game::Character::CharacterController::WeaponChoice {

namespace {

// The slot of the weapon in hand; -1 when it is in none.
int SlotInHand(const Weapons::WeaponController& controller) {
    const auto& slots = controller.WeaponSet.Slots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The first test keeps an empty slot from matching when there is no current weapon.
        if (slots[i].WeaponInstance && slots[i].WeaponInstance.Get() == controller.CurrentWeapon()) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

int NextSlot(const Weapons::WeaponController& controller, int step) {
    const int count = static_cast<int>(controller.WeaponSet.Slots.size());
    if (count == 0 || step == 0) return -1;
    const int from = SlotInHand(controller);
    // Only the sign of `step` counts: 3 moves to the next filled slot just as 1 does.
    const int direction = step > 0 ? 1 : -1;
    // With no weapon in hand the walk starts just outside the set, so its first try is slot 0
    // going up or the last slot going down.
    int slot = from < 0 ? (direction > 0 ? -1 : count) : from;
    for (int tried = 0; tried < count; ++tried) {
        // Adding `count` makes a negative remainder positive: down from slot 0 of 4 gives -1, then
        // 3.
        slot = ((slot + direction) % count + count) % count;
        if (slot != from && !controller.WeaponSet.SlotIsEmpty(slot)) return slot;
    }
    return -1;
}

void Choose(Weapons::WeaponController& controller, int slot, int step) {
    const int count = static_cast<int>(controller.WeaponSet.Slots.size());
    if (slot >= 0) {
        if (slot < count) controller.ChooseSlot(slot);
        return;
    }
    const int next = NextSlot(controller, step);
    if (next >= 0) controller.ChooseSlot(next);
}

}  // namespace Game::Character::CharacterController::WeaponChoice
