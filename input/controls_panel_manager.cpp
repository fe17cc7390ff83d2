/*
 * Maps each panel kind to a panel below this object and keeps track of the active one. Awake
 * registers the instance, fills the map and opens the panel its switcher shows first. From then on
 * SwitchPanel closes the active panel, has the switcher show the next one and opens it.
 */
#include "input/controls_panel_manager.h"

#include <stdexcept>
#include <string>

using namespace engine;

ENGINE_TYPE(ControlsPanelManager, Behaviour)

ControlsPanelManager* ControlsPanelManager::Instance() {
    // The search by path serves callers that ask before Awake has registered the instance; the
    // result is null when the scene has no such object.
    return instance.GetOr([]() -> ControlsPanelManager* {
        GameObject* controls = GameObject::Find(ControlsPath);
        return controls ? controls->GetComponent<ControlsPanelManager>() : nullptr;
    });
}

void ControlsPanelManager::Awake() {
    instance.Register(this);
    SetUpPanels();
    // Needs no null check afterwards: the lookup either returns a panel or throws.
    activePanel = GetControlPanel(Switcher());
    activePanel->OnOpen();
}

PanelSwitcher* ControlsPanelManager::Switcher() const { return GetComponent<PanelSwitcher>(); }

void ControlsPanelManager::SetUpPanels() {
    panels.clear();
    for (ControlPanel* panel : gameObject()->GetComponentsInChildren<ControlPanel>(true)) {
        // Sub-panels are opened by their group, so they must not become targets of SwitchPanel.
        if (dynamic_cast<SubPanel*>(panel)) continue;
        // `emplace` does not overwrite, so the first panel found of a kind stays in the map.
        auto [slot, added] = panels.emplace(panel->GetPanelType(), panel);
        if (!added) {
            engine::Debug::LogError("ControlsPanelManager: a second panel of kind " +
                                        std::to_string(static_cast<int>(panel->GetPanelType())) + " is ignored",
                                    panel);
        }
    }
}

ControlPanel* ControlsPanelManager::GetControlPanel(PanelSwitcher* switcher) const {
    // Goes down through nested switchers: an object with a panel ends the search, one with only a
    // switcher is entered in turn, and one with neither leads to the exception.
    while (switcher) {
        Animator* first = switcher->FirstOpen();
        GameObject* object = first ? first->gameObject() : nullptr;
        if (!object) break;
        if (auto* panel = object->GetComponent<ControlPanel>()) return panel;
        if (auto* nested = object->GetComponent<PanelSwitcher>()) {
            switcher = nested;
            continue;
        }
        engine::Debug::Log("Check this GameObject for having 'ControlPanel' or 'MenuPanelManager' component.", object);
        break;
    }
    throw std::invalid_argument("Can't find ControlPanel component or MenuPanelManager");
}

// Rebuilds the map on each call, so panels added or removed since Awake are taken into account;
// SwitchPanel uses the map as it stands.
Transform* ControlsPanelManager::GetControlPanel(::ControlsType type) {
    SetUpPanels();
    auto found = panels.find(type);
    return found != panels.end() && found->second ? found->second->transform() : nullptr;
}

void ControlsPanelManager::SwitchPanel(::ControlsType type) {
    auto found = panels.find(type);
    if (found == panels.end()) {
        engine::Debug::LogError("ControlsPanelManager: no control panel of kind " + std::to_string(static_cast<int>(type)), this);
        return;
    }
    ControlPanel* next = found->second.Get();
    // Asking for the panel that is already active changes nothing, so its sticks are not switched
    // off and on again.
    if (!next || next == activePanel.Get()) return;
    // Closing comes before opening, so the old panel gives up its controls before the next one
    // switches its own on.
    if (ControlPanel* open = activePanel.Get()) open->OnClose();
    if (PanelSwitcher* switcher = Switcher()) switcher->OpenPanel(next->GetPanelAnimator());
    next->OnOpen();
    activePanel = next;
}

void ControlsPanelManager::SwitchSubPanel(::ControlsType type, int subPanelIndex) {
    SwitchPanel(type);
    // With the character panel already open, (Character, 1) skips the panel switch and changes
    // only the sub-panel. On a panel that is not a group the cast gives null and the index is
    // ignored.
    if (auto* group = dynamic_cast<SubPanelsController*>(activePanel.Get())) group->OnOpen(subPanelIndex);
}
