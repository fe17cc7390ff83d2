// Builds one tile of the navigation mesh from the geometry that reaches into it.
#pragma once

#include "platform/src/navigation/nav_geometry.h"

#include <vector>

namespace engine {

// Detour tile data allocated with dtAlloc; empty (null) when the tile has no walkable surface.
struct NavTileData {
    unsigned char* data = nullptr;
    int size = 0;
};

NavTileData BuildNavTile(const NavGeometry& geometry, const NavTileGrid& grid, int tileX, int tileZ,
                         const std::vector<const CarveShape*>& carves);

}  // namespace engine
