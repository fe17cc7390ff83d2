// Measures what stands in front of a body with rays: the face, the top and the headroom above it.
#pragma once

#include "platform/math.h"
#include "platform/physics.h"

#include <cstdint>

namespace Game::Character::CharacterController {

enum class ObstacleType : std::int32_t { None = 0, ObstacleLow = 1, ObstacleMedium = 2, ObstacleHigh = 3 };

// All zero when nothing was found.
struct Obstacle {
    ObstacleType Type = ObstacleType::None;
    engine::Vector3 WallPoint;   // the point found on the top
    engine::Vector3 WallNormal;  // the normal of the face
    float Height = 0.0f;         // length of the downward ray from its start to the top
    float Distance = 0.0f;       // from the ray start to the face
};

class ObstacleHelper {
public:
    static constexpr float HeightObstacleLow = 1.0f;
    static constexpr float HeightObstacleMid = 1.5f;
    static constexpr float HeightObstacleHigh = 3.0f;
    static constexpr float HeightCharacter = 2.0f;

    static Obstacle FindObstacle(engine::Vector3 position, engine::Vector3 direction, float maxDistance, float maxHeight,
                                 int layerMask);
    static ObstacleType GetType(engine::Vector3 groundPoint, engine::Vector3 topPoint);
};

}  // namespace Game::Character::CharacterController
