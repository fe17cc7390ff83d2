/*
 * Links a UI switch to the stored quest arrow choice in both directions, and after a change has
 * the event manager, when there is one, refresh the arrow.
 */
#include "quests/qwest_arrow_toggle.h"

#include "platform/ui.h"
#include "quests/game_event_manager.h"
#include "quests/qwest_profile.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(QwestArrowToggle, Behaviour)

void QwestArrowToggle::Describe(TypeBuilder<QwestArrowToggle>& t) { t.Method("Toggle", &QwestArrowToggle::Toggle); }

void QwestArrowToggle::OnEnable() {
    // Set without notification, so that showing the stored choice does not count as a change.
    if (engine::Toggle* toggle = GetComponent<engine::Toggle>()) toggle->SetIsOnWithoutNotify(QwestProfile::QwestArrow());
}

void QwestArrowToggle::Toggle(bool isChecked) {
    QwestProfile::SetQwestArrow(isChecked);
    if (GameEventManager* hub = GameEventManager::TryInstance()) hub->RefreshQwestArrow();
}

}  // namespace Game::GlobalComponent::Qwest
