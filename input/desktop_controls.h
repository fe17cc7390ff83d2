// Keyboard and mouse standing in for the on-screen controls on a desktop: the desktop axes and
// buttons are published under the names the on-screen sticks and buttons write, so the
// third-person preset reads them the same way.
//
// A name is written only when its desktop value changes, so an input script or a bot that
// writes the same names is not overridden while the keyboard and mouse are idle.
#pragma once

#include "platform/engine.h"
#include "platform/input.h"

#include <array>
#include <bitset>

class DesktopControls : public engine::Behaviour {
public:
    static constexpr std::array<const char*, 4> MoveAxes = {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R"};
    static constexpr std::array<const char*, 2> MouseAxes = {"Mouse X", "Mouse Y"};
    // Held keys that stand for an on-screen axis: 1 while held.
    static constexpr std::array<const char*, 1> KeyAxes = {"Radio"};
    // The wheel, a notch at a time, stands for the on-screen weapon switch.
    static constexpr const char* WheelAxis = "Mouse ScrollWheel";
    static constexpr const char* WeaponWheel = "WeaponWheel";
    // "GetInOut" clicks the get-in, get-out and metro buttons (their `InputButton`s); "Settings"
    // shows and hides the settings panel.
    static constexpr std::array<const char*, 14> Buttons = {"Reset", "Aim",   "Fire",      "Crouch", "Walk",   "Jump",     "Sprint",
                                                            "Jab",   "Cross", "ShootRope", "Fly",    "Action", "GetInOut", "Settings"};
    // In debug builds this key switches to the next of the ten heroes, after the stored one.
    static constexpr engine::KeyCode NextHeroKey = engine::KeyCode::F3;
    // The number keys 1 to 6 stand for the weapon slot buttons.
    static constexpr std::array<const char*, 6> WeaponSlotButtons = {"Weapon1", "Weapon2", "Weapon3",
                                                                     "Weapon4", "Weapon5", "Weapon6"};
    // P opens and closes the level screen's pause panel (Escape stays the cursor's and the back key's).
    static constexpr const char* PauseButton = "Pause";
    static constexpr engine::KeyCode PauseKey = engine::KeyCode::P;

    // The names are registered while enabled; those that were registered already stay.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<DesktopControls>& t);

    // The rotate pad's turn per unit of the desktop mouse axes, and per second of a held arrow key.
    float MouseLookScale = 0.005f;
    float KeyLookRate = 0.25f;

private:
    static constexpr std::size_t kAxes = MoveAxes.size() + MouseAxes.size() + KeyAxes.size() + 1;
    static constexpr std::size_t kButtons = Buttons.size() + WeaponSlotButtons.size() + 1;

    static const char* AxisName(std::size_t i);
    static const char* ButtonName(std::size_t i);
    // Whether the desktop holds the button's key or mouse button now.
    static bool Held(std::size_t i);
    void Publish(std::size_t axis, float value);
    void SwitchToNextHero();

    std::array<engine::VirtualAxisRef, kAxes> axes;
    std::array<float, kAxes> lastAxes{};
    std::bitset<kAxes> ownAxes;
    std::bitset<kButtons> ownButtons;
    std::bitset<kButtons> lastButtons;
    // The hero the key switched to last; -1 before the first press.
    int debugHero = -1;
};
