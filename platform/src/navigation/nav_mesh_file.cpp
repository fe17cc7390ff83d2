#include "platform/src/navigation/nav_mesh_file.h"

#include "platform/reflect.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

constexpr char kMagic[4] = {'N', 'A', 'V', 'M'};
constexpr std::uint32_t kVersion = 1;

class Writer {
public:
    template <class T>
    void Put(const T& value) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        out.insert(out.end(), p, p + sizeof(T));
    }
    template <class T>
    void PutArray(const std::vector<T>& values) {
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
    [[noreturn]] void Fail(const std::string& what) const {
        throw ContentError(source + ": byte " + std::to_string(offset) + ": " + what);
    }

private:
    void Take(void* out, std::size_t size, const char* what) {
        if (size > bytes.size() - offset) Fail(std::string(what) + " runs past the end of the file");
        std::memcpy(out, bytes.data() + offset, size);
        offset += size;
    }

    std::string_view bytes;
    const std::string& source;
    std::size_t offset = 0;
};

// The size Detour's addTile reads for this header; a tile whose bytes differ is corrupt.
std::size_t TileSizeFor(const dtMeshHeader& h) {
    if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0) {
        return 0;
    }
    auto align = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
    return align(sizeof(dtMeshHeader)) + align(sizeof(float) * 3 * static_cast<std::size_t>(h.vertCount)) +
           align(sizeof(dtPoly) * static_cast<std::size_t>(h.polyCount)) +
           align(sizeof(dtLink) * static_cast<std::size_t>(h.maxLinkCount)) +
           align(sizeof(dtPolyDetail) * static_cast<std::size_t>(h.detailMeshCount)) +
           align(sizeof(float) * 3 * static_cast<std::size_t>(h.detailVertCount)) +
           align(sizeof(unsigned char) * 4 * static_cast<std::size_t>(h.detailTriCount)) +
           align(sizeof(dtBVNode) * static_cast<std::size_t>(h.bvNodeCount)) +
           align(sizeof(dtOffMeshConnection) * static_cast<std::size_t>(h.offMeshConCount));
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
    std::uint32_t count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header && tile->dataSize > 0) ++count;
    }
    w.Put(count);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header || tile->dataSize <= 0) continue;
        w.Put(static_cast<std::int32_t>(tile->header->x));
        w.Put(static_cast<std::int32_t>(tile->header->y));
        w.PutBytes(tile->data, tile->dataSize);
    }
    return std::move(w.out);
}

NavMeshFile ReadNavMeshFile(std::string_view bytes, const std::string& source) {
    Reader r(bytes, source);
    char magic[4];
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
    try {
        file.geometry.Validate();
    } catch (const std::invalid_argument& e) {
        r.Fail(e.what());
    }

    const std::uint32_t count = r.Get<std::uint32_t>("tile count");
    for (std::uint32_t i = 0; i < count; ++i) {
        NavMeshFileTile tile;
        tile.x = r.Get<std::int32_t>("tile x");
        tile.z = r.Get<std::int32_t>("tile z");
        tile.bytes = r.GetBytes("tile data");
        if (tile.bytes.size() < sizeof(dtMeshHeader)) r.Fail("tile " + std::to_string(i) + " is too short");
        dtMeshHeader header;
        std::memcpy(&header, tile.bytes.data(), sizeof(header));
        if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION || header.x != tile.x || header.y != tile.z ||
            TileSizeFor(header) != tile.bytes.size()) {
            r.Fail("tile " + std::to_string(i) + " is corrupt");
        }
        file.tiles.push_back(std::move(tile));
    }
    if (!r.atEnd()) r.Fail("unexpected bytes after the last tile");
    return file;
}

}  // namespace engine
