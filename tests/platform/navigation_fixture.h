// Small worlds for the navigation tests: a ground with a wall that has a door, and two pads
// joined by water and by a long dry detour.
#pragma once

#include "engine_test_support.h"
#include "platform/navigation.h"

#include <vector>

namespace engine::testing {

// Ground 40 x 40 with its top at y = 0; a wall along x = 0 from z = -12 to 12 with a door at |z| < 1.5.
inline std::vector<NavMeshBuildSource> WalledGround() {
    return {
        NavMeshBuildSource::Box({0, -0.5f, 0}, {40, 1, 40}),
        NavMeshBuildSource::Box({0, 1.5f, -6.75f}, {0.5f, 3, 10.5f}),
        NavMeshBuildSource::Box({0, 1.5f, 6.75f}, {0.5f, 3, 10.5f}),
    };
}

// Two pads (|x| from 5 to 20, |z| < 5) joined by water at |x| < 5 and by a dry loop through z = 10..14.
inline std::vector<NavMeshBuildSource> PadsAndWater() {
    const int water = NavMesh::GetAreaFromName("Water");
    return {
        NavMeshBuildSource::Box({-12.5f, -0.5f, 0}, {15, 1, 10}),
        NavMeshBuildSource::Box({12.5f, -0.5f, 0}, {15, 1, 10}),
        NavMeshBuildSource::Box({0, -0.5f, 0}, {10, 1, 10}, Quaternion::identity, water),
        NavMeshBuildSource::Box({-18, -0.5f, 7.5f}, {4, 1, 5}),
        NavMeshBuildSource::Box({18, -0.5f, 7.5f}, {4, 1, 5}),
        NavMeshBuildSource::Box({0, -0.5f, 12}, {40, 1, 4}),
    };
}

class NavigationTest : public EngineTest {
protected:
    static float Length(const NavMeshPath& path) {
        float length = 0;
        for (std::size_t i = 1; i < path.corners().size(); ++i) length += Vector3::Distance(path.corners()[i - 1], path.corners()[i]);
        return length;
    }
    static float MaxAbsZ(const NavMeshPath& path) {
        float z = 0;
        for (const Vector3& c : path.corners()) z = std::max(z, std::abs(c.z));
        return z;
    }
};

}  // namespace engine::testing
