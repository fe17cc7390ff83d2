/*
 * Holds a box that cuts a hole in the navigation mesh, and tells the navigation system when the
 * box comes, goes or changes. Setters store the value first and then notify, since the system
 * reads the new state back during the call.
 */
#include "platform/navigation/nav_mesh_obstacle.h"

#include "platform/engine/transform.h"
#include "platform/src/navigation/navigation_system.h"

#include <algorithm>

namespace engine {

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& t) {
    t.Property("size", &NavMeshObstacle::size, &NavMeshObstacle::SetSize);
    t.Property("center", &NavMeshObstacle::center, &NavMeshObstacle::SetCenter);
    t.Property("carving", &NavMeshObstacle::carving, &NavMeshObstacle::SetCarving);
    t.Property("carveOnlyStationary", &NavMeshObstacle::carveOnlyStationary, &NavMeshObstacle::SetCarveOnlyStationary);
}
ENGINE_TYPE(NavMeshObstacle, Behaviour)

void NavMeshObstacle::OnEnable() { Runtime::Current().System<NavigationSystem>().AddObstacle(*this); }

void NavMeshObstacle::OnDisable() {
    // Unlike enabling, disabling accepts that the navigation system may already be gone.
    if (auto* navigation = Runtime::Current().FindSystem<NavigationSystem>()) navigation->RemoveObstacle(*this);
}

void NavMeshObstacle::SetSize(Vector3 value) {
    // Negative sides become zero.
    boxSize = Vector3::Max(value, Vector3::zero);
    Changed();
}

void NavMeshObstacle::SetCenter(Vector3 value) {
    boxCenter = value;
    Changed();
}

void NavMeshObstacle::SetCarving(bool value) {
    carves = value;
    Changed();
}

void NavMeshObstacle::SetCarveOnlyStationary(bool value) {
    onlyStationary = value;
    Changed();
}

void NavMeshObstacle::Changed() {
    // A disabled obstacle is not registered, so its changes wait for OnEnable.
    if (!isActiveAndEnabled()) return;
    if (auto* navigation = Runtime::Current().FindSystem<NavigationSystem>()) navigation->ObstacleChanged(*this);
}

std::array<Vector3, 8> NavMeshObstacle::WorldCorners() const {
    std::array<Vector3, 8> corners;
    const Vector3 half = boxSize * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Each bit of `i` picks a side: 5 is binary 101, giving +x, -y, +z. Keep this order fixed,
        // because corners are compared by index to detect movement.
        const Vector3 local(boxCenter.x + ((i & 1) ? half.x : -half.x), boxCenter.y + ((i & 2) ? half.y : -half.y),
                            boxCenter.z + ((i & 4) ? half.z : -half.z));
        corners[static_cast<std::size_t>(i)] = transform()->TransformPoint(local);
    }
    return corners;
}

}  // namespace engine
