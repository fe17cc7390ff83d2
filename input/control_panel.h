// One on-screen control panel: the sticks and buttons of one way of moving. Exactly one panel
// is open at a time; opening and closing it switches its sticks on and off, and so decides
// which axis and button names exist in the virtual registry.
#pragma once

#include "input/controls.h"
#include "platform/animation.h"
#include "platform/engine.h"

#include <vector>

class ControlPanel : public engine::Behaviour {
public:
    ::ControlsType GetPanelType() const { return ControlsType; }
    // The animator on the panel's own object, fetched on first use.
    engine::Animator* GetPanelAnimator();
    virtual void OnOpen() {}
    virtual void OnClose() {}

    static void Describe(engine::TypeBuilder<ControlPanel>& t);

    ::ControlsType ControlsType = ::ControlsType::None;

private:
    engine::Ref<engine::Animator> panelAnimator;
};

// A panel inside a sub-panel group; the panel manager never registers it.
class SubPanel : public ControlPanel {};

// A panel made of sub-panels (on foot and flying in the character panel), one shown at a time.
// The group remembers its sub-panel across closes and reopens.
class SubPanelsController : public ControlPanel {
public:
    void OnOpen() override {}
    // Shows sub-panel `index` in place of the current one; the current index or one past the
    // sub-panels changes nothing.
    void OnOpen(int index);
    // OnOpen or OnClose of the panel on that object, when it has one.
    static void CheckControlPanel(engine::GameObject* panel, bool open);

    static void Describe(engine::TypeBuilder<SubPanelsController>& t);

    std::vector<engine::Ref<engine::GameObject>> ControlPanels;
    int IndexForFirstPanel = 0;
    int currentPanelIndex = 0;
};
