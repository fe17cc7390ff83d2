// Raises the hero's defence against each kind of hit by a step per stack.
#pragma once

#include "combat/base_combo_effect.h"
#include "hero/defence.h"

namespace Game::Character {

class DefenceBurstCombo : public ComboManager::BaseComboEffect {
public:
    CharacterController::Defence DefencePerStack;

    static void Describe(engine::TypeBuilder<DefenceBurstCombo>& t);

protected:
    void TakeOriginalValues() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    engine::Ref<CharacterController::HitEntity> player;
    CharacterController::Defence originalDefence;
};

}  // namespace Game::Character
