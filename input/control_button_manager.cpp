/*
 * Takes a shared axis on enable and lets it go on disable. AxisName must stay the same in between,
 * since the axis is let go by that name.
 */
#include "input/control_button_manager.h"

using namespace engine;

ENGINE_TYPE(ControlButtonManager, Behaviour)

void ControlButtonManager::Describe(TypeBuilder<ControlButtonManager>& t) {
    t.Field("AxisName", &ControlButtonManager::AxisName);
    t.Method("SetAxis", &ControlButtonManager::SetAxis);
}

void ControlButtonManager::OnEnable() { VirtualAxis.Take(AxisName); }

void ControlButtonManager::OnDisable() { VirtualAxis.Let(AxisName); }
