// The baked navigation mesh file: build settings, the source triangles (kept so carving can
// rebuild tiles) and the Detour tiles, little-endian as this machine writes them.
#pragma once

#include "platform/src/navigation/nav_geometry.h"
#include "platform/src/navigation/nav_tile_builder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class dtNavMesh;

namespace engine {

struct NavMeshFileTile {
    int x = 0;
    int z = 0;
    std::string bytes;
};

struct NavMeshFile {
    NavMeshBuildSettings settings;
    NavGeometry geometry;
    std::vector<NavMeshFileTile> tiles;
};

std::vector<std::uint8_t> WriteNavMeshFile(const NavMeshBuildSettings& settings, const NavGeometry& geometry, const dtNavMesh& mesh);
// Throws ContentError naming `source` and what is wrong.
NavMeshFile ReadNavMeshFile(std::string_view bytes, const std::string& source);

}  // namespace engine
