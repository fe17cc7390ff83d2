// Speeds the hero up by a share per stack: moving, its animations, flight and climbing.
#pragma once

#include "combat/base_combo_effect.h"

#include <utility>

namespace Game::Character {

namespace CharacterController {
class AnimationController;
}

class SpeedBurstCombo : public ComboManager::BaseComboEffect {
public:
    float SpeedPercentPerStack = 10;

    static void Describe(engine::TypeBuilder<SpeedBurstCombo>& t);

protected:
    void TakeOriginalValues() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    engine::Ref<CharacterController::AnimationController> animationController;
    // Move speed and animation speed.
    std::pair<float, float> originalSpeedMults{1, 1};
    float originalAirSpeed = 0;
    // The climbing speed is the push along the wall while climbing.
    float originalClimbeSpeed = 0;
};

}  // namespace Game::Character
