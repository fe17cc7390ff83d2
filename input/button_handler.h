// An on-screen button that holds a named registry button while a finger is on it. The name is
// registered while the button is enabled unless something else registered it first; a held
// button is released when it goes.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <string>

class ButtonHandler : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& data) override { SetDownState(); }
    void OnPointerUp(engine::PointerEventData& data) override { SetUpState(); }
    void SetDownState();
    void SetUpState();

    static void Describe(engine::TypeBuilder<ButtonHandler>& t);

    std::string Name;

private:
    bool owned = false;
    bool held = false;
};
