#include "camera/target_collision.h"

#include <algorithm>

using namespace engine;

float TargetCollision::CalculateTarget(Vector3 targetHead, Vector3 cameraTarget) {
    const float radius = config->GetFloat(Targetsphereradius);
    const Vector3 way = cameraTarget - targetHead;
    const float span = way.magnitude();
    // A look point at the head leaves no way to block.
    if (span <= Mathf::Epsilon) return 1.0f;
    const int n = Physics::RaycastNonAlloc(targetHead, way / span, currentHits, radius + span);
    std::sort(currentHits.begin(), currentHits.begin() + n, ViewCollision::RayHitComparer());
    for (int i = 0; i < n; ++i) {
        const RaycastHit& hit = currentHits[static_cast<std::size_t>(i)];
        // Sorted nearest first: the first solid hit decides.
        if (ViewCollision::GetCollisionClass(ViewCollision::HitCollider(hit), *config) ==
            ViewCollision::CollisionClass::Collision) return Mathf::Clamp01((hit.distance - radius) / span);
    }
    return 1.0f;
}
