/*
 * Turns build sources into one flat triangle list, sorts those triangles into tiles, and reduces
 * carved boxes to footprints. FromSources appends each box or mesh and then calls Validate, which
 * also computes the bounds. NavTileGrid::Make needs those bounds for its origin and size, so
 * geometry must be validated before it gets there. Bad input is reported with
 * std::invalid_argument. CarveShape::FromCorners works on its own, from eight corners to a convex
 * outline and a height range.
 */
#include "platform/src/navigation/nav_geometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Three floats per vertex, which is why vertex counts are vertices.size() / 3.
void AddVertex(NavGeometry& g, Vector3 v) {
    g.vertices.push_back(v.x);
    g.vertices.push_back(v.y);
    g.vertices.push_back(v.z);
}

// Twelve triangles, each clockwise seen from outside the box.
void AddBox(NavGeometry& g, const NavMeshBuildSource& box) {
    if (box.size.x < 0 || box.size.y < 0 || box.size.z < 0) throw std::invalid_argument("navigation box with a negative size");
    // Taken before the corners are added, so base is the index of this box's corner 0 in the
    // shared list.
    const int base = static_cast<int>(g.vertices.size() / 3);
    const Vector3 half = box.size * 0.5f;
    // Each bit of i picks a side: corner 5 is binary 101, so +x, -y, +z. The face table depends on
    // this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        AddVertex(g, box.position + box.rotation * local);
    }
    // Corner bits: 1 = +x, 2 = +y, 4 = +z.
    static constexpr int faces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // top
        {0, 1, 5}, {0, 5, 4},  // bottom
        {0, 2, 3}, {0, 3, 1},  // -z
        {4, 5, 7}, {4, 7, 6},  // +z
        {0, 4, 6}, {0, 6, 2},  // -x
        {1, 3, 7}, {1, 7, 5},  // +x
    };
    const auto area = static_cast<unsigned char>(box.area);
    for (const auto& f : faces) {
        for (int corner : f) g.triangles.push_back(base + corner);
        g.areas.push_back(area);
    }
}

void AddMesh(NavGeometry& g, const NavMeshBuildSource& mesh) {
    if (mesh.indices.size() % 3 != 0) throw std::invalid_argument("navigation mesh indices are not whole triangles");
    const int base = static_cast<int>(g.vertices.size() / 3);
    const int count = static_cast<int>(mesh.vertices.size());
    // Mesh vertices go in as given; the source's position, rotation and size are not applied to
    // them.
    for (Vector3 v : mesh.vertices) AddVertex(g, v);
    for (int index : mesh.indices) {
        // Checked against this mesh's own count before base is added, since a bad index could
        // otherwise land on a vertex of another source.
        if (index < 0 || index >= count) {
            throw std::invalid_argument("navigation mesh index " + std::to_string(index) + " outside its " +
                                        std::to_string(count) + " vertices");
        }
        g.triangles.push_back(base + index);
    }
    g.areas.insert(g.areas.end(), mesh.indices.size() / 3, static_cast<unsigned char>(mesh.area));
}

// Twice the signed area of the triangle o, a, b in the xz plane: positive when the path turns from
// +x towards +z, zero when the points are in line.
float Cross2(const Vector3& o, const Vector3& a, const Vector3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

}  // namespace

NavGeometry NavGeometry::FromSources(const std::vector<NavMeshBuildSource>& sources) {
    NavGeometry g;
    for (const NavMeshBuildSource& source : sources) {
        // Must come before the area is narrowed to unsigned char, where 256 would turn into 0.
        if (source.area < 0 || source.area >= kNavAreaCount) {
            throw std::invalid_argument("navigation area " + std::to_string(source.area) + " is not one of the " +
                                        std::to_string(kNavAreaCount) + " areas");
        }
        if (source.shape == NavMeshBuildSourceShape::Box) {
            AddBox(g, source);
        } else {
            AddMesh(g, source);
        }
    }
    g.Validate();
    return g;
}

void NavGeometry::Validate() {
    const int vertexCount = static_cast<int>(vertices.size() / 3);
    // The array sizes are checked first because the index and bounds loops rely on whole triples.
    if (vertices.size() % 3 != 0 || triangles.size() != areas.size() * 3) throw std::invalid_argument("navigation geometry is not whole triangles");
    if (areas.empty()) throw std::invalid_argument("navigation geometry has no triangles");
    for (int index : triangles) {
        if (index < 0 || index >= vertexCount) throw std::invalid_argument("navigation triangle index outside the vertices");
    }
    for (unsigned char area : areas) {
        if (area >= kNavAreaCount) throw std::invalid_argument("navigation triangle with an unknown area");
    }
    // A NaN would make the min and max comparisons below meaningless, and an infinity would give
    // the grid no usable size.
    for (float value : vertices) {
        if (!std::isfinite(value)) throw std::invalid_argument("navigation vertex that is not a finite number");
    }
    for (int axis = 0; axis < 3; ++axis) {
        // At least one vertex exists here: there is a triangle, and its indices have passed the
        // range check.
        bmin[axis] = bmax[axis] = vertices[static_cast<std::size_t>(axis)];
    }
    for (std::size_t i = 0; i < vertices.size(); i += 3) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            bmin[axis] = std::min(bmin[axis], vertices[i + axis]);
            bmax[axis] = std::max(bmax[axis], vertices[i + axis]);
        }
    }
}

float NavTileGrid::borderWorldSize() const {
    // The agent radius is rounded up to whole voxels and three more are added. A radius of 0.5
    // with voxels of 0.2 gives 3 + 3 = 6 voxels, or 1.2 units.
    const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / settings.voxelSize));
    return static_cast<float>(walkableRadius + 3) * settings.voxelSize;
}

NavTileGrid NavTileGrid::Make(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    // Sizes are counted in voxels as ints while building: no size may run past this many.
    constexpr float kMaxVoxels = 4096;
    const float most = settings.voxelSize * kMaxVoxels;
    // Conditions are written as !(in range) so that a NaN setting, which fails every comparison,
    // is rejected too.
    if (!(settings.voxelSize > 0 && most < 1e30f) || settings.tileSize < 8 || settings.tileSize > kMaxVoxels ||
        !(settings.agentRadius >= 0 && settings.agentRadius <= most) || !(settings.agentHeight > 0 && settings.agentHeight <= most) ||
        !(settings.agentClimb >= 0 && settings.agentClimb <= most) || !(settings.agentSlope >= 0 && settings.agentSlope < 90)) {
        throw std::invalid_argument("navigation build settings out of range");
    }
    NavTileGrid grid;
    grid.settings = settings;
    for (int axis = 0; axis < 3; ++axis) grid.origin[axis] = geometry.bmin[axis];
    const float tile = grid.tileWorldSize();
    // In double, so that no count is cast to int before it is known to fit.
    const double width = std::max(1.0, std::ceil((double(geometry.bmax[0]) - geometry.bmin[0]) / tile));
    const double height = std::max(1.0, std::ceil((double(geometry.bmax[2]) - geometry.bmin[2]) / tile));
    if (!(width * height <= (1 << 14))) {
        throw std::invalid_argument("navigation mesh needs more than 16384 tiles; use larger tiles or voxels");
    }
    grid.width = static_cast<int>(width);
    grid.height = static_cast<int>(height);
    grid.triangles.resize(static_cast<std::size_t>(grid.tileCount()));
    const float* v = geometry.vertices.data();
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        // Sorting goes by the triangle's bounding rectangle, so a tile may list a triangle that
        // only comes near it. One triangle can be listed in several tiles.
        float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* p = v + 3 * geometry.triangles[static_cast<std::size_t>(3 * t + k)];
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minZ = std::min(minZ, p[2]);
            maxZ = std::max(maxZ, p[2]);
        }
        const auto [x0, z0, x1, z1] = grid.TilesTouching(minX, minZ, maxX, maxZ);
        for (int z = z0; z <= z1; ++z) {
            // Tiles are stored row by row along x, so tile (x, z) is at z * width + x.
            for (int x = x0; x <= x1; ++x) grid.triangles[static_cast<std::size_t>(z * grid.width + x)].push_back(t);
        }
    }
    return grid;
}

std::array<int, 4> NavTileGrid::TilesTouching(float minX, float minZ, float maxX, float maxZ) const {
    const float tile = tileWorldSize();
    const float border = borderWorldSize();
    // The clamp sends positions outside the grid to its edge tiles. With origin 0, tiles of 10 and
    // a border of 1.2, a span from 9 to 9.5 widens to 7.8 to 10.7 and touches tiles 0 and 1.
    auto cell = [&](float value, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((value - origin) / tile)), 0, count - 1);
    };
    return {cell(minX - border, origin[0], width), cell(minZ - border, origin[2], height),
            cell(maxX + border, origin[0], width), cell(maxZ + border, origin[2], height)};
}

CarveShape CarveShape::FromCorners(const std::array<Vector3, 8>& corners) {
    // Convex hull of the corners seen from above (monotone chain).
    std::array<Vector3, 8> points = corners;
    // Ordering by x, then z, is what lets each pass below build one side of the hull.
    std::sort(points.begin(), points.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    std::array<Vector3, 16> hull{};
    int n = 0;
    // The first side runs from the lowest x to the highest. Dropping turns of zero also removes
    // points in line and repeats, such as the top and bottom corners of an upright box.
    for (int i = 0; i < 8; ++i) {
        while (n >= 2 && Cross2(hull[static_cast<std::size_t>(n - 2)], hull[static_cast<std::size_t>(n - 1)], points[static_cast<std::size_t>(i)]) <= 0) --n;
        hull[static_cast<std::size_t>(n++)] = points[static_cast<std::size_t>(i)];
    }
    // The way back starts at 6 because point 7 already ends the first side; lower keeps that side
    // from being popped.
    for (int i = 6, lower = n + 1; i >= 0; --i) {
        while (n >= lower && Cross2(hull[static_cast<std::size_t>(n - 2)], hull[static_cast<std::size_t>(n - 1)], points[static_cast<std::size_t>(i)]) <= 0) --n;
        hull[static_cast<std::size_t>(n++)] = points[static_cast<std::size_t>(i)];
    }
    --n;  // the last point repeats the first

    CarveShape shape;
    shape.minY = shape.maxY = corners[0].y;
    for (const Vector3& c : corners) {
        shape.minY = std::min(shape.minY, c.y);
        shape.maxY = std::max(shape.maxY, c.y);
    }
    shape.bmin[0] = shape.bmax[0] = hull[0].x;
    shape.bmin[1] = shape.bmax[1] = hull[0].z;
    for (int i = 0; i < n; ++i) {
        const Vector3& p = hull[static_cast<std::size_t>(i)];
        // Corners all lie at the bottom height; the blocked range is given by minY and maxY.
        shape.polygon.insert(shape.polygon.end(), {p.x, shape.minY, p.z});
        shape.bmin[0] = std::min(shape.bmin[0], p.x);
        shape.bmax[0] = std::max(shape.bmax[0], p.x);
        shape.bmin[1] = std::min(shape.bmin[1], p.z);
        shape.bmax[1] = std::max(shape.bmax[1], p.z);
    }
    return shape;
}

}  // namespace engine
