#include "quests/qwest_arrow_toggle.h"

#include "core/base_profile.h"
#include "core/enum_names.h"
#include "platform/ui.h"
#include "quests/game_event_manager.h"
#include "quests/qwest_profile_list.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(QwestArrowToggle, Behaviour)

namespace {

// TEMP until the quest profile lands.
const std::string_view kArrowKey = EnumName(QwestProfileList::QwestArrow);

}  // namespace

void QwestArrowToggle::Describe(TypeBuilder<QwestArrowToggle>& t) { t.Method("Toggle", &QwestArrowToggle::Toggle); }

void QwestArrowToggle::OnEnable() {
    if (engine::Toggle* toggle = GetComponent<engine::Toggle>()) toggle->SetIsOnWithoutNotify(BaseProfile::ResolveValue(kArrowKey, true));
}

void QwestArrowToggle::Toggle(bool isChecked) {
    BaseProfile::StoreValue(isChecked, kArrowKey);
    if (GameEventManager* hub = GameEventManager::TryInstance()) hub->RefreshQwestArrow();
}

}  // namespace Game::GlobalComponent::Qwest
