/*
 * Copies keyboard and mouse state into virtual axes and buttons while enabled. Axes and buttons
 * each have one flat index, and the name lookups, the held test and the last-value arrays must
 * agree on its order. OnEnable registers missing names and remembers which are its own, Update
 * publishes differences from the last values, and OnDisable takes back only what this object added
 * or still holds down.
 */
#include "input/desktop_controls.h"

#include "hero/herodata.h"
#include "hero/player_manager.h"
#include "platform/device.h"
#include "platform/prefs.h"

using namespace engine;

ENGINE_TYPE(DesktopControls, Behaviour)

void DesktopControls::Describe(TypeBuilder<DesktopControls>& t) {
    t.Field("MouseLookScale", &DesktopControls::MouseLookScale);
    t.Field("KeyLookRate", &DesktopControls::KeyLookRate);
}

// Axes 0 to 3 are the moves, 4 and 5 the mouse, 6 the key axis and 7 the wheel. Index 5 is past
// the four moves, so it gives MouseAxes[1], "Mouse Y".
const char* DesktopControls::AxisName(std::size_t i) {
    if (i < MoveAxes.size()) return MoveAxes[i];
    if (i < MoveAxes.size() + MouseAxes.size()) return MouseAxes[i - MoveAxes.size()];
    if (i < MoveAxes.size() + MouseAxes.size() + KeyAxes.size()) return KeyAxes[i - MoveAxes.size() - MouseAxes.size()];
    return WeaponWheel;
}

const char* DesktopControls::ButtonName(std::size_t i) {
    if (i < Buttons.size()) return Buttons[i];
    if (i < Buttons.size() + WeaponSlotButtons.size()) return WeaponSlotButtons[i - Buttons.size()];
    return PauseButton;
}

bool DesktopControls::Held(std::size_t i) {
    if (i < Buttons.size()) return Input::GetButton(Buttons[i]);
    // The pause button has the last index, 20, and must be tested before the slots, or it would be
    // read as number key 7. Index 16 is slot 2, which gives Alpha3 and matches "Weapon3".
    if (i == kButtons - 1) return Input::GetKey(PauseKey);
    const int slot = static_cast<int>(i - Buttons.size());
    return Input::GetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + slot));
}

void DesktopControls::OnEnable() {
    for (std::size_t i = 0; i < kAxes; ++i) {
        // Own only when this call registered it; a name that was there before is used but not
        // removed later.
        ownAxes[i] = !VirtualInput::AxisExists(AxisName(i)) && VirtualInput::RegisterAxis(AxisName(i));
        axes[i] = VirtualInput::FindAxis(AxisName(i));
        lastAxes[i] = 0;
    }
    for (std::size_t i = 0; i < kButtons; ++i) {
        ownButtons[i] = !VirtualInput::ButtonExists(ButtonName(i)) && VirtualInput::RegisterButton(ButtonName(i));
    }
    // Starting from "not held" makes a key that is already down count as a fresh press in the next
    // Update.
    lastButtons.reset();
}

void DesktopControls::OnDisable() {
    for (std::size_t i = 0; i < kAxes; ++i) {
        if (ownAxes[i]) VirtualInput::UnregisterAxis(AxisName(i));
    }
    for (std::size_t i = 0; i < kButtons; ++i) {
        if (ownButtons[i]) {
            VirtualInput::UnregisterButton(ButtonName(i));
        } else if (lastButtons[i]) {
            // A shared button outlives this object, so a press made here must be ended here or it
            // would stay down for its readers.
            VirtualInput::ReleaseButton(ButtonName(i));
        }
    }
    ownAxes.reset();
    ownButtons.reset();
}

void DesktopControls::Update() {
    // Frame time makes the turn independent of the frame rate: at 0.25 per second and a 0.02 s
    // frame, a fully held key publishes 0.005.
    const float keyTurn = KeyLookRate * Time::deltaTime();
    for (std::size_t i = 0; i < MoveAxes.size(); ++i) {
        // The right-hand pair turns the camera: a held key turns it at a steady rate.
        const float scale = i < 2 ? 1.0f : keyTurn;
        Publish(i, Input::GetAxis(MoveAxes[i]) * scale);
    }
    for (std::size_t i = 0; i < MouseAxes.size(); ++i) {
        Publish(MoveAxes.size() + i, Input::GetAxis(MouseAxes[i]) * MouseLookScale);
    }
    for (std::size_t i = 0; i < KeyAxes.size(); ++i) {
        Publish(MoveAxes.size() + MouseAxes.size() + i, Input::GetAxis(KeyAxes[i]));
    }
    Publish(kAxes - 1, Input::GetAxis(WheelAxis));
    for (std::size_t i = 0; i < kButtons; ++i) {
        const bool held = Held(i);
        if (held == lastButtons[i]) continue;
        if (held) {
            VirtualInput::PressButton(ButtonName(i));
        } else {
            VirtualInput::ReleaseButton(ButtonName(i));
        }
        lastButtons[i] = held;
    }
    if (Device::isDebugBuild && Input::GetKeyDown(NextHeroKey)) SwitchToNextHero();
}

void DesktopControls::SwitchToNextHero() {
    using Game::Character::CharacterController::PlayerManager;
    PlayerManager* heroes = PlayerManager::Instance();
    if (!heroes) return;
    // The stored index is read on the first press only; later presses count on from debugHero.
    // With ten heroes, a stored 9 wraps to 0.
    if (debugHero < 0) {
        const int stored = Prefs::GetInt(PlayerManager::PlayerIndexKey, 0);
        // For a stored index outside the list the scene started with the captain.
        debugHero = stored >= 0 && stored < HERODATA::kCount ? stored : static_cast<int>(HERODATA::CHARACTER_TYPE::CAPTAIN);
    }
    debugHero = (debugHero + 1) % HERODATA::kCount;
    heroes->ChangeCharacter(static_cast<HERODATA::CHARACTER_TYPE>(debugHero));
}

void DesktopControls::Publish(std::size_t axis, float value) {
    // Going back to rest is a change too, so a released key writes its 0 once and then leaves the
    // axis to other writers.
    if (value == lastAxes[axis]) return;
    axes[axis].Set(value);
    lastAxes[axis] = value;
}
