// What the control panels need of the interface's panel switcher, the screens' menu panel
// manager: the panel it opens first, and opening a panel while closing the open one (the old
// panel's object hidden, the new one shown, their animators' "Open" flags set). The screens
// implement it above this layer; the controls find it on their own object.
#pragma once

#include "platform/animation.h"

class PanelSwitcher {
public:
    virtual ~PanelSwitcher() = default;
    virtual engine::Animator* FirstOpen() const = 0;
    virtual void OpenPanel(engine::Animator* panel) = 0;
};
