/*
 * Presses and releases a named virtual button, remembering whether this component registered the
 * name and whether it holds the button, so that it undoes only its own work.
 */
#include "input/button_handler.h"

#include "platform/input.h"

using namespace engine;

ENGINE_TYPE(ButtonHandler, Behaviour)

void ButtonHandler::Describe(TypeBuilder<ButtonHandler>& t) {
    t.Field("Name", &ButtonHandler::Name);
    t.Method("SetDownState", &ButtonHandler::SetDownState);
    t.Method("SetUpState", &ButtonHandler::SetUpState);
}

void ButtonHandler::OnEnable() { owned = !VirtualInput::ButtonExists(Name) && VirtualInput::RegisterButton(Name); }

void ButtonHandler::OnDisable() {
    // The release comes first, while the name is still registered.
    SetUpState();
    if (owned) VirtualInput::UnregisterButton(Name);
    owned = false;
}

void ButtonHandler::SetDownState() {
    VirtualInput::PressButton(Name);
    held = true;
}

void ButtonHandler::SetUpState() {
    // Without this, disabling an idle button would release a press made elsewhere under the same
    // name.
    if (!held) return;
    VirtualInput::ReleaseButton(Name);
    held = false;
}
