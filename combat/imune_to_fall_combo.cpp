/*
 * Gives the hero immunity to collision and explosion knock-downs and later takes back just what it
 * gave. TakeOriginalValues looks the hero up, so the other two steps do nothing to a hero until it
 * has run; the two given flags pair each grant with one withdrawal.
 */
#include "combat/imune_to_fall_combo.h"

#include "hero/player.h"
#include "hero/player_interactions_manager.h"

using namespace engine;

namespace Game::Character {

ENGINE_TYPE(ImuneToFallCombo, ComboManager::BaseComboEffect)

void ImuneToFallCombo::Describe(TypeBuilder<ImuneToFallCombo>& t) {
    t.Field("CollisionInvul", &ImuneToFallCombo::CollisionInvul);
    t.Field("ExplosionInvul", &ImuneToFallCombo::ExplosionInvul);
}

void ImuneToFallCombo::TakeOriginalValues() { player = PlayerInteractionsManager::Player(); }

void ImuneToFallCombo::AddStackEffect() {
    CharacterController::Human* hero = player.Get();
    if (!hero) return;
    // Further stacks find the flag set, so three stacks still make one grant, which one clear
    // undoes.
    if (CollisionInvul && !collisionInvulGiven) {
        hero->SetRDCollInvul(true);
        collisionInvulGiven = true;
    }
    if (ExplosionInvul && !explosionInvulGiven) {
        hero->SetRDExpInvul(true);
        explosionInvulGiven = true;
    }
}

void ImuneToFallCombo::ClearStacksEffects() {
    CharacterController::Human* hero = player.Get();
    if (hero && collisionInvulGiven) hero->SetRDCollInvul(false);
    if (hero && explosionInvulGiven) hero->SetRDExpInvul(false);
    collisionInvulGiven = false;
    explosionInvulGiven = false;
}

}  // namespace Game::Character
