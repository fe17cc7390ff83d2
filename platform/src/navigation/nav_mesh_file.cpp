/*
 * Turns a built navigation mesh into one flat block of bytes and back. Writing puts the settings,
 * source geometry and occupied tiles one after another through a byte appender; reading takes the
 * same fields in the same order through a cursor that checks the remaining length. No field
 * carries a tag, so the two functions must change together, along with the version number. Each
 * tile read back is checked against Detour's memory layout before it is returned, and failures
 * found here are thrown as ContentError with a byte position.
 */
#include "platform/src/navigation/nav_mesh_file.h"

#include "platform/reflect.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

constexpr char kMagic[4] = {'N', 'A', 'V', 'M'};
constexpr std::uint32_t kVersion = 1;

// Appends the raw memory of each value to `out` in call order, with nothing between values.
class Writer {
public:
    template <class T>
    void Put(const T& value) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        out.insert(out.end(), p, p + sizeof(T));
    }
    template <class T>
    void PutArray(const std::vector<T>& values) {
        // The count is in elements, not bytes: three floats become a four-byte 3 followed by
        // twelve bytes of data.
        Put(static_cast<std::uint32_t>(values.size()));
        const auto* p = reinterpret_cast<const std::uint8_t*>(values.data());
        out.insert(out.end(), p, p + values.size() * sizeof(T));
    }
    void PutBytes(const unsigned char* data, int size) {
        Put(static_cast<std::uint32_t>(size));
        out.insert(out.end(), data, data + size);
    }
    std::vector<std::uint8_t> out;
};

// A cursor over bytes owned by the caller. `offset` never passes the end, which keeps
// `bytes.size() - offset` from wrapping in the length checks. `source` is held by reference and
// must outlive the reader.
class Reader {
public:
    Reader(std::string_view bytes, const std::string& source) : bytes(bytes), source(source) {}

    template <class T>
    T Get(const char* what) {
        T value;
        Take(&value, sizeof(T), what);
        return value;
    }
    template <class T>
    std::vector<T> GetArray(const char* what) {
        const std::uint32_t count = Get<std::uint32_t>(what);
        // Dividing what is left, rather than multiplying the count, cannot overflow, and the check
        // comes before the vector is allocated. With 10 bytes left and four-byte items, 10 / 4
        // allows two, so a count of 3 fails here instead of asking for memory.
        if (count > (bytes.size() - offset) / sizeof(T)) Fail(std::string(what) + " runs past the end of the file");
        std::vector<T> values(count);
        Take(values.data(), count * sizeof(T), what);
        return values;
    }
    std::string GetBytes(const char* what) {
        const std::uint32_t size = Get<std::uint32_t>(what);
        if (size > bytes.size() - offset) Fail(std::string(what) + " runs past the end of the file");
        std::string value(bytes.substr(offset, size));
        offset += size;
        return value;
    }
    bool atEnd() const { return offset == bytes.size(); }
    std::size_t at() const { return offset; }
    [[noreturn]] void Fail(const std::string& what) const { FailAt(offset, what); }
    // Takes an explicit position so that a problem found after a block was consumed can still be
    // reported at the block's start.
    [[noreturn]] void FailAt(std::size_t byte, const std::string& what) const {
        throw ContentError(source + ": byte " + std::to_string(byte) + ": " + what);
    }

private:
    void Take(void* out, std::size_t size, const char* what) {
        if (size > bytes.size() - offset) Fail(std::string(what) + " runs past the end of the file");
        if (size == 0) return;  // an empty array has no storage to copy into
        std::memcpy(out, bytes.data() + offset, size);
        offset += size;
    }

    std::string_view bytes;
    const std::string& source;
    std::size_t offset = 0;
};

// Where Detour's addTile finds each part of a tile: every part starts on four bytes.
struct TileLayout {
    std::size_t verts = 0, polys = 0, links = 0, detailMeshes = 0, detailVerts = 0, detailTris = 0, bvTree = 0, offMeshCons = 0, size = 0;

    // False when a count is negative.
    bool For(const dtMeshHeader& h) {
        // Negative counts must be refused before the cast to std::size_t below, which would turn
        // them into huge sizes.
        if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
            h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0) {
            return false;
        }
        std::size_t at = 0;
        auto part = [&at](std::size_t& start, std::size_t itemSize, int count) {
            start = at;
            // Adding 3 and clearing the low two bits rounds up to a multiple of four: a part
            // ending at 10 makes the next one start at 12.
            at += (itemSize * static_cast<std::size_t>(count) + 3) & ~std::size_t(3);
        };
        // The header's own start is 0 and is not kept; the part is laid out only to push the later
        // ones behind it.
        std::size_t header = 0;
        part(header, sizeof(dtMeshHeader), 1);
        part(verts, sizeof(float) * 3, h.vertCount);
        part(polys, sizeof(dtPoly), h.polyCount);
        part(links, sizeof(dtLink), h.maxLinkCount);
        part(detailMeshes, sizeof(dtPolyDetail), h.detailMeshCount);
        part(detailVerts, sizeof(float) * 3, h.detailVertCount);
        part(detailTris, 4, h.detailTriCount);
        part(bvTree, sizeof(dtBVNode), h.bvNodeCount);
        part(offMeshCons, sizeof(dtOffMeshConnection), h.offMeshConCount);
        // The end of the last part is the exact size a tile with these counts must have.
        size = at;
        return true;
    }
};

template <class T>
T Item(const std::string& bytes, std::size_t start, std::size_t index) {
    // Copied out rather than cast in place, because a string's bytes need not be aligned for T.
    // There is no bounds check: callers rely on the layout having matched the size of the tile.
    T item;
    std::memcpy(&item, bytes.data() + start + index * sizeof(T), sizeof(T));
    return item;
}

bool AllFinite(const std::string& bytes, std::size_t start, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(Item<float>(bytes, start, i))) return false;
    }
    return true;
}

// What is wrong with a tile, or empty. Detour trusts every index in a tile; this checks each one
// it follows, so a damaged tile never reaches it. Off-mesh links are never baked.
std::string TileProblem(const std::string& bytes, int x, int z) {
    // The caller must have made sure that at least a whole header is present.
    dtMeshHeader h;
    std::memcpy(&h, bytes.data(), sizeof(h));
    TileLayout at;
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "is not a Detour tile";
    if (h.x != x || h.y != z || h.layer != 0) return "says it lies elsewhere";
    // The exact size match is what makes every later read in range, as long as its index stays
    // below the matching header count.
    if (!at.For(h) || at.size != bytes.size()) return "has counts that do not match its size";
    // One detail mesh per polygon lets the loop below use the polygon index for both arrays.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount ||
        h.bvNodeCount > 2 * h.polyCount || h.vertCount > 0xffff || h.polyCount > 0xffff) {
        return "has counts that do not fit together";
    }
    const float numbers[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1], h.bmin[2],
                             h.bmax[0], h.bmax[1], h.bmax[2], h.bvQuantFactor};
    for (float n : numbers) {
        if (!std::isfinite(n)) return "has a bound that is not a finite number";
    }
    if (!AllFinite(bytes, at.verts, 3 * static_cast<std::size_t>(h.vertCount)) ||
        !AllFinite(bytes, at.detailVerts, 3 * static_cast<std::size_t>(h.detailVertCount))) {
        return "has a vertex that is not a finite number";
    }
    for (int i = 0; i < h.polyCount; ++i) {
        const auto poly = Item<dtPoly>(bytes, at.polys, static_cast<std::size_t>(i));
        const std::string which = "polygon " + std::to_string(i);
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return which + " has a bad corner count";
        if (poly.getType() != DT_POLYTYPE_GROUND || poly.getArea() >= kNavAreaCount) return which + " has a bad area";
        // Only the first `vertCount` entries of the corner and neighbour arrays are in use, so the
        // rest are not examined.
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return which + " uses a vertex outside the tile";
            const unsigned short nei = poly.neis[j];
            const bool outward = (nei & DT_EXT_LINK) != 0;
            // An inner neighbour is stored as polygon index plus one, with 0 for none, so in a
            // tile of 5 polygons the value 5 is valid and names polygon 4. With DT_EXT_LINK set,
            // the remaining bits are a side of the tile from 0 to 7.
            if (outward ? (nei & ~DT_EXT_LINK) > 7 : nei > h.polyCount) return which + " has a bad neighbour";
        }
        const auto detail = Item<dtPolyDetail>(bytes, at.detailMeshes, static_cast<std::size_t>(i));
        // The sums are widened first, since a large 32-bit base plus a count could wrap round to a
        // small number and pass.
        if (std::size_t(detail.vertBase) + detail.vertCount > static_cast<std::size_t>(h.detailVertCount) ||
            std::size_t(detail.triBase) + detail.triCount > static_cast<std::size_t>(h.detailTriCount)) {
            return which + " has detail outside the tile";
        }
        for (unsigned t = detail.triBase; t < detail.triBase + detail.triCount; ++t) {
            for (std::size_t k = 0; k < 3; ++k) {
                // Corner numbers run through the polygon's own corners first and then its detail
                // vertices: 4 corners and 2 detail vertices allow 0 to 5. Triangles are four bytes
                // apart, and the fourth byte holds edge flags, not a corner.
                if (Item<unsigned char>(bytes, at.detailTris, 4 * std::size_t(t) + k) >= poly.vertCount + detail.vertCount) {
                    return which + " has a detail triangle with a bad corner";
                }
            }
        }
    }
    // A skip may land just past the last node but no further. With 7 nodes, node 3 may hold -4,
    // since 3 + 4 = 7, while -5 is below 3 - 7 and is refused.
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto node = Item<dtBVNode>(bytes, at.bvTree, static_cast<std::size_t>(i));
        // A leaf names its polygon; any other node the count of nodes to skip.
        if (node.i >= 0 ? node.i >= h.polyCount : node.i < i - h.bvNodeCount) return "bounds node " + std::to_string(i) + " is bad";
    }
    return {};
}

}  // namespace

std::vector<std::uint8_t> WriteNavMeshFile(const NavMeshBuildSettings& settings, const NavGeometry& geometry, const dtNavMesh& mesh) {
    Writer w;
    w.Put(kMagic);
    w.Put(kVersion);
    w.Put(settings.agentRadius);
    w.Put(settings.agentHeight);
    w.Put(settings.agentSlope);
    w.Put(settings.agentClimb);
    w.Put(settings.voxelSize);
    w.Put(static_cast<std::int32_t>(settings.tileSize));
    w.PutArray(geometry.vertices);
    w.PutArray(geometry.triangles);
    w.PutArray(geometry.areas);
    // The count goes before the tiles, so the slots are walked twice. Both loops must apply the
    // same test for an occupied slot, or the count would not match what follows.
    std::uint32_t count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header && tile->dataSize > 0) ++count;
    }
    w.Put(count);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header || tile->dataSize <= 0) continue;
        // The position is also inside the tile's header; the reader compares the two.
        w.Put(static_cast<std::int32_t>(tile->header->x));
        w.Put(static_cast<std::int32_t>(tile->header->y));
        w.PutBytes(tile->data, tile->dataSize);
    }
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // buffer would be copied.
    return std::move(w.out);
}

NavMeshFile ReadNavMeshFile(std::string_view bytes, const std::string& source) {
    Reader r(bytes, source);
    char magic[4];
    // Read one char at a time because Get returns by value and an array cannot be returned.
    for (char& c : magic) c = r.Get<char>("file kind");
    if (std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) r.Fail("not a navigation mesh file");
    if (r.Get<std::uint32_t>("version") != kVersion) r.Fail("unknown navigation mesh file version");

    NavMeshFile file;
    file.settings.agentRadius = r.Get<float>("agent radius");
    file.settings.agentHeight = r.Get<float>("agent height");
    file.settings.agentSlope = r.Get<float>("agent slope");
    file.settings.agentClimb = r.Get<float>("agent climb");
    file.settings.voxelSize = r.Get<float>("voxel size");
    file.settings.tileSize = r.Get<std::int32_t>("tile size");
    file.geometry.vertices = r.GetArray<float>("vertices");
    file.geometry.triangles = r.GetArray<int>("triangles");
    file.geometry.areas = r.GetArray<unsigned char>("areas");
    // Validation errors are rethrown as ContentError, so callers get the source name and position
    // for bad geometry too.
    try {
        file.geometry.Validate();
    } catch (const std::invalid_argument& e) {
        r.Fail(e.what());
    }

    const std::uint32_t count = r.Get<std::uint32_t>("tile count");
    // No storage is reserved from the count: one that is too large simply runs out of bytes in the
    // next Get and fails there.
    for (std::uint32_t i = 0; i < count; ++i) {
        NavMeshFileTile tile;
        tile.x = r.Get<std::int32_t>("tile x");
        tile.z = r.Get<std::int32_t>("tile z");
        // Remembered before the length prefix is read, so a damaged tile is reported where its
        // block begins.
        const std::size_t start = r.at();
        tile.bytes = r.GetBytes("tile data");
        // Must come before TileProblem, which copies a full header without checking.
        if (tile.bytes.size() < sizeof(dtMeshHeader)) r.Fail("tile " + std::to_string(i) + " is too short");
        if (const std::string problem = TileProblem(tile.bytes, tile.x, tile.z); !problem.empty()) {
            r.FailAt(start, "tile " + std::to_string(i) + " (" + std::to_string(tile.x) + ", " + std::to_string(tile.z) + ") " + problem);
        }
        file.tiles.push_back(std::move(tile));
    }
    if (!r.atEnd()) r.Fail("unexpected bytes after the last tile");
    return file;
}

}  // namespace engine
