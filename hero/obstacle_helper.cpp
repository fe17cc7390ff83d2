#include "hero/obstacle_helper.h"

#include <array>
#include <span>

using namespace engine;

namespace Game::Character::CharacterController {

namespace {

// Room for everything one measuring ray passes through; sized once, so a check allocates nothing.
constexpr int kMaxHits = 16;
std::array<RaycastHit, kMaxHits> hits{};

// A face steeper than this (dot of its normal with up) can be vaulted.
constexpr float kFaceDot = 0.2f;
// The top is looked for this far behind the face.
constexpr float kTopDepth = 0.25f;
// The forward ray runs this high above the body's feet.
constexpr float kFaceRayHeight = 0.5f;

}  // namespace

Obstacle ObstacleHelper::FindObstacle(Vector3 position, Vector3 direction, float maxDistance, float maxHeight,
                                      int layerMask) {
    // Triggers are never solid: they are left out of every ray here.
    const int faces = Physics::RaycastNonAlloc(position + Vector3::up * kFaceRayHeight, direction, std::span(hits),
                                               maxDistance, layerMask, QueryTriggerInteraction::Ignore);
    const RaycastHit* face = nullptr;
    for (int i = 0; i < faces && !face; ++i) {
        const RaycastHit& hit = hits[static_cast<std::size_t>(i)];
        if (Vector3::Dot(hit.normal, Vector3::up) < kFaceDot) face = &hit;
    }
    if (!face) return {};
    const Vector3 facePoint = face->point;
    const Vector3 faceNormal = face->normal;
    const float faceDistance = face->distance;

    RaycastHit top;
    const Vector3 above = facePoint + direction * kTopDepth + Vector3::up * maxHeight;
    if (!Physics::Raycast(above, Vector3::down, top, maxHeight, Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
        return {};
    }
    return {GetType(position, top.point), top.point, faceNormal, top.distance, faceDistance};
}

ObstacleType ObstacleHelper::GetType(Vector3 groundPoint, Vector3 topPoint) {
    if (Physics::Raycast(topPoint, Vector3::up, HeightCharacter, Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
        return ObstacleType::None;
    }
    const float height = topPoint.y - groundPoint.y;
    if (height < HeightObstacleLow) return ObstacleType::ObstacleLow;
    if (height < HeightObstacleMid) return ObstacleType::ObstacleMedium;
    if (height < HeightObstacleHigh) return ObstacleType::ObstacleHigh;
    return ObstacleType::None;
}

}  // namespace Game::Character::CharacterController
