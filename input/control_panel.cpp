/*
 * Fetches a panel's animator on demand and swaps the sub-panels of a group. A swap switches the
 * old object off and closes its panel, then does the reverse for the new one and records its
 * index.
 */
#include "input/control_panel.h"

using namespace engine;

ENGINE_TYPE(ControlPanel, Behaviour)
ENGINE_TYPE(SubPanel, ControlPanel)
ENGINE_TYPE(SubPanelsController, ControlPanel)

void ControlPanel::Describe(TypeBuilder<ControlPanel>& t) { t.Field("ControlsType", &ControlPanel::ControlsType); }

Animator* ControlPanel::GetPanelAnimator() {
    if (!panelAnimator) panelAnimator = GetComponent<Animator>();
    return panelAnimator.Get();
}

void SubPanelsController::Describe(TypeBuilder<SubPanelsController>& t) {
    t.Field("ControlPanels", &SubPanelsController::ControlPanels);
    t.Field("IndexForFirstPanel", &SubPanelsController::IndexForFirstPanel);
}

void SubPanelsController::OnOpen(int index) {
    const int count = static_cast<int>(ControlPanels.size());
    // An index that passes also proves the list is not empty. The current index starts at 0 and is
    // set below only to checked values, so it stays in range while the list does not shrink and
    // nothing else writes that public field.
    if (index == currentPanelIndex || index < 0 || index >= count) return;
    GameObject* current = ControlPanels[static_cast<std::size_t>(currentPanelIndex)].Get();
    if (current) current->SetActive(false);
    // The old sub-panel is closed before the next one opens, so its sticks are off by the time the
    // new ones go on.
    CheckControlPanel(current, false);
    GameObject* next = ControlPanels[static_cast<std::size_t>(index)].Get();
    if (next) next->SetActive(true);
    CheckControlPanel(next, true);
    currentPanelIndex = index;
}

void SubPanelsController::CheckControlPanel(GameObject* panel, bool open) {
    // An empty entry in the list arrives here as null and is passed over.
    ControlPanel* controls = panel ? panel->GetComponent<ControlPanel>() : nullptr;
    if (!controls) return;
    if (open) {
        controls->OnOpen();
    } else {
        controls->OnClose();
    }
}
