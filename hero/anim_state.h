// The locomotion state of a humanoid body, kept by its AnimationController.
#pragma once

#include <cstdint>

namespace Game::Character::CharacterController {

enum class AnimState : std::int32_t {
    Move = 0,
    MoveAim = 1,
    Crouch = 2,
    Death = 3,
    Obstacle = 4,  // vaulting an obstacle
    Jump = 5,
    WallClimb = 6,
    GetInOutVehicle = 7,
    Fly = 8,
    FlyAim = 9,
};

}  // namespace Game::Character::CharacterController
