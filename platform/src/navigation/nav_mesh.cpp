/*
 * The static navigation interface, which hands its queries, builds and file operations to the
 * NavigationSystem of the current Runtime. What it does itself is small: it fills in build
 * sources, looks up area names, and checks area numbers and costs before they reach the system.
 * Sources are not checked when they are made; NavGeometry::FromSources does that during
 * conversion.
 */
#include "platform/navigation/nav_mesh.h"

#include "platform/src/navigation/navigation_system.h"

#include <array>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// The position in this list is the area number, so the order must agree with kNotWalkableArea,
// which is 1.
constexpr std::array<std::string_view, kNavAreaCount> kAreaNames = {"Walkable", "Not Walkable", "Jump", "Water"};

NavigationSystem& Navigation() { return Runtime::Current().System<NavigationSystem>(); }

void CheckArea(int area) {
    if (area < 0 || area >= kNavAreaCount) throw std::out_of_range("navigation area " + std::to_string(area) + " does not exist");
}

}  // namespace

// Resets the status along with the corners, so an emptied path cannot still claim to be complete.
void NavMeshPath::ClearCorners() {
    points.clear();
    pathStatus = NavMeshPathStatus::PathInvalid;
}

NavMeshBuildSource NavMeshBuildSource::Box(Vector3 center, Vector3 size, Quaternion rotation, int area) {
    NavMeshBuildSource source;
    source.shape = NavMeshBuildSourceShape::Box;
    source.position = center;
    source.size = size;
    source.rotation = rotation;
    source.area = area;
    return source;
}

// Takes both lists by value and moves them in, so a caller that passes temporaries avoids a copy.
// Position, size and rotation keep their defaults.
NavMeshBuildSource NavMeshBuildSource::Mesh(std::vector<Vector3> vertices, std::vector<int> indices, int area) {
    NavMeshBuildSource source;
    source.shape = NavMeshBuildSourceShape::Mesh;
    source.vertices = std::move(vertices);
    source.indices = std::move(indices);
    source.area = area;
    return source;
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path) {
    return Navigation().CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    return Navigation().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::Raycast(Vector3 sourcePosition, Vector3 targetPosition, NavMeshHit& hit, int areaMask) {
    return Navigation().Raycast(sourcePosition, targetPosition, hit, areaMask);
}

// The match is exact, including case and spaces. An unknown name gives -1, which SetAreaCost and
// GetAreaCost reject with an exception.
int NavMesh::GetAreaFromName(std::string_view name) {
    for (std::size_t i = 0; i < kAreaNames.size(); ++i) {
        if (kAreaNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void NavMesh::SetAreaCost(int areaIndex, float cost) {
    CheckArea(areaIndex);
    // The negated test also refuses NaN.
    if (!(cost >= 1.0f)) throw std::invalid_argument("navigation area cost below 1");
    Navigation().SetAreaCost(areaIndex, cost);
}

float NavMesh::GetAreaCost(int areaIndex) {
    CheckArea(areaIndex);
    return Navigation().AreaCost(areaIndex);
}

void NavMesh::Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings) {
    Navigation().Build(sources, settings);
}

void NavMesh::Save(const std::string& path) { Navigation().Save(path); }
void NavMesh::Load(const std::string& path) { Navigation().Load(path); }
void NavMesh::RemoveAllNavMeshData() { Navigation().Clear(); }
bool NavMesh::hasData() { return Navigation().hasMesh(); }

}  // namespace engine
