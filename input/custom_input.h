// The event-driven preset: interface controls and scripts post values at any time. A posted
// value stays valid until something resets the records, and is written even into a disabled
// record.
#pragma once

#include "input/game_input.h"

class CustomInput : public GameInput {
public:
    ::InputPreset PresetType() const override { return ::InputPreset::Custom; }
    // Keeps the posted values: the manager does not clear the records before this preset.
    void Awake() override { SetResetInputArray(false); }
    void UpdateInput(InputArray&) override {}

    static void OnPan(engine::Vector2 delta);
    static void OnZoom(float delta);
    static void OnRotate(engine::Vector2 delta);
    static void OnMove(engine::Vector2 direction);
    static void OnAim(bool on);
    static void OnFire(bool on);
    static void OnCrouch(bool on);
    static void OnWalk(bool on);
    static void OnSprint(bool on);
    static void OnJump(bool on);
    static void OnDie(bool on);
    // The ground point under the pointer becomes the way point, when there is one.
    static void OnWaypoint();

private:
    static void Post(InputType type, InputValue value);
};
