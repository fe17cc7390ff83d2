// The city of the "Game" scene, laid out from a seed: ground and water, streets, blocks of box
// buildings by district, props, traffic-light places, road nodes, respawner places, and the named
// points and volumes later systems look for. The layout follows content/README.md ("The city").
#pragma once

#include "platform/json.h"
#include "platform/navigation.h"
#include "tools/citygen/scene_node.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace citygen {

// Resource paths of the two road maps, as the traffic manager names them.
constexpr const char* kVehicleMap = "Traffic/VehicleMap";
constexpr const char* kPedestrianMap = "Traffic/PedestrianMap";

struct City {
    std::vector<SceneNode> roots;
    // The walkable geometry (ground, sidewalks, buildings, pits) and the water surfaces.
    std::vector<engine::NavMeshBuildSource> navigation;
    // The road-map texts of the vehicle and pedestrian graphs (resources kVehicleMap, kPedestrianMap).
    std::string vehicleMap, pedestrianMap;
    // How many of each kind of thing the city holds, for the count report.
    engine::Json counts = engine::Json::object();
};

// `navMeshPath` is where the scene's loader finds the baked mesh, relative to the content folder;
// the scene's templates are read from `content`.
City BuildCity(std::uint32_t seed, const std::string& navMeshPath, const std::filesystem::path& content);

}  // namespace citygen
