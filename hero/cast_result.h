// What the aiming ray found.
#pragma once

#include "platform/engine.h"

namespace Game::Character::CharacterController {

class HitEntity;

enum class TargetType {
    Enemy = 0,
    Default = 1,
    UseObject = 2,
    None = 3,
};

class CastResult {
public:
    engine::GameObject* TargetObject = nullptr;
    engine::Vector3 HitPosition;
    // A new result starts at zero, which is Enemy and not None, so the kind means something only
    // once the code that casts the ray has set it.
    CharacterController::TargetType TargetType = static_cast<CharacterController::TargetType>(0);
    CharacterController::HitEntity* HitEntity = nullptr;
    engine::Vector3 HitVector;
    float RayLength = 0;
};

}  // namespace Game::Character::CharacterController
