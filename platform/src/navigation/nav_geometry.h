// The triangles a navigation mesh is built from, and the tile grid over them.
#pragma once

#include "platform/navigation/nav_mesh.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

inline constexpr int kNavAreaCount = 4;
inline constexpr int kNotWalkableArea = 1;

// Recast keeps 0 for "no area", so engine area i is i + 1 while building. "Not Walkable" takes the
// highest id, so it wins where it overlaps walkable faces, and is cleared before the mesh is made.
inline constexpr unsigned char kRecastBlockedArea = 63;
inline unsigned char RecastAreaOf(int area) {
    return area == kNotWalkableArea ? kRecastBlockedArea : static_cast<unsigned char>(area + 1);
}

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle
    std::vector<unsigned char> areas;  // engine area per triangle
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};

    int triangleCount() const { return static_cast<int>(areas.size()); }
    // Throws std::invalid_argument for bad sources.
    static NavGeometry FromSources(const std::vector<NavMeshBuildSource>& sources);
    // Checks indices and areas and computes the bounds; throws std::invalid_argument.
    void Validate();
};

// The tile grid and, per tile, the triangles that reach into it (with the tile's border).
struct NavTileGrid {
    NavMeshBuildSettings settings;
    float origin[3] = {0, 0, 0};
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> triangles;

    float tileWorldSize() const { return static_cast<float>(settings.tileSize) * settings.voxelSize; }
    float borderWorldSize() const;
    int tileCount() const { return width * height; }
    static NavTileGrid Make(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
    // Tiles whose bordered bounds meet the rectangle [minX, maxX] x [minZ, maxZ], as x0, z0, x1, z1 (inclusive).
    std::array<int, 4> TilesTouching(float minX, float minZ, float maxX, float maxZ) const;
};

// A carved footprint: a convex polygon in the horizontal plane and the heights it blocks.
struct CarveShape {
    std::vector<float> polygon;  // x, y, z per corner of the convex hull
    float minY = 0;  // the box's bottom
    float maxY = 0;
    float bmin[2] = {0, 0};  // x, z
    float bmax[2] = {0, 0};

    static CarveShape FromCorners(const std::array<Vector3, 8>& corners);
};

}  // namespace engine
