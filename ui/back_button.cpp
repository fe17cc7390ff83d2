/*
 * Polls Escape in Update and fires the click event of the button found on waking, unless the
 * shared switch is off.
 */
#include "ui/back_button.h"

#include "platform/input.h"
#include "platform/ui.h"

using namespace engine;

namespace Game::UI {

void BackButton::Awake() { button = GetComponent<Button>(); }

void BackButton::Update() {
    if (!backButtonsActive || !Input::GetKeyDown(KeyCode::Escape)) return;
    if (Button* target = button.Get()) target->onClick.Invoke();
}

}  // namespace Game::UI

ENGINE_TYPE(Game::UI::BackButton, engine::Behaviour)
