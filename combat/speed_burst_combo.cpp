/*
 * Raises the hero's speeds from remembered originals and puts those back when the stacks are
 * cleared. TakeOriginalValues must run first: it supplies both the controller and the base values
 * the other two methods use. Without a controller they do nothing.
 */
#include "combat/speed_burst_combo.h"

#include "hero/animation_controller.h"
#include "hero/player_interactions_manager.h"

using namespace engine;

namespace Game::Character {

ENGINE_TYPE(SpeedBurstCombo, ComboManager::BaseComboEffect)

void SpeedBurstCombo::Describe(TypeBuilder<SpeedBurstCombo>& t) {
    t.Field("SpeedPercentPerStack", &SpeedBurstCombo::SpeedPercentPerStack);
}

void SpeedBurstCombo::TakeOriginalValues() {
    animationController = PlayerInteractionsManager::animationController();
    const CharacterController::AnimationController* controller = animationController.Get();
    if (!controller) return;
    originalSpeedMults = controller->SpeedMults();
    originalAirSpeed = controller->AirSpeed();
    originalClimbeSpeed = controller->ClimbingForwardSpeed;
}

void SpeedBurstCombo::AddStackEffect() {
    CharacterController::AnimationController* controller = animationController.Get();
    if (!controller) return;
    // Works from the original value, so stacks add up instead of compounding: at 10 percent and 3
    // stacks, a speed of 5 becomes 5 + 10 * 5 * 3 / 100 = 6.5.
    const auto raised = [this](float v) { return v + SpeedPercentPerStack * v * static_cast<float>(currStacks) / 100; };
    controller->SetSpeedMults({raised(originalSpeedMults.first), raised(originalSpeedMults.second)});
    controller->SetAirSpeed(raised(originalAirSpeed));
    controller->ClimbingForwardSpeed = raised(originalClimbeSpeed);
}

void SpeedBurstCombo::ClearStacksEffects() {
    CharacterController::AnimationController* controller = animationController.Get();
    if (!controller) return;
    controller->SetSpeedMults(originalSpeedMults);
    controller->SetAirSpeed(originalAirSpeed);
    controller->ClimbingForwardSpeed = originalClimbeSpeed;
}

}  // namespace Game::Character
