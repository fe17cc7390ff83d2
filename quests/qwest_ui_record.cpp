/*
 * Passes the quest of a list line to the hub, either as the marked quest or as a failed one. Both
 * actions do nothing while the line has no quest or there is no hub.
 */
#include "quests/qwest_ui_record.h"

#include "quests/game_event_manager.h"
#include "quests/qwest_timer_manager.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(QwestUIRecord, Behaviour)

void QwestUIRecord::Describe(TypeBuilder<QwestUIRecord>& t) {
    t.Method("RecordClick", &QwestUIRecord::RecordClick);
    t.Method("CancelQwest", &QwestUIRecord::CancelQwest);
}

void QwestUIRecord::RecordClick() {
    GameEventManager* hub = GameEventManager::TryInstance();
    if (!Qwest || !hub || !hub->TaskSelectionAvailable()) return;
    hub->MarkedQwest = Qwest;
    hub->RefreshQwestArrow();
}

void QwestUIRecord::CancelQwest() {
    GameEventManager* hub = GameEventManager::TryInstance();
    if (!Qwest || !hub) return;
    // QwestCanceled compares quests, so giving up this one leaves another quest's countdown
    // running.
    if (QwestTimerManager* timer = QwestTimerManager::TryInstance()) timer->QwestCanceled(Qwest);
    hub->QwestFailed(Qwest);
}

}  // namespace Game::GlobalComponent::Qwest
