#include "input/input_wrapper.h"

#include "input/virtual_input.h"

float InputWrapper::GetAxis(std::string_view key) { return VirtualInput::Current().GetAxis(key); }
bool InputWrapper::GetButton(std::string_view key) { return VirtualInput::Current().GetButton(key); }
bool InputWrapper::GetButtonDown(std::string_view buttonName) { return VirtualInput::Current().GetButtonDown(buttonName); }
bool InputWrapper::GetButtonUp(std::string_view buttonName) { return VirtualInput::Current().GetButtonUp(buttonName); }
