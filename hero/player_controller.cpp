#include "hero/player_controller.h"

using namespace engine;

ENGINE_TYPE(PlayerController, Behaviour)

void PlayerController::Describe(TypeBuilder<PlayerController>& t) { t.Field("characterTYpe", &PlayerController::characterTYpe); }

PlayerController* PlayerController::instance() { return current.Get(); }

void PlayerController::OnEnable() { current = this; }

void PlayerController::SlamSkill() {}
