// Lets the back key (Escape; the platform's back button raises it) click the button this sits on,
// exactly as a tap would. One switch, shared by every back button, turns them all off while a
// panel that must be closed on screen shows.
#pragma once

#include "platform/engine.h"

namespace engine {
class Button;
}

namespace Game::UI {

class BackButton : public engine::Behaviour {
public:
    static bool BackButtonsActive() { return backButtonsActive; }
    static void ChangeBackButtonsStatus(bool active) { backButtonsActive = active; }

    // Finds the button on its own object.
    void Awake() override;
    void Update() override;

private:
    static inline bool backButtonsActive = true;
    engine::Ref<engine::Button> button;
};

}  // namespace Game::UI
