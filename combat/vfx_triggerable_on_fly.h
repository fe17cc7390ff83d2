// The visual of the default hero's flight: plays while the hero flies, and stops when the flight
// ends or the hero is switched off or on.
#pragma once

#include "combat/triggerable_vfx.h"

namespace Game::Character::CharacterController {
class AnimationController;
class Player;
}  // namespace Game::Character::CharacterController

class VFXTriggerableOnFly : public TriggerableVFX {
public:
    void Start() override;
    void OnDestroy() override;
    void SetTriggerEvent() override;
    void UnsetTriggerEvent() override;

    static void Describe(engine::TypeBuilder<VFXTriggerableOnFly>& t) {}

private:
    engine::Ref<Game::Character::CharacterController::AnimationController> flight;
    engine::Ref<Game::Character::CharacterController::Player> hero;
    engine::EventToken started = 0, stopped = 0, disabled = 0, enabled = 0;
};
