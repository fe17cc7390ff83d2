// Clicks the interface button on its object when the named registry button goes down, so a
// key or an input script can press an on-screen button.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <string>

class InputButton : public engine::Behaviour {
public:
    void Update() override;

    static void Describe(engine::TypeBuilder<InputButton>& t);

    std::string InputButtonName;

private:
    engine::Ref<engine::Button> button;
};
