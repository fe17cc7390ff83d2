/*
 * Guards the rating panel with a stored flag; the manager is reached through a shared slot, filled
 * on waking and cleared on destruction.
 */
#include "ui/brontel_manager.h"

#include "platform/prefs.h"

using namespace engine;

ENGINE_TYPE(BrontelManager, Behaviour)

void BrontelManager::Describe(TypeBuilder<BrontelManager>& t) { t.Field("rateGame", &BrontelManager::rateGame); }

BrontelManager* BrontelManager::instance() { return place.Get(); }

void BrontelManager::Awake() { place.Register(this); }

void BrontelManager::OnDestroy() { place.Clear(this); }

void BrontelManager::ShowRateGame() {
    GameObject* panel = rateGame.Get();
    if (!panel || Prefs::GetInt(RatedKey) != 0) return;
    // Saved before the panel shows, so quitting with it open still counts as asked.
    Prefs::SetInt(RatedKey, 1);
    Prefs::Save();
    panel->SetActive(true);
}
