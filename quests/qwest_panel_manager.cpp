/*
 * Fills the quest lines from the hub's active quests and highlights the marked one. Opening the
 * panel runs ReloadRecords, which empties and hides the lines, assigns quests in the hub's order
 * and ends with ReviewRecords for the backgrounds. ReviewRecords works on the quests already
 * assigned, so it can also run alone after the mark has changed.
 */
#include "quests/qwest_panel_manager.h"

#include "platform/render.h"
#include "platform/ui.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"
#include "quests/qwest_ui_record.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(QwestPanelManager, Behaviour)

void QwestPanelManager::Describe(TypeBuilder<QwestPanelManager>& t) {
    t.Field("markSprite", &QwestPanelManager::markSprite);
    t.Field("defaultSprite", &QwestPanelManager::defaultSprite);
    t.Field("Records", &QwestPanelManager::Records);
}

void QwestPanelManager::OnPanelOpen() {
    if (!GameEventManager::TryInstance()) return;
    ReloadRecords();
}

void QwestPanelManager::ReloadRecords() {
    const GameEventManager* hub = GameEventManager::TryInstance();
    if (!hub) return;
    for (const Ref<QwestUIRecord>& record : Records) {
        if (!record) continue;
        record->gameObject()->SetActive(false);
        record->Qwest = nullptr;
    }
    // Line 0 stays the "no quest" line; more quests than lines are not listed.
    std::size_t line = 1;
    for (Qwest* q : hub->ActiveQwests) {
        if (line >= Records.size()) break;
        QwestUIRecord* record = Records[line++].Get();
        if (!record) continue;
        record->gameObject()->SetActive(true);
        record->Qwest = q;
        if (Text* text = record->GetComponentInChildren<Text>()) text->text = q->GetQwestStatus();
    }
    if (!Records.empty() && Records.front()) Records.front()->gameObject()->SetActive(hub->ActiveQwests.empty());
    ReviewRecords();
}

void QwestPanelManager::ReviewRecords() {
    const GameEventManager* hub = GameEventManager::TryInstance();
    if (!hub) return;
    for (const Ref<QwestUIRecord>& record : Records) {
        if (!record || !record->Qwest) continue;
        if (Image* background = record->GetComponent<Image>()) {
            background->sprite = record->Qwest == hub->MarkedQwest ? markSprite : defaultSprite;
        }
    }
}

}  // namespace Game::GlobalComponent::Qwest
