#include "input/control_button_manager.h"

using namespace engine;

ENGINE_TYPE(ControlButtonManager, Behaviour)

void ControlButtonManager::Describe(TypeBuilder<ControlButtonManager>& t) {
    t.Field("AxisName", &ControlButtonManager::AxisName);
    t.Method("SetAxis", &ControlButtonManager::SetAxis);
}

void ControlButtonManager::OnEnable() {
    VirtualInput::RegisterAxis(AxisName);
    VirtualAxis = VirtualInput::FindAxis(AxisName);
}

void ControlButtonManager::OnDisable() {
    VirtualInput::UnregisterAxis(AxisName);
    VirtualAxis = {};
}
