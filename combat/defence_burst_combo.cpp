/*
 * Works from a snapshot of the hero's defence. TakeOriginalValues has to come first, since the two
 * other overrides copy originalDefence into the hero; ClearStacksEffects ends the burst by writing
 * the snapshot back whole.
 */
#include "combat/defence_burst_combo.h"

#include "hero/player.h"
#include "hero/player_interactions_manager.h"

using namespace engine;

namespace Game::Character {

ENGINE_TYPE(DefenceBurstCombo, ComboManager::BaseComboEffect)

void DefenceBurstCombo::Describe(TypeBuilder<DefenceBurstCombo>& t) {
    t.Field("DefencePerStack", &DefenceBurstCombo::DefencePerStack);
}

void DefenceBurstCombo::TakeOriginalValues() {
    player = PlayerInteractionsManager::Player();
    if (player) originalDefence = player->Defence;
}

// Built on the defence taken at the start, within its limits; kinds the step lacks stay as they were.
void DefenceBurstCombo::AddStackEffect() {
    CharacterController::HitEntity* hero = player.Get();
    if (!hero) return;
    hero->Defence = originalDefence;
    for (const auto& step : DefencePerStack.defencePrimitives) {
        // Adds to the snapshot, not to the hero's present value, so stacks don't compound: with 10
        // at the start and a step of 5, 3 stacks give 25 and 4 stacks give 30.
        hero->Defence.SetValue(step.DamageType, originalDefence.GetValue(step.DamageType) +
                                                    step.DefenceMultiplier * static_cast<float>(currStacks));
    }
}

void DefenceBurstCombo::ClearStacksEffects() {
    if (CharacterController::HitEntity* hero = player.Get()) hero->Defence = originalDefence;
}

}  // namespace Game::Character
