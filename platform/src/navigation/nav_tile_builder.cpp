/*
 * Runs the Recast pipeline for one grid tile and packs the result as Detour tile data. The tile's
 * triangles are voxelised with a border around them, filtered, cut by obstacle shapes, shrunk by
 * the agent radius, split into regions and traced into polygons. Each stage consumes the one
 * before, so their order matters. Failed steps throw std::runtime_error, and the owning pointers
 * release the intermediate objects on every way out.
 */
#include "platform/src/navigation/nav_tile_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

// Recast objects come from its own allocators and must go back through the matching free
// functions, so plain delete would be wrong.
struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

void Check(bool ok, const char* step) {
    if (!ok) throw std::runtime_error(std::string("navigation tile build failed: ") + step);
}

rcConfig TileConfig(const NavGeometry& geometry, const NavTileGrid& grid, int tileX, int tileZ) {
    const NavMeshBuildSettings& s = grid.settings;
    rcConfig cfg{};
    cfg.cs = s.voxelSize;
    cfg.ch = s.voxelSize * 0.5f;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // The border must be wider than the radius, so that erosion at the edge of the voxel field
    // does not eat into the tile itself. A radius of 3 gives a border of 6, and a tileSize of 64
    // gives a field 76 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    const float tile = grid.tileWorldSize();
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The bounds grow by the same border that was added to `width` above; the two must agree.
    cfg.bmin[0] = grid.origin[0] + static_cast<float>(tileX) * tile - border;
    cfg.bmin[1] = geometry.bmin[1];
    cfg.bmin[2] = grid.origin[2] + static_cast<float>(tileZ) * tile - border;
    cfg.bmax[0] = grid.origin[0] + static_cast<float>(tileX + 1) * tile + border;
    cfg.bmax[1] = geometry.bmax[1] + s.agentHeight;
    cfg.bmax[2] = grid.origin[2] + static_cast<float>(tileZ + 1) * tile + border;
    return cfg;
}

// Walkable faces keep their source's area; steeper ones only block.
void MarkTriangles(const NavGeometry& geometry, const std::vector<int>& tris, float slope,
                   std::vector<int>& indices, std::vector<unsigned char>& areas) {
    // A face is walkable when the upward part of its unit normal exceeds the cosine of the slope
    // limit: 45 degrees needs more than about 0.707.
    const float minNormalY = std::cos(slope / 180.0f * 3.14159265f);
    indices.clear();
    areas.clear();
    const float* v = geometry.vertices.data();
    for (int t : tris) {
        const int* tri = geometry.triangles.data() + 3 * t;
        const float* a = v + 3 * tri[0];
        const float* b = v + 3 * tri[1];
        const float* c = v + 3 * tri[2];
        const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area has a zero normal; testing the length first avoids the division
        // and leaves it unwalkable.
        const bool walkable = length > 0 && n[1] / length > minNormalY;
        // Steep triangles are kept as well, and `areas` gets one entry per triangle in step with
        // `indices`.
        indices.insert(indices.end(), tri, tri + 3);
        areas.push_back(walkable ? RecastAreaOf(geometry.areas[static_cast<std::size_t>(t)]) : RC_NULL_AREA);
    }
}

}  // namespace

NavTileData BuildNavTile(const NavGeometry& geometry, const NavTileGrid& grid, int tileX, int tileZ,
                         const std::vector<const CarveShape*>& carves) {
    // Tiles are stored row by row, so the tile position must lie within the grid; it is not
    // checked here.
    const std::vector<int>& tris = grid.triangles[static_cast<std::size_t>(tileZ * grid.width + tileX)];
    if (tris.empty()) return {};
    rcContext ctx(false);
    const rcConfig cfg = TileConfig(geometry, grid, tileX, tileZ);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    Check(solid && rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch), "heightfield");
    std::vector<int> indices;
    std::vector<unsigned char> areas;
    MarkTriangles(geometry, tris, cfg.walkableSlopeAngle, indices, areas);
    Check(rcRasterizeTriangles(&ctx, geometry.vertices.data(), static_cast<int>(geometry.vertices.size() / 3), indices.data(),
                               areas.data(), static_cast<int>(areas.size()), *solid, cfg.walkableClimb),
          "rasterise");
    // This filter has to run before the ledge filter, whose results it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    Check(compact && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact), "compact heightfield");
    // The solid field is not used again, so its memory is returned before the later stages
    // allocate theirs.
    solid.reset();
    // Blocked spans keep their own area through rasterising and filtering and become null only
    // here, before erosion, so the agent radius is kept clear of them too.
    for (int i = 0; i < compact->spanCount; ++i) {
        if (compact->areas[i] == kRecastBlockedArea) compact->areas[i] = RC_NULL_AREA;
    }
    // Carved cells are marked before erosion, so the erosion grows each hole by the agent radius;
    // a surface is carved when an agent standing on it would reach into the box.
    for (const CarveShape* carve : carves) {
        // The range starts one agent height below the box. For a box from 1 to 3 and an agent 2
        // tall, surfaces from -1 to 3 are removed.
        rcMarkConvexPolyArea(&ctx, carve->polygon.data(), static_cast<int>(carve->polygon.size() / 3),
                             carve->minY - grid.settings.agentHeight, carve->maxY,
                             RC_NULL_AREA, *compact);
    }
    // Regions grow from the distance field, which must describe the already eroded area.
    Check(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact), "erode");
    Check(rcBuildDistanceField(&ctx, *compact), "distance field");
    Check(rcBuildRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea), "regions");

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    Check(contours && rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours), "contours");
    // Carving or erosion may leave nothing to stand on; that is an empty tile, not an error.
    if (contours->nconts == 0) return {};
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> mesh(rcAllocPolyMesh());
    Check(mesh && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh), "polygons");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    Check(detail && rcBuildPolyMeshDetail(&ctx, *mesh, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail), "detail");
    if (mesh->npolys == 0) return {};

    for (int i = 0; i < mesh->npolys; ++i) {
        // Recast reserves area 0 for unwalkable, so areas are one higher up to this point. Recast
        // area 3 becomes area 2 with flag 1 << 2 = 4, the bit that an area mask selects in
        // queries.
        const int area = mesh->areas[i] - 1;
        mesh->areas[i] = static_cast<unsigned char>(area);
        mesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, not the voxel counts held in `cfg`.
    params.walkableHeight = grid.settings.agentHeight;
    params.walkableRadius = grid.settings.agentRadius;
    params.walkableClimb = grid.settings.agentClimb;
    params.tileX = tileX;
    params.tileY = tileZ;
    params.tileLayer = 0;
    // Taken from the polygon mesh, whose bounds no longer include the border that `cfg` still has.
    std::memcpy(params.bmin, mesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, mesh->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    NavTileData tile;
    // Detour copies the input into one new block, so the Recast objects can be freed on return
    // while the block passes to the caller.
    Check(dtCreateNavMeshData(&params, &tile.data, &tile.size), "tile data");
    return tile;
}

}  // namespace engine
