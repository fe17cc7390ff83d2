// The navigation mesh of the running world and its queries.
#pragma once

#include "platform/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// Corners from the start to the end of a path; a partial path ends at the reachable point nearest the target.
class NavMeshPath {
public:
    // As many corners as an agent steers by.
    static constexpr int kMaxCorners = 64;

    // Room for that many is made with the path, so that finding a usual one allocates nothing.
    NavMeshPath() { points.reserve(kMaxCorners); }

    const std::vector<Vector3>& corners() const { return points; }
    NavMeshPathStatus status() const { return pathStatus; }
    void ClearCorners();

private:
    friend class NavigationSystem;
    std::vector<Vector3> points;
    NavMeshPathStatus pathStatus = NavMeshPathStatus::PathInvalid;
};

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0;
    // The area bit at `position`.
    int mask = 0;
    bool hit = false;
};

enum class NavMeshBuildSourceShape { Box, Mesh };

// One piece of geometry the mesh is built from, with the area its walkable faces get.
struct NavMeshBuildSource {
    NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Box;
    // Box: centre, rotation and full size.
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    Vector3 size = Vector3::one;
    // Mesh: world-space corners and three indices per triangle.
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    int area = 0;

    static NavMeshBuildSource Box(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity, int area = 0);
    static NavMeshBuildSource Mesh(std::vector<Vector3> vertices, std::vector<int> indices, int area = 0);
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    // Steepest walkable slope in degrees, and the highest step.
    float agentSlope = 45.0f;
    float agentClimb = 0.4f;
    // Horizontal cell size of the voxel build; cells are half as high.
    float voxelSize = 0.5f / 3.0f;
    // Tile edge in cells; carving rebuilds whole tiles.
    int tileSize = 64;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // True when a complete or partial path was found; both ends must lie near the mesh.
    static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path);
    // The nearest mesh point within `maxDistance`.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    // True when the straight walk from the source stops before the target (at the hit).
    static bool Raycast(Vector3 sourcePosition, Vector3 targetPosition, NavMeshHit& hit, int areaMask);

    // -1 for an unknown name.
    static int GetAreaFromName(std::string_view name);
    // The cost of crossing one unit of the area; at least 1.
    static void SetAreaCost(int areaIndex, float cost);
    static float GetAreaCost(int areaIndex);

    // Replaces the mesh; bad geometry throws std::invalid_argument and keeps the current one.
    static void Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings = {});
    // A baked mesh file; a malformed one throws ContentError naming the file and keeps the current mesh.
    static void Save(const std::string& path);
    static void Load(const std::string& path);
    static void RemoveAllNavMeshData();
    static bool hasData();
};

}  // namespace engine
