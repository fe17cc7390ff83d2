#include "hero/obstacle_helper.h"

using namespace engine;

namespace Game::Character::CharacterController {

Obstacle ObstacleHelper::FindObstacle(Vector3 position, Vector3 direction, float maxDistance, float maxHeight,
                                      int layerMask) {
    return {};
}

ObstacleType ObstacleHelper::GetType(Vector3 groundPoint, Vector3 topPoint) { return ObstacleType::None; }

}  // namespace Game::Character::CharacterController
