/*
 * Polls the named button every frame and turns its press into a click on the Button beside it.
 */
#include "input/input_button.h"

#include "input/controls.h"

using namespace engine;

ENGINE_TYPE(InputButton, Behaviour)

void InputButton::Describe(TypeBuilder<InputButton>& t) { t.Field("InputButtonName", &InputButton::InputButtonName); }

void InputButton::Update() {
    if (!Controls::GetButtonDown(InputButtonName)) return;
    // Looked up on the first press, then kept.
    if (!button) button = GetComponent<Button>();
    if (Button* target = button.Get()) target->onClick.Invoke();
}
