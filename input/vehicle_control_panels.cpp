/*
 * Switches a vehicle's on-screen controls as its panel opens and closes. Opening enables the
 * sticks and, except for the car, starts a timer that calls DefferedGetOutButtonActivate by name;
 * closing disables them and cancels that timer before hiding the button. The bike, mech and
 * helicopter panels share the timer through GetOutButtonPanel, and the tank inherits the bike's
 * handlers unchanged. The mech's two rotation buttons are switched on separately, but its OnClose
 * hides them.
 */
#include "input/vehicle_control_panels.h"

#include "input/character_control_panels.h"
#include "input/joy_pad.h"
#include "input/joystick.h"

using namespace engine;

ENGINE_TYPE(CarControlPanel, ControlPanel)
ENGINE_TYPE(GetOutButtonPanel, ControlPanel)
ENGINE_TYPE(BikeControlPanel, GetOutButtonPanel)
ENGINE_TYPE(TankControlPanel, BikeControlPanel)
ENGINE_TYPE(MechControlPanel, GetOutButtonPanel)
ENGINE_TYPE(HelicopterControlPanel, GetOutButtonPanel)

namespace {

// The method is registered, invoked and cancelled under this one name, so all three must use the
// same string, odd spelling included.
constexpr const char* kShowGetOutButton = "DefferedGetOutButtonActivate";

// An unset reference is passed over, so a panel can lack a stick or a button manager without its
// callers checking.
void Enable(Behaviour* behaviour, bool on) {
    if (behaviour) behaviour->SetEnabled(on);
}

void Show(GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

// ---- Car ----

void CarControlPanel::EnableSticks(bool on) {
    for (Joystick* stick : gameObject()->GetComponentsInChildren<Joystick>(true)) stick->SetEnabled(on);
    for (JoyPad* pad : gameObject()->GetComponentsInChildren<JoyPad>(true)) pad->SetEnabled(on);
}

// ---- The delayed get-out button ----

void GetOutButtonPanel::Describe(TypeBuilder<GetOutButtonPanel>& t) {
    t.Field("GetOutButton", &GetOutButtonPanel::GetOutButton);
    t.Method(kShowGetOutButton, &GetOutButtonPanel::DefferedGetOutButtonActivate);
}

void GetOutButtonPanel::DefferedGetOutButtonActivate() { Show(GetOutButton.Get(), true); }

void GetOutButtonPanel::ShowGetOutButtonAfter(float seconds) { Invoke(kShowGetOutButton, seconds); }

void GetOutButtonPanel::HideGetOutButton() {
    // Without the cancel, a panel with a 5-second delay closed after 2 seconds would have its
    // button shown 3 seconds later.
    CancelInvoke(kShowGetOutButton);
    Show(GetOutButton.Get(), false);
}

// ---- Bike and tank ----

void BikeControlPanel::Describe(TypeBuilder<BikeControlPanel>& t) {
    t.Field("Joysticks", &BikeControlPanel::Joysticks);
    t.Field("ButtonManager", &BikeControlPanel::ButtonManager);
    t.Field("GetInAnimationLength", &BikeControlPanel::GetInAnimationLength);
}

void BikeControlPanel::OnOpen() {
    for (const Ref<Behaviour>& stick : Joysticks) Enable(stick.Get(), true);
    Enable(ButtonManager.Get(), true);
    ShowGetOutButtonAfter(GetInAnimationLength);
}

void BikeControlPanel::OnClose() {
    for (const Ref<Behaviour>& stick : Joysticks) Enable(stick.Get(), false);
    Enable(ButtonManager.Get(), false);
    HideGetOutButton();
}

void TankControlPanel::Describe(TypeBuilder<TankControlPanel>& t) { t.Field("ReloadIndicator", &TankControlPanel::ReloadIndicator); }

// ---- Mech ----

void MechControlPanel::Describe(TypeBuilder<MechControlPanel>& t) {
    t.Field("AimJoystick", &MechControlPanel::AimJoystick);
    t.Field("RotatePad", &MechControlPanel::RotatePad);
    t.Field("MoveJoystick", &MechControlPanel::MoveJoystick);
    t.Field("ReloadIndicator", &MechControlPanel::ReloadIndicator);
    t.Field("RotateRight", &MechControlPanel::RotateRight);
    t.Field("RotateLeft", &MechControlPanel::RotateLeft);
    t.Field("isBigFoot", &MechControlPanel::isBigFoot);
    t.Field("GetInAnimationLength", &MechControlPanel::GetInAnimationLength);
}

MechControlPanel* MechControlPanel::Instance() { return &instance.Required(); }

void MechControlPanel::OnOpen() {
    SwitchCharacterSticks(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), true);
    ShowGetOutButtonAfter(GetInAnimationLength);
}

void MechControlPanel::OnClose() {
    SwitchCharacterSticks(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), false);
    HideGetOutButton();
    Show(RotateLeft.Get(), false);
    Show(RotateRight.Get(), false);
}

// OnOpen leaves these two buttons alone and OnClose hides them, so this must be called again after
// each opening that needs them.
void MechControlPanel::EnableToSideRotationButtons() {
    Show(RotateLeft.Get(), true);
    Show(RotateRight.Get(), true);
}

// ---- Helicopter ----

void HelicopterControlPanel::Describe(TypeBuilder<HelicopterControlPanel>& t) {
    t.Field("AimJoystick", &HelicopterControlPanel::AimJoystick);
    t.Field("RotatePad", &HelicopterControlPanel::RotatePad);
    t.Field("MoveJoystick", &HelicopterControlPanel::MoveJoystick);
    t.Field("ReloadIndicator", &HelicopterControlPanel::ReloadIndicator);
}

HelicopterControlPanel* HelicopterControlPanel::Instance() { return &instance.Required(); }

void HelicopterControlPanel::OnOpen() {
    // Opening starts from a hidden button with no pending call, even when OnClose has not run
    // since the last opening; otherwise an older timer could show the button before the new 5
    // seconds are over.
    HideGetOutButton();
    SwitchCharacterSticks(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), true);
    ShowGetOutButtonAfter(GetInAnimationLength);
}

void HelicopterControlPanel::OnClose() {
    HideGetOutButton();
    SwitchCharacterSticks(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), false);
}
