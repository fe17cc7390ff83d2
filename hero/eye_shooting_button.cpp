/*
 * Turns press and release of the button into StartFireLaser and EndFireLaser on the current hero's
 * EyeShooting, with held marking a press whose release is still to come.
 */
#include "hero/eye_shooting_button.h"

#include "hero/eye_shooting.h"
#include "hero/player.h"
#include "hero/player_manager.h"

using namespace engine;
using Game::Character::CharacterController::PlayerManager;

// The known beam is kept while its hero is active; otherwise the current hero is asked, and one
// without an EyeShooting makes the press do nothing.
void EyeShootingButton::OnEyeShootingStart() {
    if (!controller || !controller->gameObject()->activeInHierarchy()) {
        PlayerManager* heroes = PlayerManager::Instance();
        controller = heroes && heroes->Player ? heroes->Player->GetComponent<EyeShooting>() : nullptr;
    }
    if (controller) controller->StartFireLaser();
}

void EyeShootingButton::OnEyeShootingEnd() {
    if (controller) controller->EndFireLaser();
}

void EyeShootingButton::OnPointerDown(PointerEventData&) {
    held = true;
    OnEyeShootingStart();
}

void EyeShootingButton::OnPointerUp(PointerEventData&) {
    held = false;
    OnEyeShootingEnd();
}

// Without a press of its own the button leaves the beam alone.
void EyeShootingButton::OnDisable() {
    if (!held) return;
    held = false;
    OnEyeShootingEnd();
}

void EyeShootingButton::Describe(TypeBuilder<EyeShootingButton>& t) {
    t.Field("controller", &EyeShootingButton::controller);
    t.Method("OnEyeShootingStart", &EyeShootingButton::OnEyeShootingStart);
    t.Method("OnEyeShootingEnd", &EyeShootingButton::OnEyeShootingEnd);
}

ENGINE_TYPE(EyeShootingButton, Behaviour)
