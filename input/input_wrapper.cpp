/*
 * Forwards each axis and button query to the engine's input under the same name, giving the
 * presets' named reads one common place.
 */
#include "input/input_wrapper.h"

#include "platform/input.h"

using engine::Input;

float InputWrapper::GetAxis(std::string_view key) { return Input::GetAxis(key); }
bool InputWrapper::GetButton(std::string_view key) { return Input::GetButton(key); }
bool InputWrapper::GetButtonDown(std::string_view buttonName) { return Input::GetButtonDown(buttonName); }
bool InputWrapper::GetButtonUp(std::string_view buttonName) { return Input::GetButtonUp(buttonName); }
