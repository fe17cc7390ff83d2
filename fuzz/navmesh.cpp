// Baked navigation mesh files: loaded, then asked for a path and a position on the mesh.
#include "fuzz/fuzz_support.h"
#include "platform/engine.h"
#include "platform/navigation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the stores it saves into at its end are gone by then.
    static engine::Runtime& runtime = *new engine::Runtime(engine::RuntimeOptions{fuzz::Content().string()});
    const std::filesystem::path file = fuzz::Folder() / "Fuzz.navmesh";
    fuzz::Write(file, fuzz::Text(data, size));
    try {
        engine::NavMesh::Load(file.string());
        engine::NavMeshPath path;
        engine::NavMesh::CalculatePath({-10, 0, -10}, {10, 0, 10}, engine::NavMesh::AllAreas, path);
        engine::NavMeshHit hit;
        engine::NavMesh::SamplePosition({0, 0, 0}, hit, 50, engine::NavMesh::AllAreas);
    } catch (const engine::ContentError&) {
    }
    engine::NavMesh::RemoveAllNavMeshData();
    return 0;
}
