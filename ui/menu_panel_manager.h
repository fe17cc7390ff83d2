// Shows one panel of a group at a time: opening a panel hides the open one and shows the new
// one, with their animators' "Open" flags set when the animators can take them.
#pragma once

#include "input/panel_switcher.h"
#include "platform/animation.h"
#include "platform/engine.h"

class MenuPanelManager : public engine::Behaviour, public PanelSwitcher {
public:
    static constexpr const char* OpenFlag = "Open";

    // Opens the first panel.
    void Awake() override;

    engine::Animator* FirstOpen() const override { return firstOpen.Get(); }
    engine::Animator* GetCurrentPanel() const { return currentPanel.Get(); }
    // The open panel again changes nothing.
    void OpenPanel(engine::Animator* panel) override;

    static void Describe(engine::TypeBuilder<MenuPanelManager>& t);

private:
    engine::Ref<engine::Animator> firstOpen;
    engine::Ref<engine::Animator> currentPanel;
};
