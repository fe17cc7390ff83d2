// The game's preset: the on-screen controls (or the desktop bindings writing the same names)
// into the logical inputs of the hero and the camera.
#pragma once

#include "input/game_input.h"

#include <array>

// Holds the control names that UpdateInput looks up and the preset it answers to. The strings are
// a contract: a control or binding has to use exactly the same spelling to reach its input. The
// order of the slot names matters as well, because a name's index is the number written to
// ChooseWeapon, so reordering them changes which weapon a button picks.
class ThirdPersonInput : public GameInput {
public:
    static constexpr const char* ResetName = "Reset";
    static constexpr const char* HorizontalRName = "Horizontal_R";
    static constexpr const char* VerticalRName = "Vertical_R";
    static constexpr const char* MouseXName = "Mouse X";
    static constexpr const char* MouseYName = "Mouse Y";
    static constexpr const char* HorizontalName = "Horizontal";
    static constexpr const char* VerticalName = "Vertical";
    static constexpr const char* AimName = "Aim";
    static constexpr const char* FireName = "Fire";
    static constexpr const char* CrouchName = "Crouch";
    static constexpr const char* WalkName = "Walk";
    static constexpr const char* JumpName = "Jump";
    static constexpr const char* SprintName = "Sprint";
    // Jab drives the MeleeArm input and Cross drives MeleeFoot.
    static constexpr const char* JabName = "Jab";
    static constexpr const char* CrossName = "Cross";
    static constexpr const char* ShootRopeName = "ShootRope";
    static constexpr const char* FlyName = "Fly";
    static constexpr const char* ActionName = "Action";
    static constexpr const char* WeaponWheelName = "WeaponWheel";
    // The weapon slot buttons, slot 0 first.
    static constexpr std::array<const char*, 6> WeaponSlotNames = {"Weapon1", "Weapon2", "Weapon3",
                                                                   "Weapon4", "Weapon5", "Weapon6"};

    ::InputPreset PresetType() const override { return ::InputPreset::ThirdPerson; }
    // Keeps nothing of its own between calls, so each refresh depends only on the current state of
    // the controls and the cursor lock.
    void UpdateInput(InputArray& inputs) override;
};
