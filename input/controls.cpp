#include "input/controls.h"

#include "input/virtual_input.h"

float Controls::GetAxis(std::string_view axeName) { return VirtualInput::Current().GetAxis(axeName); }
bool Controls::GetButton(std::string_view btnName) { return VirtualInput::Current().GetButton(btnName); }
bool Controls::GetButtonDown(std::string_view btnName) { return VirtualInput::Current().GetButtonDown(btnName); }
bool Controls::GetButtonUp(std::string_view btnName) { return VirtualInput::Current().GetButtonUp(btnName); }
