/*
 * Replays an effect object whenever the level manager raises its level-up event. Start hides the
 * effect and subscribes, and OnDestroy gives the subscription back.
 */
#include "progression/on_level_up_effect_enabler.h"

#include "hero/player_interactions_manager.h"
#include "progression/level_manager.h"

using namespace engine;

namespace Game::Character::Stats {

ENGINE_TYPE(OnLevelUpEffectEnabler, Behaviour)

void OnLevelUpEffectEnabler::Start() {
    if (Effect) Effect->SetActive(false);
    // Looked up once: without a manager at this point the effect is never subscribed. The
    // reference is kept because OnDestroy must unsubscribe from this same manager, even if another
    // has taken its place.
    levels = LevelManager::Instance();
    if (levels) subscription = levels->OnLevelUpAction.Subscribe([this] { Activate(); }, this);
}

void OnLevelUpEffectEnabler::OnDestroy() {
    if (levels) levels->OnLevelUpAction.Unsubscribe(subscription);
}

void OnLevelUpEffectEnabler::Activate() {
    auto* interactions = PlayerInteractionsManager::Instance();
    if (interactions && interactions->inVehicle) return;
    if (!Effect) return;
    // Off first, so that an effect still shown from the last level-up plays again from its start.
    Effect->SetActive(false);
    Effect->SetActive(true);
}

void OnLevelUpEffectEnabler::Describe(TypeBuilder<OnLevelUpEffectEnabler>& t) {
    t.Field("Effect", &OnLevelUpEffectEnabler::Effect);
}

}  // namespace Game::Character::Stats
