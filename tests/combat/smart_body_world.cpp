#include "smart_body_world.h"

ENGINE_TYPE(smart_body_test::StandInSmartController, Game::Enemy::SmartHumanoidController)
