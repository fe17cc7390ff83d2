// Keeps the hero on its feet: immune to being knocked down by collisions, explosions or both.
#pragma once

#include "combat/base_combo_effect.h"

namespace Game::Character {

namespace CharacterController {
class Human;
}

class ImuneToFallCombo : public ComboManager::BaseComboEffect {
public:
    bool CollisionInvul = false;
    bool ExplosionInvul = false;

    static void Describe(engine::TypeBuilder<ImuneToFallCombo>& t);

protected:
    void TakeOriginalValues() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    engine::Ref<CharacterController::Human> player;
    // The hero's immunities are counted, so the buff adds its own once and takes back only that;
    // others given meanwhile (an item, a power) stay.
    bool collisionInvulGiven = false;
    bool explosionInvulGiven = false;
};

}  // namespace Game::Character
