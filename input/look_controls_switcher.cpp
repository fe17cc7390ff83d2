/*
 * Swaps the look pad for the aim pad for as long as a press lasts, and holds a list of virtual
 * buttons meanwhile. Awake fills in references left empty and switches the component off if one
 * stays unresolved. OnPointerDown and Release are mirror images, but Release also runs on disable
 * and on focus changes, so it can come without a press before it.
 */
#include "input/look_controls_switcher.h"

#include "platform/input.h"

using namespace engine;

ENGINE_TYPE(LookControlsSwitcher, Behaviour)

void LookControlsSwitcher::Describe(TypeBuilder<LookControlsSwitcher>& t) {
    t.Field("namessl", &LookControlsSwitcher::namessl);
    t.Field("TouchPad", &LookControlsSwitcher::TouchPad);
    t.Field("JoyPad", &LookControlsSwitcher::JoyPad);
    t.Field("ButtonHandler", &LookControlsSwitcher::ButtonHandler);
    t.Field("InputButtons", &LookControlsSwitcher::InputButtons);
    t.Method("TestFire", &LookControlsSwitcher::TestFire);
}

void LookControlsSwitcher::Awake() {
    if (!TouchPad) {
        // The search starts at the parent, to reach a look pad beside this object, and includes
        // inactive objects.
        Transform* parent = transform()->parent();
        TouchPad = parent ? parent->gameObject()->GetComponentInChildren<::TouchPad>(true) : nullptr;
    }
    if (!JoyPad) JoyPad = GetComponent<::JoyPad>();
    if (!ButtonHandler) ButtonHandler = GetComponent<::ButtonHandler>();
    const char* missing = !TouchPad ? "Can't find `TouchPad`" : !JoyPad ? "Can't find `JoyPad`" : !ButtonHandler ? "Can't find `ButtonHandler`" : nullptr;
    if (missing) {
        Debug::LogError(missing, this);
        SetEnabled(false);
    }
}

void LookControlsSwitcher::Start() {
    // A pad that is still disabled gets no Start of its own, so its reference point is set from
    // here.
    if (::JoyPad* pad = JoyPad.Get()) pad->FirstFrame();
}

void LookControlsSwitcher::OnEnable() {
    if (::JoyPad* pad = JoyPad.Get()) pad->ResetJoypadPosition();
}

void LookControlsSwitcher::OnPointerDown(PointerEventData& data) {
    if (::TouchPad* look = TouchPad.Get()) look->SetEnabled(false);
    if (::JoyPad* aim = JoyPad.Get()) {
        // The press landed on this object, so the aim pad gets it by a direct call, after enabling
        // so that its OnEnable does not follow the press.
        aim->SetEnabled(true);
        aim->OnPointerDown(data);
    }
    for (const std::string& name : InputButtons) VirtualInput::PressButton(name);
}

void LookControlsSwitcher::Release() {
    if (::JoyPad* aim = JoyPad.Get()) {
        aim->SetEnabled(false);
        aim->ResetJoyPad();
    }
    if (::TouchPad* look = TouchPad.Get()) look->SetEnabled(true);
    for (const std::string& name : InputButtons) VirtualInput::ReleaseButton(name);
}

// Only presses: the button stays down until the Space key-up in Update releases it.
void LookControlsSwitcher::TestFire() { VirtualInput::PressButton(namessl); }

void LookControlsSwitcher::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) TestFire();
    if (Input::GetKeyUp(KeyCode::Space)) VirtualInput::ReleaseButton(namessl);
}
