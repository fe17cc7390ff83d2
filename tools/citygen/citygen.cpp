// Writes the city of the "Game" scene from a seed:
//   citygen <content-dir> [--seed N] [--out DIR]
// reading the scene's templates from <content-dir>, into DIR (the content folder when not given):
// scenes/Game.json, the road maps resources/Traffic/VehicleMap.json and PedestrianMap.json, the
// baked navigation mesh navigation/Game.navmesh and the count report citygen/report.json. The same
// seed always gives the same bytes; seed 7 is the game's city.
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
constexpr std::uint32_t kGameSeed = 7;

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

int Usage() {
    std::fprintf(stderr, "usage: citygen <content-dir> [--seed N] [--out DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) return Usage();
    const std::filesystem::path content = argv[1];
    std::filesystem::path out = content;
    std::uint32_t seed = kGameSeed;
    for (int i = 2; i < argc; i += 2) {
        const std::string flag = argv[i], text = argv[i + 1];
        if (flag == "--seed") {
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (error != std::errc() || end != text.data() + text.size()) {
                std::fprintf(stderr, "citygen: --seed needs a whole number from 0 to 4294967295, got '%s'\n", text.c_str());
                return 2;
            }
        } else if (flag == "--out") {
            out = text;
        } else {
            return Usage();
        }
    }
    try {
        citygen::City city = citygen::BuildCity(seed, kNavMeshPath, content);
        if (!Write(out / "scenes" / "Game.json", citygen::WriteScene(city.roots))) return 1;
        if (!Write(out / "resources" / (std::string(citygen::kVehicleMap) + ".json"), city.vehicleMap)) return 1;
        if (!Write(out / "resources" / (std::string(citygen::kPedestrianMap) + ".json"), city.pedestrianMap)) return 1;

        engine::Runtime runtime(engine::RuntimeOptions{content.string()});
        engine::NavMesh::Build(city.navigation, AgentSettings());
        std::filesystem::create_directories(out / "navigation");
        engine::NavMesh::Save((out / kNavMeshPath).string());

        engine::Json report = {{"seed", seed}, {"objects", CountObjects(city.roots)}};
        report.update(city.counts);
        report["navigationSources"] = city.navigation.size();
        if (!Write(out / "citygen" / "report.json", report.dump(2) + "\n")) return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "citygen: %s\n", error.what());
        return 2;
    }
    return 0;
}
