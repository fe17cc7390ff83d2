// Writes the city of the "Game" scene from a seed:
//   citygen <content-dir> [--seed N]
// into <content-dir>/scenes/Game.json, the baked navigation mesh <content-dir>/navigation/Game.navmesh
// and the count report <content-dir>/citygen/report.json. The same seed always gives the same bytes.
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/navigation.h"
#include "tools/citygen/city_plan.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kNavMeshPath = "navigation/Game.navmesh";

// The agent of the hero and the people: radius 0.4, height 1.8, step 0.45, slope 45.
engine::NavMeshBuildSettings AgentSettings() {
    engine::NavMeshBuildSettings settings;
    settings.agentRadius = 0.4f;
    settings.agentHeight = 1.8f;
    settings.agentClimb = 0.45f;
    settings.agentSlope = 45;
    settings.voxelSize = 0.2f;
    settings.tileSize = 128;
    return settings;
}

bool Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    if (engine::Files::WriteAllText(path, text)) return true;
    std::fprintf(stderr, "citygen: cannot write %s\n", path.string().c_str());
    return false;
}

int CountObjects(const std::vector<citygen::SceneNode>& nodes) {
    int n = 0;
    for (const citygen::SceneNode& node : nodes) n += 1 + CountObjects(node.children);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--seed")) {
        std::fprintf(stderr, "usage: citygen <content-dir> [--seed N]\n");
        return 2;
    }
    std::uint32_t seed = 1;
    if (argc == 4) {
        const std::string text = argv[3];
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (error != std::errc() || end != text.data() + text.size()) {
            std::fprintf(stderr, "citygen: --seed needs a whole number, got '%s'\n", argv[3]);
            return 2;
        }
    }
    const std::filesystem::path content = argv[1];
    try {
        citygen::City city = citygen::BuildCity(seed, kNavMeshPath);
        if (!Write(content / "scenes" / "Game.json", citygen::WriteScene(city.roots))) return 1;

        engine::Runtime runtime(engine::RuntimeOptions{content.string()});
        engine::NavMesh::Build(city.navigation, AgentSettings());
        std::filesystem::create_directories(content / "navigation");
        engine::NavMesh::Save((content / kNavMeshPath).string());

        engine::Json report = {{"seed", seed}, {"objects", CountObjects(city.roots)}};
        report.update(city.counts);
        report["navigationSources"] = city.navigation.size();
        if (!Write(content / "citygen" / "report.json", report.dump(2) + "\n")) return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "citygen: %s\n", error.what());
        return 1;
    }
    return 0;
}
