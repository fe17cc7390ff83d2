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
    static constexpr std::array<const char*, 12> Buttons = {"Reset", "Aim",  "Fire",      "Crouch", "Walk", "Jump",
                                                            "Sprint", "Jab", "Cross", "ShootRope", "Fly", "Action"};

    // The names are registered while enabled; those that were registered already stay.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<DesktopControls>& t);

    // The rotate pad's turn per unit of the desktop mouse axes, and per second of a held arrow key.
    float MouseLookScale = 0.005f;
    float KeyLookRate = 0.25f;

private:
    static constexpr std::size_t kAxes = MoveAxes.size() + MouseAxes.size();

    void Publish(std::size_t axis, float value);

    std::array<engine::VirtualAxisRef, kAxes> axes;
    std::array<float, kAxes> lastAxes{};
    std::bitset<kAxes> ownAxes;
    std::bitset<Buttons.size()> ownButtons;
    std::bitset<Buttons.size()> lastButtons;
};
