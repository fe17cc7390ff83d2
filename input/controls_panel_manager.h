// Owns the on-screen control panels of the level's interface and keeps exactly one open:
// a switch closes the open panel, lets the panel switcher on the same object show the new
// one, and opens it.
#pragma once

#include "core/scene_singleton.h"
#include "input/control_panel.h"
#include "input/panel_switcher.h"
#include "platform/engine.h"

#include <map>

class ControlsPanelManager : public engine::Behaviour {
public:
    static constexpr const char* ControlsPath = "UI/Canvas/Game/Controls";

    // The last manager that woke; else the one on "UI/Canvas/Game/Controls"; else none.
    static ControlsPanelManager* Instance();

    void Awake() override;

    // A kind without a panel is reported and changes nothing.
    void SwitchPanel(::ControlsType type);
    void SwitchSubPanel(::ControlsType type, int subPanelIndex);
    // Registers every panel below the manager, inactive ones included, except sub-panels.
    void SetUpPanels();
    // The panel the switcher opens first, following nested switchers; throws
    // std::invalid_argument when the chain ends without a panel.
    ControlPanel* GetControlPanel(PanelSwitcher* switcher) const;
    // The registered panel's transform, or none.
    engine::Transform* GetControlPanel(::ControlsType type);
    ControlPanel* ActivePanel() const { return activePanel.Get(); }

private:
    PanelSwitcher* Switcher() const;

    static inline SceneSingleton<ControlsPanelManager> instance{"ControlsPanelManager", SingletonWins::Last};
    engine::Ref<ControlPanel> activePanel;
    std::map<::ControlsType, engine::Ref<ControlPanel>> panels;
};
