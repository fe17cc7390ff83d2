// The level's settings panel (the quality presets, the view distance and the traffic density):
// the "Settings" button, F1 on a desktop, shows it and hides it again.
#pragma once

#include "platform/engine.h"

class SettingsPanel : public engine::Behaviour {
public:
    static constexpr const char* SettingsButton = "Settings";

    void Update() override;
    // Shows the panel when hidden, hides it when shown; the panel's close button calls it too.
    void Switch();

    static void Describe(engine::TypeBuilder<SettingsPanel>& t);

    engine::Ref<engine::GameObject> Panel;
};
