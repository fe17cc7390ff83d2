/*
 * Forwards axis and button queries to the virtual input registry, and panel changes to the panel
 * manager. A vehicle kind is first mapped to a panel kind, after which it takes the same path as a
 * direct request by type. The class keeps no state of its own.
 */
#include "input/controls.h"

#include "input/controls_panel_manager.h"
#include "platform/input.h"

using engine::VirtualInput;

float Controls::GetAxis(std::string_view axeName) { return VirtualInput::GetAxis(axeName); }
bool Controls::GetButton(std::string_view btnName) { return VirtualInput::GetButton(btnName); }
bool Controls::GetButtonDown(std::string_view btnName) { return VirtualInput::GetButtonDown(btnName); }
bool Controls::GetButtonUp(std::string_view btnName) { return VirtualInput::GetButtonUp(btnName); }

void Controls::SetControlsByVehicle(VehicleType type) {
    // There is no default label, so a compiler can warn about a vehicle kind that has no case
    // here. A new kind with its own panel needs a case that names it.
    switch (type) {
        case VehicleType::Car: SetControlsByType(ControlsType::Car); break;
        case VehicleType::Motorbike: SetControlsByType(ControlsType::Moto); break;
        case VehicleType::Bicycle: SetControlsByType(ControlsType::Bike); break;
        case VehicleType::Tank: SetControlsByType(ControlsType::Tank); break;
        case VehicleType::Copter: SetControlsByType(ControlsType::Copter); break;
        case VehicleType::Mech: SetControlsByType(ControlsType::Mech); break;
        case VehicleType::None:
        case VehicleType::Any:
        case VehicleType::Boat:
        case VehicleType::Plane: break;
    }
}

// A scene without on-screen controls (a desktop test scene) has no panels to switch.
void Controls::SetControlsByType(ControlsType type) {
    if (ControlsPanelManager* manager = ControlsPanelManager::Instance()) manager->SwitchPanel(type);
}

// Panel and sub-panel go in one call because the manager applies the index to whichever panel is
// active after the switch: (Character, 1) opens the character panel, then its second entry.
void Controls::SetControlsSubPanel(ControlsType type, int index) {
    if (ControlsPanelManager* manager = ControlsPanelManager::Instance()) manager->SwitchSubPanel(type, index);
}
