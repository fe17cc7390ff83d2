/*
 * Toggles the panel from a polled button or the exposed Switch. This component's own object must
 * stay active, or Update could not bring the panel back.
 */
#include "ui/settings_panel.h"

#include "input/controls.h"

using namespace engine;

void SettingsPanel::Update() {
    if (Controls::GetButtonDown(SettingsButton)) Switch();
}

void SettingsPanel::Switch() {
    if (GameObject* panel = Panel.Get()) panel->SetActive(!panel->activeSelf());
}

void SettingsPanel::Describe(TypeBuilder<SettingsPanel>& t) {
    t.Field("Panel", &SettingsPanel::Panel);
    t.Method("Switch", &SettingsPanel::Switch);
}

ENGINE_TYPE(SettingsPanel, engine::Behaviour)
