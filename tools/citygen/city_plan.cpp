#include "tools/citygen/city_plan.h"

#include "platform/files.h"
#include "tools/citygen/quest_starts.h"
#include "tools/citygen/road_map_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

using engine::Color;
using engine::Json;
using engine::NavMeshBuildSource;
using engine::Vector3;

namespace citygen {

namespace {

// Street centre lines of the inner grid, and the ring road around it.
constexpr std::array<float, 8> kStreets = {-350, -250, -150, -50, 50, 150, 250, 350};
constexpr float kRingWest = -450, kRingEast = 450, kRingSouth = -400, kRingNorth = 450;
// Lines of every road along x and along z, inner grid and ring together.
constexpr std::array<float, 10> kLinesX = {kRingWest, -350, -250, -150, -50, 50, 150, 250, 350, kRingEast};
constexpr std::array<float, 10> kLinesZ = {kRingSouth, -350, -250, -150, -50, 50, 150, 250, 350, kRingNorth};
// Distances from a street's centre line.
constexpr float kKerb = 7, kSidewalkCenter = 9, kBuildingLine = 12;
// The middle of a 2.5 m parking bay on the road along the kerb.
constexpr float kParkingBay = kKerb - 1.25f;
constexpr float kSidewalkHeight = 0.15f;
constexpr float kQuayEdge = -420, kSeaBed = -6, kGroundThickness = 6;
constexpr float kLakeSurface = -0.3f, kLakeBed = -4;
// How far the camera sees under water, through fog of the water's colour.
constexpr float kUnderwaterSight = 30;
constexpr int kWalkable = 0, kWater = 3;

// The city's colours. Each is one shared material, so the palette stays small.
constexpr Color kLand{0.42f, 0.44f, 0.4f}, kSidewalk{0.66f, 0.66f, 0.63f}, kAsphalt{0.2f, 0.2f, 0.22f},
                kZebra{0.88f, 0.88f, 0.85f}, kMud{0.36f, 0.33f, 0.26f}, kWaterColor{0.16f, 0.36f, 0.58f},
                kConcrete{0.55f, 0.55f, 0.55f}, kFoliage{0.2f, 0.45f, 0.18f}, kStone{0.6f, 0.57f, 0.52f},
                kHelipad{0.3f, 0.3f, 0.32f}, kDummyColor{0.85f, 0.7f, 0.3f}, kHoardingColor{0.35f, 0.42f, 0.3f};

// The same numbers on every machine: no standard-library distribution is involved.
class Seeded {
public:
    explicit Seeded(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float low, float high) { return std::round(low + (high - low) * Next()); }

private:
    std::uint32_t state;
};

struct Area {
    float x0, z0, x1, z1;
    bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// The parts of `area` that no hole covers, as strips along x.
std::vector<Area> Subtract(const Area& area, const std::vector<Area>& holes) {
    std::vector<float> cuts = {area.x0, area.x1};
    for (const Area& h : holes) {
        if (h.x0 > area.x0 && h.x0 < area.x1) cuts.push_back(h.x0);
        if (h.x1 > area.x0 && h.x1 < area.x1) cuts.push_back(h.x1);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<Area> pieces;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const float a = cuts[i], b = cuts[i + 1];
        if (b - a < 0.001f) continue;
        std::vector<std::pair<float, float>> covered;
        for (const Area& h : holes) {
            if (h.x0 <= a && h.x1 >= b && h.z1 > area.z0 && h.z0 < area.z1) covered.emplace_back(h.z0, h.z1);
        }
        std::sort(covered.begin(), covered.end());
        float z = area.z0;
        for (auto [from, to] : covered) {
            if (from > z) pieces.push_back({a, z, b, from});
            z = std::max(z, to);
        }
        if (z < area.z1) pieces.push_back({a, z, b, area.z1});
    }
    return pieces;
}

SceneNode Point(std::string name, Vector3 position, float yaw = 0) {
    SceneNode node;
    node.name = std::move(name);
    node.position = position;
    node.rotation = {0, yaw, 0};
    return node;
}

// The cutscenes that the subway and the races play, each a copy of its template at a named point.
constexpr const char* kStationEnterCutscene = "Cutscenes/StationEnter";
constexpr const char* kStationExitCutscene = "Cutscenes/StationExit";
constexpr const char* kRaceEnterCutscene = "Cutscenes/RaceEnter";
constexpr const char* kRaceExitCutscene = "Cutscenes/RaceExit";

SceneNode Cutscene(std::string name, const char* templatePath, Vector3 position, float yaw = 0) {
    SceneNode node = Point(std::move(name), position, yaw);
    node.templatePath = templatePath;
    return node;
}

// [r, g, b] rounded to thousandths, so that the text does not carry float noise.
Json Rgb(Color c) {
    const auto round = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    return Json::array({round(c.r), round(c.g), round(c.b)});
}

// Draws the node as its mesh (a unit cube unless said) scaled by its transform.
SceneNode Painted(SceneNode node, Color color, const char* mesh = "Cube") {
    node.components.push_back({{"type", "MeshFilter"}, {"mesh", mesh}});
    node.components.push_back({{"type", "MeshRenderer"}, {"color", Rgb(color)}});
    return node;
}

Json Collider(bool trigger) {
    Json collider = {{"type", "BoxCollider"}};
    if (trigger) collider["isTrigger"] = true;
    return collider;
}

enum class District { Downtown, Park, Garage, Hospital, Police, Gang, Mafia, Yakuza, Residential };

District DistrictOf(int bx, int bz) {
    if (bx == 3 && bz == 3) return District::Park;
    if (bx >= 2 && bx <= 4 && bz >= 2 && bz <= 4) return District::Downtown;
    if (bx == 2 && bz == 1) return District::Garage;
    if (bx == 1 && bz == 5) return District::Hospital;
    if (bx == 5 && bz == 1) return District::Police;
    if (bx >= 5 && bz >= 4) return District::Gang;
    if ((bx == 0 && bz >= 5) || (bx == 1 && bz == 6)) return District::Mafia;
    if ((bz == 0 && bx >= 5) || (bx == 6 && bz == 1)) return District::Yakuza;
    return District::Residential;
}

// A district's walls, in three shades that alternate from lot to lot.
Color WallColor(District district, int shade) {
    Color c;
    switch (district) {
        case District::Downtown: c = {0.56f, 0.63f, 0.72f}; break;
        case District::Garage: c = {0.62f, 0.56f, 0.5f}; break;
        case District::Hospital: c = {0.92f, 0.92f, 0.9f}; break;
        case District::Police: c = {0.32f, 0.42f, 0.66f}; break;
        case District::Gang: c = {0.52f, 0.38f, 0.58f}; break;
        case District::Mafia: c = {0.56f, 0.32f, 0.26f}; break;
        case District::Yakuza: c = {0.72f, 0.28f, 0.3f}; break;
        default: c = {0.78f, 0.64f, 0.48f}; break;
    }
    const float k = 1.0f - 0.1f * static_cast<float>(shade % 3);
    return {c.r * k, c.g * k, c.b * k};
}

// Lowest and highest roof of a district's buildings.
std::pair<float, float> HeightsOf(District district) {
    switch (district) {
        case District::Downtown: return {40, 85};
        case District::Garage: return {12, 20};
        case District::Hospital: return {25, 25};
        case District::Police: return {20, 20};
        case District::Gang: return {10, 30};
        case District::Mafia: return {15, 35};
        case District::Yakuza: return {15, 30};
        default: return {10, 30};
    }
}

struct Station {
    const char* name;
    Vector3 position;
};
constexpr std::array<Station, 4> kStations = {{
    {"Westside", {-230, 0, -170}}, {"Market", {70, 0, -170}}, {"Clinic", {-230, 0, 130}}, {"Heights", {170, 0, 230}}}};
constexpr float kPitWidth = 4, kPitLength = 10, kPitDepth = 3;
// The camera events' kinds (EventType), the value kind Range and the effect Earthquake, by number.
constexpr int kEffectEvent = 0, kConfigParamEvent = 1, kRange = 1, kEarthquake = 2;

// On the sidewalk south of the street z = -150, a block east of the garage.
constexpr float kHeroStreet = -150;
constexpr Vector3 kHeroSpawn{30, kSidewalkHeight, kHeroStreet - kSidewalkCenter};
// Above the hero's flight ceiling (100), where flying costs health until the hero dies.
constexpr float kHeroFlightDeath = 130;
// The parked car beside the spawn stands this far east of it, clear of the lamp post west of it.
constexpr float kSpawnBayAhead = 2;

// The garage south of the hero's street, open to it in the north; a ramp up its east side runs
// from the sidewalk to a landing at the south end, level with the roof deck.
constexpr Vector3 kGarage{-120, kSidewalkHeight, -176};
constexpr float kGarageWidth = 20, kGarageHeight = 8, kGarageDepth = 28;
constexpr float kGarageDeck = kGarageHeight + 0.5f, kRampLanding = 4, kRampWidth = 5;
constexpr float kRampX = kGarageWidth / 2 + kRampWidth / 2;  // from the garage's centre line

// The yard of targets on the lot south of the hero's spawn, where a building would stand: a row
// of dummies across it, two more among props at its far end for the blasts, and the gunner bot's
// firing place at its open north side. Positions are relative to the lot's foot.
constexpr Vector3 kYard{20, kSidewalkHeight, -180};
constexpr Vector3 kDummySize{0.6f, 1.8f, 0.4f};
constexpr std::array<float, 4> kDummyRow = {-10, -6, 6, 10};
constexpr float kDummyRowZ = 0, kBlastZ = -12, kFiringZ = 14;
constexpr float kDummyHealth = 10000;
// Light enough that a blast's push tips it over.
constexpr float kDummyMass = 40;

// The hero's powers course on the open lot of the Market station, across the street x = 50 east
// of the spawn: a low wall to vault running east, a block to rope to, climb and pull up onto, a
// medium fence beside the low wall, and a thin hoarding for a fast move the guard must stop.
// Low is under 1 and medium under 1.5 above the sidewalk, with open sky above.
constexpr float kCourseZ = -188;
constexpr Vector3 kVaultWall{66, kSidewalkHeight, kCourseZ}, kVaultWallSize{0.4f, 0.8f, 8};
constexpr Vector3 kFence{66, kSidewalkHeight, -178}, kFenceSize{0.15f, 1.3f, 6};
constexpr Vector3 kClimbWall{82, kSidewalkHeight, kCourseZ}, kClimbWallSize{6, 4, 8};
constexpr Vector3 kHoarding{90, kSidewalkHeight, -196}, kHoardingSize{6, 3, 0.1f};
// Over the building east of the lot, then down to the height a glide starts from and lands
// from hard enough to knock the hero down without killing it.
constexpr Vector3 kRoofLine{120, 32, -180}, kGlide{90, kSidewalkHeight + 9, -170};
// The yard's ragdoll lies in its north-east corner, out of the gunner's lines of fire.
constexpr Vector3 kYardRagdoll{14, 0.2f, 12};
// Pitched this far its bones, which stand up the template's y axis, lie along z.
constexpr float kLyingPitch = 90;
// The hips stand this far up the template's y axis.
constexpr float kRagdollHipsHeight = 1;

// The gang's block, the south-west one of its district, and the people who walk the sidewalks
// until the traffic brings its own: three on the street x = 150 south of the gang's block, where
// the fighter comes down, the others on downtown corners.
constexpr Vector3 kGangBlock{200, 0, 100};
struct Walker {
    const char* npc;
    Vector3 at;
};
constexpr std::array<Walker, 7> kWalkers = {{{"CivilianA", {141, kSidewalkHeight, 70}},
                                             {"CivilianB", {141, kSidewalkHeight, 80}},
                                             {"CivilianC", {159, kSidewalkHeight, 75}},
                                             {"CivilianC", {-59, kSidewalkHeight, -41}},
                                             {"Worker", {41, kSidewalkHeight, 59}},
                                             {"CivilianA", {141, kSidewalkHeight, -59}},
                                             {"CivilianB", {59, kSidewalkHeight, 141}}}};
// The fighter's flight runs in the street canyons at this height: east along the hero's street,
// north along x = 150 to beside the gang's block.
constexpr float kFighterFlight = 20, kFighterDrop = 1, kFighterStreet = 150;

// The fly-over's loop: back and forth across the grid from the south-west, then to the middle.
constexpr float kFlyOverHeight = 60, kFlyOverReach = 400;

constexpr const char* kCameraRigTemplate = "Managers/GameCamera";
constexpr const char* kNpcFolder = "NPC/";
constexpr const char* kPickupFolder = "PickUps/";
constexpr const char* kVehicleFolder = "Vehicles/";
constexpr const char* kDriverFolder = "Drivers/";
// The cars traffic drives (the robot and police kinds are not in the city yet) and the seated
// driver each gets: the civilian one unless its car has its own.
// The police car joins the traffic with the police; the race cars are only ever the player's.
constexpr std::array<const char*, 5> kTrafficCars = {"Alpine", "Van", "Universal", "Taxi", "Ambulance"};
constexpr std::array<const char*, 3> kPlayerOnlyCars = {"SkyRay", "Arancione", "Cervo"};
constexpr std::array<std::pair<const char*, const char*>, 2> kCarDrivers = {{{"Police", "PoliceDriver"}, {"Taxi", "TaxiDriver"}}};
constexpr const char* kDefaultCarDriver = "CivilianDriver";
constexpr const char* kTrafficDriverTemplate = "Traffic/TrafficDriver";
// A spawn place is taken while a character (layer 13) or a vehicle (BigDynamic, 14) stands on it.
constexpr int kTrafficBlockingLayers = (1 << 13) | (1 << 14);
// The caps the scene starts with, before the quality settings write theirs.
constexpr int kTrafficCap = 5;
// The respawners' kinds of object (RespawnedObjectType) and their waits, in seconds.
constexpr int kEntity = 0, kPickup = 1;
constexpr float kGuardRespawnTime = 90, kPeopleRespawnTime = 60, kCarRespawnTime = 120;
constexpr const char* kRagdollTemplate = "Ragdolls/HeroRagdoll";
constexpr const char* kManagersTemplate = "Managers/GameManagers";
constexpr const char* kMusicTemplate = "Managers/BackgroundMusic";
constexpr const char* kQuestHubTemplate = "Quests/GameEventManager";
// Where the hero comes back after a death.
constexpr const char* kHospitalPoint = "HospitalRessurectPoint";
constexpr const char* kPolicePoint = "PoliceRessurectPoint";
constexpr int kPortCount = 3;

std::string PortName(int index) { return "Port_" + std::to_string(index); }

// The node with its name as its id, for references from elsewhere in the scene.
SceneNode Named(SceneNode node) {
    node.id = node.name;
    return node;
}
constexpr const char* kSaveKeeperTemplate = "Managers/Manager";

Area PitArea(const Station& s) {
    return {s.position.x - kPitWidth / 2, s.position.z - kPitLength / 2, s.position.x + kPitWidth / 2, s.position.z + kPitLength / 2};
}

class CityBuilder {
public:
    CityBuilder(std::uint32_t seed, std::string navMeshPath, SceneNode cameraRig, SceneNode ragdoll,
                std::vector<QuestStart> questStarts)
        : random(seed), navMeshPath(std::move(navMeshPath)), cameraRig(std::move(cameraRig)), ragdoll(std::move(ragdoll)),
          questStarts(std::move(questStarts)) {}

    City Build() {
        root.name = "RootCity";
        root.id = "RootCity";
        for (const Station& s : kStations) holes.push_back(PitArea(s));
        holes.push_back(lake);

        root.Add(Ground());
        root.Add(Water());
        root.Add(Walls());
        root.Add(Streets());
        root.Add(Blocks());
        root.Add(Park());
        root.Add(Subway());
        root.Add(Garage());
        root.Add(Obstacles());
        root.Add(Points());
        root.Add(Races());
        root.Add(Volumes());
        root.Add(Props());
        root.Add(Respawners());
        root.Add(Collections());
        root.Add(TrafficLights());
        root.Add(VehicleNodes());
        root.Add(PedestrianNodes());

        City city;
        // The save keeper and the main-thread queue, first to wake; a copy kept from an earlier
        // scene wins and this one gives way.
        city.roots.push_back(SaveKeeper());
        city.roots.push_back(Camera());
        city.roots.push_back(Hero());
        // Before the managers: the physics keeps a body for each of the scene's bodies, and the
        // pools' copies made while the managers wake would otherwise take the dummies' first.
        city.roots.push_back(Yard());
        city.roots.push_back(Sun());
        city.roots.push_back(Managers());
        city.roots.push_back(std::move(root));
        city.roots.push_back(BotRoutes());
        city.roots.push_back(Ui());
        // Kept from the menu when the game comes from there; this copy then gives way to it.
        city.roots.push_back(Music());
        city.roots.push_back(Kept("PlayerInfoManager"));
        // No application key: the ads service is never started from the city's scene.
        city.roots.push_back(Kept("AdManager"));
        city.navigation = std::move(navigation);
        city.vehicleMap = std::move(vehicleMap);
        city.pedestrianMap = std::move(pedestrianMap);
        city.counts = std::move(counts);
        return city;
    }

private:
    // ---- Pieces ----

    // A box `size` big centred on `center`; solid ones on layers 8 to 10 are walked on.
    SceneNode Box(std::string name, std::string layer, Vector3 center, Vector3 size, bool trigger = false, float pitch = 0) {
        SceneNode node;
        node.name = std::move(name);
        node.layer = layer;
        node.position = center;
        node.rotation = {pitch, 0, 0};
        node.scale = size;
        node.components.push_back(Collider(trigger));
        if (!trigger && (layer == "Terrain" || layer == "SimpleStaticObject" || layer == "ComplexStaticObject")) {
            navigation.push_back(NavMeshBuildSource::Box(AsWritten(center), AsWritten(size),
                                                         engine::Quaternion::Euler(AsWritten(node.rotation)), kWalkable));
        }
        return node;
    }

    // Places a child given at a world position under a parent standing at `origin`.
    static SceneNode Under(Vector3 origin, SceneNode child) {
        child.position = child.position - origin;
        return child;
    }

    // A slab whose top is at `top`, `thickness` deep, over `area` minus the holes.
    void Slab(SceneNode& parent, const std::string& name, const Area& area, float top, float thickness, Color color) {
        for (const Area& piece : Subtract(area, holes)) {
            parent.Add(Painted(Box(name, "Terrain",
                                   {(piece.x0 + piece.x1) / 2, top - thickness / 2, (piece.z0 + piece.z1) / 2},
                                   {piece.x1 - piece.x0, thickness, piece.z1 - piece.z0}),
                               color));
        }
    }

    // Stashed objects start inactive; the stash switches on those near the camera.
    SceneNode& Stashed(SceneNode& node, std::vector<std::string>& list) {
        node.active = false;
        node.id = "s" + std::to_string(++stashedCount);
        list.push_back(node.id);
        return node;
    }

    void Count(const std::string& what, int n = 1) {
        counts[what] = counts.value(what, 0) + n;
    }

    SceneNode Container(std::string name) {
        SceneNode node;
        node.name = std::move(name);
        return node;
    }

    // ---- Top level ----

    // The camera rig of its template, standing at the hero (its camera 3 m to the side, 2 m up).
    // A template cannot name an object of the scene, so the rig's camera manager is given the
    // hero as its target here.
    SceneNode Camera() {
        SceneNode rig = cameraRig;
        rig.position = kHeroSpawn;
        if (!FollowHero(rig)) throw std::runtime_error(std::string(kCameraRigTemplate) + ": no CameraManager in the rig");
        return rig;
    }

    static bool FollowHero(SceneNode& node) {
        for (Json& component : node.components) {
            if (component.is_object() && component.value("type", "") == "CameraManager") {
                component["CameraTarget"] = {{"ref", "Hero"}};
                return true;
            }
        }
        return std::any_of(node.children.begin(), node.children.end(), [](SceneNode& child) { return FollowHero(child); });
    }

    // The default hero, the first of the ten, on the sidewalk east of the garage, facing west along
    // the street; the stored hero takes its place when the scene starts.
    SceneNode Hero() {
        SceneNode hero = Point("Hero", kHeroSpawn, -90);
        hero.id = hero.name;
        hero.templatePath = "Heroes/PlayerSpider";
        return hero;
    }

    // The level's interface: the on-screen controls and the vehicle buttons, with the manager
    // of the hero's vehicles that shows them.
    SceneNode Ui() {
        SceneNode ui = Container("UI");
        ui.templatePath = "UI/GameUI";
        // The death manager of the interface brings the hero back at the city's points.
        Json ports = Json::array();
        for (int i = 0; i < kPortCount; ++i) ports.push_back({{"ref", PortName(i)}});
        ui.overrides.push_back({{"type", "PlayerDieManager"},
                                {"HospitalRessurectPoint", {{"ref", kHospitalPoint}}},
                                {"PoliceRessurectPoint", {{"ref", kPolicePoint}}},
                                {"Ports", ports}});
        return ui;
    }

    SceneNode SaveKeeper() {
        SceneNode keeper = Container("Manager");
        keeper.templatePath = kSaveKeeperTemplate;
        return keeper;
    }

    SceneNode Music() {
        SceneNode music = Container("BackgroundMusic");
        music.templatePath = kMusicTemplate;
        return music;
    }

    // A manager that keeps its object across loads, alone on it: the player's money that the
    // resurrection charges, the ads. When the game comes from the start scene, the copy kept from
    // there stays and this one destroys its object.
    SceneNode Kept(const char* type) {
        SceneNode kept = Container(type);
        kept.components.push_back({{"type", type}});
        return kept;
    }

    // A template's copy, as it is.
    SceneNode Instance(const char* name, const char* templatePath) {
        SceneNode copy = Container(name);
        copy.templatePath = templatePath;
        return copy;
    }

    SceneNode Sun() {
        SceneNode sun = Point("Sun", {0, 200, 0});
        sun.rotation = {50, -30, 0};
        sun.components.push_back({{"type", "Light"}});
        return sun;
    }

    // The scene's managers are a template; the city adds the two that read the layout, and the
    // quality settings and the underwater look, which takes the water's colour.
    SceneNode Managers() {
        SceneNode managers = Container("Managers");
        managers.templatePath = kManagersTemplate;
        Json objects = Json::array();
        for (const auto* list : {&stashedProps, &stashedRespawners, &stashedLights}) {
            for (const std::string& id : *list) objects.push_back({{"ref", id}});
        }
        managers.components.push_back({{"type", "StashManager"}, {"RootCity", {{"ref", "RootCity"}}}, {"ObjectsToManage", objects}});
        managers.components.push_back({{"type", "NavMeshLoader"}, {"Path", navMeshPath}});
        managers.components.push_back({{"type", "QualityManager"}});
        managers.components.push_back({{"type", "LevelManager"}});
        managers.components.push_back({{"type", "UnderwaterEffect"}, {"FogColor", Rgb(kWaterColor)}, {"FogStartDistance", kUnderwaterSight}});
        managers.Add(TrafficManager());
        managers.Add(Instance("GameEventManager", kQuestHubTemplate));
        Count("stashed", static_cast<int>(objects.size()));
        return managers;
    }

    // ---- Ground, water, walls ----

    SceneNode Ground() {
        SceneNode ground = Container("Ground");
        Slab(ground, "Land", {-500, kQuayEdge, 500, 500}, 0, kGroundThickness, kLand);
        ground.Add(Painted(Box("SeaBed", "Terrain", {0, kSeaBed - 0.5f, (kQuayEdge - 500) / 2}, {1000, 1, 500 + kQuayEdge}), kMud));
        ground.Add(Painted(Box("LakeBed", "Terrain", {(lake.x0 + lake.x1) / 2, (kLakeBed - kGroundThickness) / 2, (lake.z0 + lake.z1) / 2},
                               {lake.x1 - lake.x0, kGroundThickness + kLakeBed, lake.z1 - lake.z0}),
                           kMud));
        // Every block, band and corner between the road lines is raised to the sidewalk.
        for (std::size_t i = 0; i + 1 < kLinesX.size(); ++i) {
            for (std::size_t j = 0; j + 1 < kLinesZ.size(); ++j) {
                Slab(ground, "Sidewalk", {kLinesX[i] + kKerb, kLinesZ[j] + kKerb, kLinesX[i + 1] - kKerb, kLinesZ[j + 1] - kKerb},
                     kSidewalkHeight, kSidewalkHeight, kSidewalk);
            }
        }
        Count("groundPieces", static_cast<int>(ground.children.size()));
        return ground;
    }

    SceneNode Water() {
        SceneNode water = Container("Water");
        // The transforms stand at the surface; the boxes hang below it.
        SceneNode sea = Point("Sea", {0, 0, (kQuayEdge - 495) / 2});
        sea.layer = "Water";
        sea.components.push_back({{"type", "BoxCollider"}, {"isTrigger", true}, {"center", Vec({0, kSeaBed / 2, 0})},
                                  {"size", Vec({990, -kSeaBed, 495 + kQuayEdge})}});
        sea.Add(Surface({990, 495 + kQuayEdge}));
        water.Add(std::move(sea));
        SceneNode pond = Point("Lake", {(lake.x0 + lake.x1) / 2, kLakeSurface, (lake.z0 + lake.z1) / 2});
        pond.layer = "Water";
        const float depth = kLakeSurface - kLakeBed;
        pond.components.push_back({{"type", "BoxCollider"}, {"isTrigger", true}, {"center", Vec({0, -depth / 2, 0})},
                                   {"size", Vec({lake.x1 - lake.x0, depth, lake.z1 - lake.z0})}});
        pond.Add(Surface({lake.x1 - lake.x0, lake.z1 - lake.z0}));
        water.Add(std::move(pond));
        navigation.push_back(NavMeshBuildSource::Box({0, -0.05f, (kQuayEdge - 495) / 2}, {990, 0.1f, 495 + kQuayEdge},
                                                     engine::Quaternion::identity, kWater));
        navigation.push_back(NavMeshBuildSource::Box({(lake.x0 + lake.x1) / 2, kLakeSurface - 0.05f, (lake.z0 + lake.z1) / 2},
                                                     {lake.x1 - lake.x0, 0.1f, lake.z1 - lake.z0}, engine::Quaternion::identity, kWater));
        Count("waterVolumes", 2);
        return water;
    }

    // The visible top of a water volume, a thin slab just under its transform's surface height.
    static SceneNode Surface(engine::Vector2 size) {
        SceneNode surface = Point("Surface", {0, -0.05f, 0});
        surface.layer = "Water";
        surface.scale = {size.x, 0.1f, size.y};
        return Painted(std::move(surface), kWaterColor);
    }

    SceneNode Walls() {
        SceneNode walls = Container("BoundaryWalls");
        const float height = 250 - kSeaBed, y = kSeaBed + height / 2;
        // Invisible walls are not walked on, so they stay out of the navigation mesh.
        auto wall = [&](const char* name, Vector3 center, Vector3 size) {
            SceneNode node = Point(name, center);
            node.layer = "ComplexStaticObject";
            node.scale = size;
            node.components.push_back(Collider(false));
            walls.Add(std::move(node));
        };
        wall("WallWest", {-499, y, 0}, {2, height, 1000});
        wall("WallEast", {499, y, 0}, {2, height, 1000});
        wall("WallSouth", {0, y, -499}, {1000, height, 2});
        wall("WallNorth", {0, y, 499}, {1000, height, 2});
        return walls;
    }

    // ---- Streets ----

    SceneNode Streets() {
        SceneNode streets = Container("Streets");
        // Surfaces are markings on the ground: they carry no collider of their own.
        auto road = [&](std::string name, Vector3 center, Vector3 size, Color color = kAsphalt) {
            SceneNode node = Point(std::move(name), center);
            node.layer = "Terrain";
            node.scale = size;
            streets.Add(Painted(std::move(node), color));
        };
        for (float s : kStreets) {
            road("Street_NS_" + std::to_string(static_cast<int>(s)), {s, 0.01f, (kRingSouth + kRingNorth) / 2}, {2 * kKerb, 0.02f, kRingNorth - kRingSouth});
            road("Street_EW_" + std::to_string(static_cast<int>(s)), {0, 0.01f, s}, {kRingEast - kRingWest, 0.02f, 2 * kKerb});
        }
        road("Ring_West", {kRingWest, 0.01f, (kRingSouth + kRingNorth) / 2}, {2 * kKerb, 0.02f, kRingNorth - kRingSouth + 2 * kKerb});
        road("Ring_East", {kRingEast, 0.01f, (kRingSouth + kRingNorth) / 2}, {2 * kKerb, 0.02f, kRingNorth - kRingSouth + 2 * kKerb});
        road("Ring_South", {0, 0.01f, kRingSouth}, {kRingEast - kRingWest + 2 * kKerb, 0.02f, 2 * kKerb});
        road("Ring_North", {0, 0.01f, kRingNorth}, {kRingEast - kRingWest + 2 * kKerb, 0.02f, 2 * kKerb});
        // Zebra crossings over each arm of every grid intersection, between the corner nodes.
        int crossings = 0;
        for (float x : kStreets) {
            for (float z : kStreets) {
                for (float side : {-kSidewalkCenter, kSidewalkCenter}) {
                    road("Crossing", {x, 0.02f, z + side}, {2 * kKerb, 0.02f, 3}, kZebra);
                    road("Crossing", {x + side, 0.02f, z}, {3, 0.02f, 2 * kKerb}, kZebra);
                    crossings += 2;
                }
            }
        }
        Count("crossings", crossings);
        return streets;
    }

    // ---- Blocks and buildings ----

    // A box building standing at `foot` (world), with its keep-out volume 0.5 inside the walls,
    // from 0.5 above the ground to 0.5 under the roof.
    SceneNode Building(std::string name, Vector3 foot, Vector3 size, Color color, const std::string& layer = "SimpleStaticObject") {
        SceneNode building = Point(std::move(name), foot);
        building.Add(Painted(Under(foot, Box("Body", layer, foot + Vector3(0, size.y / 2, 0), size)), color));
        SceneNode keepOut = Point("DontGoTrowBuilding", {0, size.y / 2, 0});
        keepOut.layer = "Triggers";
        keepOut.scale = size - Vector3(1, 1, 1);
        keepOut.components.push_back(Collider(true));
        keepOut.components.push_back({{"type", "DontGoTrowBuilding"}});
        building.Add(std::move(keepOut));
        Count("buildings");
        Roof(foot + Vector3(0, size.y, 0));
        return building;
    }

    void Roof(Vector3 top) {
        if (top.y > tallestRoof.y) tallestRoof = top;
    }

    SceneNode Blocks() {
        SceneNode blocks = Container("Blocks");
        for (int bx = 0; bx < 7; ++bx) {
            for (int bz = 0; bz < 7; ++bz) {
                const District district = DistrictOf(bx, bz);
                if (district == District::Park) continue;
                const Vector3 center(-300.0f + 100.0f * static_cast<float>(bx), kSidewalkHeight, -300.0f + 100.0f * static_cast<float>(bz));
                SceneNode block = Container("Block_" + std::to_string(bx) + "_" + std::to_string(bz));
                if (bx == 6 && bz == 6) {
                    block.Add(Building("GangTower", center, {40, 60, 40}, WallColor(district, 2)));
                } else {
                    AddLots(block, center, district);
                }
                blocks.Add(std::move(block));
            }
        }
        Bands(blocks);
        return blocks;
    }

    // Four lots of 36 x 36 around the block's alleys, one building each.
    void AddLots(SceneNode& block, Vector3 center, District district) {
        const auto [low, high] = HeightsOf(district);
        int lot = 0;
        for (float dz : {-20.0f, 20.0f}) {
            for (float dx : {-20.0f, 20.0f}) {
                ++lot;
                const Vector3 foot = center + Vector3(dx, 0, dz);
                // The north-west lot of a station block holds the station, of the garage block the garage.
                if (dx < 0 && dz > 0 && (district == District::Garage || StationAt(foot))) continue;
                const Vector3 size(random.Range(28, 36), random.Range(low, high), random.Range(28, 36));
                // The yard takes the lot after its draw, so every other building stands as before.
                if (foot == kYard) continue;
                const bool stepped = district == District::Downtown && lot == 4;
                const Color walls = WallColor(district, lot);
                SceneNode building = Building("Building", foot, size, walls, stepped ? "ComplexStaticObject" : "SimpleStaticObject");
                if (stepped) {
                    // A narrower storey on top: a ledge to land on halfway up.
                    const Vector3 top(size.x / 2, random.Range(10, 20), size.z / 2);
                    building.Add(Painted(Under(foot, Box("Upper", "ComplexStaticObject", foot + Vector3(0, size.y + top.y / 2, 0), top)), walls));
                    Roof(foot + Vector3(0, size.y + top.y, 0));
                }
                if (district == District::Downtown) downtownRoofs.push_back(foot + Vector3(0, size.y, 0));
                block.Add(std::move(building));
            }
        }
    }

    // Damageable dummies standing in the yard; the first two of the row and one at the far end wear
    // a defence. They are bodies, so that blasts knock them over.
    SceneNode Yard() {
        SceneNode yard = Point("Yard", kYard);
        std::vector<Vector3> places;
        for (float x : kDummyRow) places.emplace_back(x, 0, kDummyRowZ);
        places.emplace_back(-3, 0, kBlastZ);
        places.emplace_back(3, 0, kBlastZ);
        for (std::size_t i = 0; i < places.size(); ++i) {
            const bool armoured = i < 2 || i == 4;
            yard.Add(Dummy("Dummy_" + std::to_string(i), places[i], armoured));
        }
        Count("dummies", static_cast<int>(places.size()));
        yard.Add(YardRagdoll());
        return yard;
    }

    // A copy of the hero's ragdoll lying on its back, its bones on "SmallDynamic" so that the
    // rope drags it by its hips as it drags a knocked-down body.
    SceneNode YardRagdoll() {
        SceneNode body = ragdoll;
        body.name = "Ragdoll";
        body.position = kYardRagdoll;
        body.rotation = {kLyingPitch, 0, 0};
        OnLayer(body, "SmallDynamic");
        Count("ragdolls");
        return body;
    }

    static void OnLayer(SceneNode& node, const std::string& layer) {
        if (!node.layer.empty()) node.layer = layer;
        for (SceneNode& child : node.children) OnLayer(child, layer);
    }

    SceneNode Dummy(std::string name, Vector3 local, bool armoured) {
        SceneNode dummy = Painted(Point(name, local + Vector3(0, kDummySize.y / 2, 0)), kDummyColor);
        dummy.id = std::move(name);
        dummy.layer = "Character";
        dummy.scale = kDummySize;
        dummy.components.push_back(Collider(false));
        dummy.components.push_back({{"type", "Rigidbody"}, {"mass", kDummyMass}});
        // Hits strike sparks off a dummy (hit effect 1).
        Json entity = {{"type", "HitEntity"},
                       {"MainCollider", {{"ref", dummy.id}}},
                       {"HitEffect", 1},
                       {"Health", {{"Name", "Health"}, {"Max", kDummyHealth}, {"Current", kDummyHealth}}}};
        if (armoured) {
            // Shares of bullets, blows and blasts the dummy absorbs (damage types 2, 1 and 3).
            entity["Defence"] = {{"defencePrimitives", Json::array({{{"DamageType", 2}, {"DefenceMultiplier", 0.3}},
                                                                    {{"DamageType", 1}, {"DefenceMultiplier", 0.2}},
                                                                    {{"DamageType", 3}, {"DefenceMultiplier", 0.5}}})}};
        }
        dummy.components.push_back(std::move(entity));
        return dummy;
    }

    bool StationAt(Vector3 lot) const {
        for (const Station& s : kStations) {
            if (std::abs(s.position.x - lot.x) < 18 && std::abs(s.position.z - lot.z) < 18) return true;
        }
        return false;
    }

    // The outskirts between the outer streets and the ring: base and yard in the north, trailers in
    // the west, warehouses in the east, harbour sheds in the south.
    void Bands(SceneNode& blocks) {
        SceneNode bands = Container("Outskirts");
        for (std::size_t i = 0; i + 1 < kLinesX.size(); ++i) {
            for (std::size_t j = 0; j + 1 < kLinesZ.size(); ++j) {
                const bool inner = i >= 1 && i <= 7 && j >= 1 && j <= 7;
                if (inner) continue;
                const float cx = (kLinesX[i] + kLinesX[i + 1]) / 2, cz = (kLinesZ[j] + kLinesZ[j + 1]) / 2;
                const float depth = kLinesZ[j + 1] - kLinesZ[j] - 2 * kBuildingLine;
                Vector3 foot(cx, kSidewalkHeight, cz);
                std::string name;
                Vector3 size;
                Color color;
                if (j == 0) {
                    if (i == 4) continue;  // the harbour's open quay in the middle
                    name = "HarbourShed";
                    size = {40, random.Range(8, 10), depth};
                    color = {0.5f, 0.56f, 0.62f};
                } else if (j == 8) {
                    // The base keeps its helipad (-300, 400) and the tank's stand (-220, 410) clear.
                    if (cx == -300) continue;
                    name = cx < -150 ? "Hangar" : cx > 150 ? "Shed" : "Building";
                    size = cx < -150 ? Vector3(20, random.Range(6, 12), 30) : Vector3(30, random.Range(8, 14), 30);
                    color = cx < -150 ? Color(0.44f, 0.49f, 0.34f) : Color(0.6f, 0.6f, 0.55f);
                    if (cx == -200) foot.x = -175;
                } else if (i == 0) {
                    name = "Trailer";
                    size = {12, random.Range(4, 6), 30};
                    color = {0.86f, 0.85f, 0.78f};
                } else {
                    name = cz > 50 && cz < 150 ? "BossWarehouse" : "Warehouse";
                    size = {50, random.Range(12, 20), 60};
                    color = {0.56f, 0.46f, 0.36f};
                }
                SceneNode building = Building(name, foot, size, color);
                bands.Add(std::move(building));
            }
        }
        blocks.Add(std::move(bands));
    }

    // ---- Park ----

    SceneNode Park() {
        SceneNode park = Container("Park");
        for (int i = 0; i < 12; ++i) {
            const float angle = static_cast<float>(i) * 30.0f * engine::Mathf::Deg2Rad;
            const Vector3 at(10 + 30 * std::cos(angle), kSidewalkHeight, 10 + 30 * std::sin(angle));
            SceneNode tree = Painted(Box("Tree", "ComplexStaticObject", at + Vector3(0, 3, 0), {1, 6, 1}), kFoliage);
            tree.tag = "CameraTransparent";
            park.Add(std::move(tree));
        }
        park.Add(Painted(Box("LowWall", "ComplexStaticObject", {-30, kSidewalkHeight + 0.45f, -25}, {16, 0.9f, 0.5f}), kStone));
        park.Add(Painted(Box("LowWall", "ComplexStaticObject", {30, kSidewalkHeight + 0.45f, 35}, {16, 0.9f, 0.5f}), kStone));
        park.Add(Painted(Box("Planter", "ComplexStaticObject", {-25, kSidewalkHeight + 0.6f, 30}, {3, 1.2f, 3}), kFoliage));
        park.Add(Painted(Box("Planter", "ComplexStaticObject", {35, kSidewalkHeight + 0.6f, -20}, {3, 1.2f, 3}), kFoliage));
        Count("trees", 12);
        return park;
    }

    // ---- Subway ----

    SceneNode Subway() {
        SceneNode subway = Container("Subway");
        const float slope = std::atan2(kPitDepth + kSidewalkHeight, kPitLength) * engine::Mathf::Rad2Deg;
        for (const Station& s : kStations) {
            SceneNode station = Point(std::string("Metro_") + s.name, s.position);
            const Vector3 p = s.position;
            // Stairs from the south end of the pit down to its north end, over its floor.
            station.Add(Painted(Under(p, Box("Stairs", "ComplexStaticObject", p + Vector3(0, (kSidewalkHeight - kPitDepth) / 2, 0),
                                             {kPitWidth, 0.3f, std::hypot(kPitLength, kPitDepth + kSidewalkHeight)}, false, slope)),
                                kConcrete));
            station.Add(Painted(Under(p, Box("PitFloor", "ComplexStaticObject", p + Vector3(0, -kPitDepth - 0.5f, 0), {kPitWidth, 1, kPitLength})),
                                kConcrete));
            SceneNode trigger = Box("MetroTrigger", "Triggers", {0, -2.5f, kPitLength / 2 - 1.5f}, {kPitWidth, 1, 3}, true);
            station.Add(std::move(trigger));
            station.Add(Point("EnterPoint", {kPitWidth / 2 + 1.5f, kSidewalkHeight, -kPitLength / 2}));
            SceneNode death = Point("DeathBox", {0, kSidewalkHeight, -kPitLength / 2 - 5});
            death.scale = {10, 4, 10};
            station.Add(std::move(death));
            station.Add(Point("MetroMarkForMiniMap", Vector3::zero));
            station.Add(Cutscene("EnterCutscene", kStationEnterCutscene, {0, 2, -kPitLength / 2 - 8}));
            station.Add(Cutscene("ExitCutscene", kStationExitCutscene, {0, 2, -kPitLength / 2 - 8}, 180));
            SceneNode camera = Box("CameraEvent", "Triggers", {0, -1, 0}, {kPitWidth, 4, kPitLength}, true);
            camera.components.push_back(StairsCameraEvent());
            station.Add(std::move(camera));
            subway.Add(std::move(station));
        }
        Count("subwayStations", static_cast<int>(kStations.size()));
        return subway;
    }

    // Down the stairs the camera comes in close, over half a second, and goes back out on the way up.
    static Json StairsCameraEvent() {
        return {{"type", "CameraEvent"},       {"Type", kConfigParamEvent}, {"StringParam0", "Distance"},
                {"ConfigParamValueType", kRange}, {"ConfigParamFloat", 1.2},    {"SmoothFloatParams", true},
                {"SmoothTimeout", 0.5},           {"RestoreOnExit", true}};
    }

    // ---- Garage ----

    SceneNode Garage() {
        // Open to the street z = -150 in the north.
        const Vector3 at = kGarage;
        SceneNode garage = Point("Garage", at);
        const float w = kGarageWidth, h = kGarageHeight, d = kGarageDepth;
        auto wall = [&](const char* name, Vector3 local, Vector3 size) {
            garage.Add(Painted(Under(at, Box(name, "SimpleStaticObject", at + local, size)), WallColor(District::Garage, 1)));
        };
        wall("WallWest", {-w / 2 + 0.25f, h / 2, 0}, {0.5f, h, d});
        wall("WallEast", {w / 2 - 0.25f, h / 2, 0}, {0.5f, h, d});
        wall("WallSouth", {0, h / 2, -d / 2 + 0.25f}, {w, h, 0.5f});
        wall("Roof", {0, h + 0.25f, 0}, {w, 0.5f, d});
        // A ramp up the east side to the roof deck, from the open north end to a landing in the south.
        const float deck = kGarageDeck, landing = kRampLanding, run = d - landing, rampWidth = kRampWidth;
        const float slope = std::atan2(deck, run) * engine::Mathf::Rad2Deg;
        const float rampX = kRampX;
        garage.Add(Painted(Under(at, Box("Ramp", "SimpleStaticObject", at + Vector3(rampX, deck / 2 - 0.15f, d / 2 - run / 2),
                                         {rampWidth, 0.3f, std::hypot(run, deck)}, false, slope)),
                           kConcrete));
        garage.Add(Painted(Under(at, Box("Landing", "SimpleStaticObject", at + Vector3(rampX, deck - 0.25f, -d / 2 + landing / 2),
                                         {rampWidth, 0.5f, landing})),
                           kConcrete));
        SceneNode sensor = Point("GarageSensor", Vector3(-120, 0, -170) - at + Vector3(0, kSidewalkHeight, 0));
        sensor.layer = "Triggers";
        sensor.components.push_back({{"type", "BoxCollider"}, {"isTrigger", true}, {"center", Vec({0, 2, 0})}, {"size", Vec({8, 4, 10})}});
        garage.Add(std::move(sensor));
        Count("buildings");
        return garage;
    }

    // ---- The powers course ----

    // A box standing on the sidewalk at `foot` (x and z), `size` big.
    SceneNode Standing(std::string name, std::string layer, Vector3 foot, Vector3 size) {
        return Box(std::move(name), std::move(layer), foot + Vector3(0, size.y / 2, 0), size);
    }

    // The walls are on the static object layer the rope pulls the hero to and the climbing
    // sensors hold; the hoarding is on "Default", which neither takes, so that a fast move into
    // it is the guard's alone to stop.
    SceneNode Obstacles() {
        SceneNode obstacles = Container("Obstacles");
        obstacles.Add(Painted(Standing("LowWall", "ComplexStaticObject", kVaultWall, kVaultWallSize), kStone));
        obstacles.Add(Painted(Standing("Fence", "ComplexStaticObject", kFence, kFenceSize), kConcrete));
        obstacles.Add(Painted(Standing("ClimbWall", "ComplexStaticObject", kClimbWall, kClimbWallSize), kConcrete));
        obstacles.Add(Painted(Standing("Hoarding", "Default", kHoarding, kHoardingSize), kHoardingColor));
        Count("obstacles", static_cast<int>(obstacles.children.size()));
        return obstacles;
    }

    // ---- Named points ----

    SceneNode Points() {
        SceneNode points = Container("Points");
        points.Add(Named(Point(kHospitalPoint, {-200, 0.1f + kSidewalkHeight, 159}, 180)));
        points.Add(Named(Point(kPolicePoint, {200, 0.1f + kSidewalkHeight, -159}, 0)));
        SceneNode ports = Container("Ports");
        for (int i = 0; i < kPortCount; ++i) ports.Add(Named(Point(PortName(i), {-300.0f + 300.0f * static_cast<float>(i), 0.1f, -416}, 0)));
        points.Add(std::move(ports));
        // Quest start places on sidewalks, one per mark on the map, where the quest file puts them.
        SceneNode starts = Container("QwestStartPoints");
        for (std::size_t i = 0; i < questStarts.size(); ++i) {
            starts.Add(Point("QwestStart_" + std::to_string(i), questStarts[i].position + Vector3(0, kSidewalkHeight, 0)));
        }
        points.Add(std::move(starts));
        // The pad is a flat disc on the tallest roof.
        SceneNode helipad = Point("Helipad", tallestRoof + Vector3(0, 0.1f, 0));
        SceneNode pad = Point("Pad", {0, -0.05f, 0});
        pad.scale = {12, 0.05f, 12};
        helipad.Add(Painted(std::move(pad), kHelipad, "Cylinder"));
        points.Add(std::move(helipad));
        Count("questStarts", static_cast<int>(questStarts.size()));
        Count("ports", kPortCount);
        return points;
    }

    // The bots' routes, as named points (content/README.md, "The city"); they move with the layout.
    SceneNode BotRoutes() {
        SceneNode routes = Container("BotRoutes");
        const float sidewalk = kHeroSpawn.z;
        const Vector3 ramp = kGarage + Vector3(kRampX, 0, 0);
        const float roof = kGarage.y + kGarageDeck, north = kGarage.z + kGarageDepth / 2;
        const float landing = kGarage.z - kGarageDepth / 2 + kRampLanding / 2;
        SceneNode walker = Container("Walker");
        walker.Add(Point("Walk", {kHeroSpawn.x - 12, kSidewalkHeight, sidewalk}));
        walker.Add(Point("Run", {kHeroSpawn.x - 60, kSidewalkHeight, sidewalk}));
        walker.Add(Point("Sprint", {kGarage.x + 28, kSidewalkHeight, sidewalk}));
        walker.Add(Point("Crouch", {kGarage.x + 20, kSidewalkHeight, sidewalk}));
        // Square in front of the ramp's foot: met from the side, its edge is a step the hero
        // clears or not by a hair, and frame rates fall either way.
        walker.Add(Point("RampFoot", {ramp.x, kSidewalkHeight, north + 1}));
        walker.Add(Point("RampTop", {ramp.x, roof, landing + 0.5f}));
        walker.Add(Point("RoofWest", {kGarage.x + 1, roof, landing + 0.5f}));
        walker.Add(Point("Street", {kGarage.x + 1, 0, kHeroStreet}));
        walker.Add(Point("Kerb", {kGarage.x + 1, kSidewalkHeight, sidewalk}));
        walker.Add(Point("Back", {kGarage.x + 40, kSidewalkHeight, sidewalk}));
        routes.Add(std::move(walker));
        // The gunner's: where it stands to fire, the chest it shoots at, where its grenade and its
        // rocket go (the chests of the far dummies, among the props), and where it stands to strike
        // the row's west dummy.
        SceneNode gunner = Container("Gunner");
        const float chest = kSidewalkHeight + 1.3f;
        gunner.Add(Point("Firing", kYard + Vector3(0, 0, kFiringZ)));
        gunner.Add(Point("Target", kYard + Vector3(kDummyRow[3], chest - kYard.y, kDummyRowZ)));
        gunner.Add(Point("Grenade", kYard + Vector3(3, chest - kYard.y, kBlastZ)));
        gunner.Add(Point("Rocket", kYard + Vector3(-3, chest - kYard.y, kBlastZ)));
        gunner.Add(Point("Melee", kYard + Vector3(kDummyRow[0], 0, kDummyRowZ + kDummySize.z / 2 + 0.6f)));
        gunner.Add(Point("MeleeTarget", kYard + Vector3(kDummyRow[0], chest - kYard.y, kDummyRowZ)));
        routes.Add(std::move(gunner));
        SceneNode flyOver = Container("FlyOver");
        const float r = kFlyOverReach, y = kFlyOverHeight;
        flyOver.Add(Point("SouthWest", {-r, y, -r}));
        flyOver.Add(Point("SouthEast", {r, y, -r}));
        flyOver.Add(Point("East", {r, y, 0}));
        flyOver.Add(Point("West", {-r, y, 0}));
        flyOver.Add(Point("NorthWest", {-r, y, r}));
        flyOver.Add(Point("NorthEast", {r, y, r}));
        flyOver.Add(Point("Middle", {0, y, 0}));
        routes.Add(std::move(flyOver));
        routes.Add(PowersRoute());
        routes.Add(FighterRoute());
        routes.Add(DriverRoute());
        routes.Add(HeroesRoute());
        routes.Add(QuesterRoute());
        return routes;
    }

    // The quester's: where people stand close together for a combo, the gang's guards in their
    // block. Its quest places come from the quest file.
    SceneNode QuesterRoute() {
        SceneNode quester = Container("Quester");
        quester.Add(Point("Crowd", {kGangBlock.x, kSidewalkHeight, kGangBlock.z}));
        return quester;
    }

    // The heroes bot's: where the skills are played, on the spawn's sidewalk among the people
    // and a few steps from the yard's dummies; where the transformer changes, on the street
    // east of the spawn with the street ahead to drive along; and a point high above the spawn,
    // past the flight ceiling, where the flying hero dies.
    SceneNode HeroesRoute() {
        SceneNode heroes = Container("Heroes");
        heroes.Add(Point("Skills", {kHeroSpawn.x - 6, kSidewalkHeight, kHeroSpawn.z}));
        heroes.Add(Point("Transform", {kHeroSpawn.x + 15, 0, kHeroStreet}));
        heroes.Add(Point("FlyUp", {kHeroSpawn.x, kHeroFlightDeath, kHeroSpawn.z}));
        return heroes;
    }

    // The driver bot's: the run-up on the hero's street centre line north of the powers course's
    // climbing block, whose north face is the wall it crashes into (the street from the parked
    // cars west of the spawn has no crossing on the way and no walking line across it); and the
    // sidewalk across the street, where the hero waits for the wreck: the way there and on west
    // to the parked cars keeps clear of the Market station's pit.
    SceneNode DriverRoute() {
        SceneNode driver = Container("Driver");
        driver.Add(Point("RunUp", {kClimbWall.x, 0, kHeroStreet}));
        driver.Add(Point("Wall", {kClimbWall.x, kSidewalkHeight + 1, kClimbWall.z + kClimbWallSize.z / 2}));
        driver.Add(Point("Safe", {kClimbWall.x + 10, kSidewalkHeight, kHeroStreet + kSidewalkCenter}));
        return driver;
    }

    // The fighter's: the flight up, along the street and round the corner to beside the gang's
    // block, where it comes down, the civilians on that street, and the walk into the block.
    SceneNode FighterRoute() {
        SceneNode fighter = Container("Fighter");
        fighter.Add(Point("Civilians", {kFighterStreet, 0, kWalkers[2].at.z}));
        fighter.Add(Point("FlyUp", {kHeroSpawn.x, kFighterFlight, kHeroStreet}));
        fighter.Add(Point("Corner", {kFighterStreet, kFighterFlight, kHeroStreet}));
        fighter.Add(Point("Over", {kFighterStreet, kFighterFlight, kGangBlock.z}));
        fighter.Add(Point("Drop", {kFighterStreet, kFighterDrop, kGangBlock.z}));
        fighter.Add(Point("Block", {kGangBlock.x, kSidewalkHeight, kGangBlock.z}));
        return fighter;
    }

    // The powers bot's: the lamp post west of the spawn and the yard's ragdoll to drag, the run at
    // the low wall, the block's face to rope to and its top edge, up and over the roof line east
    // of the lot, the height to glide from and land hard, and the hoarding for the fast move.
    SceneNode PowersRoute() {
        SceneNode powers = Container("Powers");
        const float lampPost = 5, fromStreet = 7.5f;
        powers.Add(Point("Prop", {kHeroSpawn.x - lampPost, kSidewalkHeight + lampPost / 2, kHeroStreet - fromStreet}));
        powers.Add(Point("Ragdoll", kYard + kYardRagdoll + Vector3(0, 0, kRagdollHipsHeight)));
        const float wallWest = kVaultWall.x - kVaultWallSize.x / 2, climbWest = kClimbWall.x - kClimbWallSize.x / 2;
        powers.Add(Point("VaultRun", {wallWest - 8, kSidewalkHeight, kCourseZ}));
        powers.Add(Point("VaultWall", {wallWest, kSidewalkHeight, kCourseZ}));
        powers.Add(Point("RopeStand", {climbWest - 9, kSidewalkHeight, kCourseZ}));
        powers.Add(Point("RopeWall", {climbWest, kSidewalkHeight + 2.65f, kCourseZ}));
        powers.Add(Point("ClimbTop", {kClimbWall.x, kSidewalkHeight + kClimbWallSize.y, kCourseZ}));
        powers.Add(Point("FlyUp", {kClimbWall.x, kRoofLine.y - 2, kCourseZ}));
        powers.Add(Point("RoofLine", kRoofLine));
        powers.Add(Point("Glide", kGlide));
        powers.Add(Point("KnockDown", {kGlide.x, kSidewalkHeight, kGlide.z}));
        const float hoardingNorth = kHoarding.z + kHoardingSize.z / 2;
        powers.Add(Point("TunnelStand", {kHoarding.x, kSidewalkHeight, hoardingNorth + 2.5f}));
        powers.Add(Point("TunnelWall", {kHoarding.x, kSidewalkHeight + 1.5f, hoardingNorth}));
        return powers;
    }

    SceneNode Races() {
        SceneNode manager = Container("RaceManager");
        for (SceneNode race : {Point("Race_0", {-300, 0, -52}, 90), Point("Race_1", {-448, 0, -300}, 0)}) {
            race.Add(Cutscene("EnterCutscene", kRaceEnterCutscene, Vector3::zero));
            race.Add(Cutscene("ExitCutscene", kRaceExitCutscene, Vector3::zero));
            manager.Add(std::move(race));
        }
        SceneNode nodes = Container("RaceNodes");
        const std::vector<std::vector<Vector3>> checkpoints = {
            {{-50, 0, -50}, {250, 0, -50}, {250, 0, 250}, {-250, 0, 250}, {-250, 0, -50}},
            {{-450, 0, 200}, {-450, 0, 450}, {0, 0, 450}, {450, 0, 450}, {450, 0, -400}, {0, 0, -400}, {-450, 0, -400}}};
        for (std::size_t r = 0; r < checkpoints.size(); ++r) {
            SceneNode race = Container("Race_" + std::to_string(r));
            for (std::size_t i = 0; i < checkpoints[r].size(); ++i) race.Add(Point("Checkpoint_" + std::to_string(i), checkpoints[r][i]));
            Count("raceCheckpoints", static_cast<int>(checkpoints[r].size()));
            nodes.Add(std::move(race));
        }
        manager.Add(std::move(nodes));
        Count("races", 2);
        return manager;
    }

    // Camera trigger on the tallest roof, ambient zones, the robot yard's fast-spawn area.
    SceneNode Volumes() {
        SceneNode volumes = Container("Volumes");
        SceneNode roof = Box("CameraEvent_Roof", "Triggers", tallestRoof + Vector3(0, 2, 0), {20, 4, 20}, true);
        // The tower shakes under the hero as it steps onto the roof.
        roof.components.push_back({{"type", "CameraEvent"}, {"Type", kEffectEvent}, {"CameraEffect", kEarthquake}});
        volumes.Add(std::move(roof));
        auto zone = [](std::string name, Vector3 at) {
            SceneNode node = Point(std::move(name), at);
            node.layer = "AmbiantSound";
            node.Add(Point("AudioSorses", Vector3::zero));
            return node;
        };
        SceneNode downtown = zone("AmbientSoundPoint_Downtown", {0, 0, 0});
        downtown.Add(zone("AmbientSoundPoint_Park", {0, 0, 0}));
        volumes.Add(std::move(downtown));
        volumes.Add(zone("AmbientSoundPoint_Harbour", {0, 0, -440}));
        volumes.Add(zone("AmbientSoundPoint_Base", {-300, 0, 400}));
        SceneNode fastSpawn = Box("FastSpawnArea", "Triggers", {250, 2, 400}, {20, 4, 20}, true);
        fastSpawn.components.push_back({{"type", "FastSpawnArea"}});
        volumes.Add(std::move(fastSpawn));
        Count("ambientZones", 4);
        return volumes;
    }

    // ---- Stashed objects ----

    struct PropKind {
        const char* name;
        float along;
        float fromStreet;
        Vector3 size;
        Color color;
    };

    // A prop standing on the sidewalk at `at` (x and z), stashed with its sector.
    void AddProp(SceneNode& props, const PropKind& kind, Vector3 at, Vector3 size) {
        at.y = kSidewalkHeight + size.y / 2;
        SceneNode prop = Painted(Box(std::string("Prop_") + kind.name, "SmallDynamic", at, size), kind.color);
        // Static until a hard knock or a blast makes it a body of its own.
        prop.components.push_back({{"type", "PseudoDynamicObject"}, {"BodyMass", 100}, {"StayImpulse", 1000}, {"MaxVelocity", 75}});
        Stashed(props.Add(std::move(prop)), stashedProps);
        Count("props");
    }

    // Street furniture along each side of every inner block, on the sidewalk clear of the walking
    // lines, and a few more among the yard's far dummies for the blasts to throw.
    SceneNode Props() {
        SceneNode props = Container("Props");
        const std::array<PropKind, 5> kinds = {{{"LampPost", -25, 7.5f, {0.3f, 5, 0.3f}, {0.25f, 0.26f, 0.28f}},
                                                {"LampPost", 25, 7.5f, {0.3f, 5, 0.3f}, {0.25f, 0.26f, 0.28f}},
                                                {"Bench", -8, 10.5f, {1.8f, 0.5f, 0.5f}, {0.45f, 0.3f, 0.18f}},
                                                {"Bin", 8, 10.5f, {0.5f, 0.9f, 0.5f}, {0.18f, 0.35f, 0.22f}},
                                                {"Hydrant", 35, 10.5f, {0.4f, 0.8f, 0.4f}, {0.8f, 0.15f, 0.12f}}}};
        for (int bx = 0; bx < 7; ++bx) {
            for (int bz = 0; bz < 7; ++bz) {
                const float cx = -300.0f + 100.0f * static_cast<float>(bx), cz = -300.0f + 100.0f * static_cast<float>(bz);
                // Sides: south, north, west, east; a hydrant on every other side.
                for (int side = 0; side < 4; ++side) {
                    for (std::size_t k = 0; k < kinds.size(); ++k) {
                        if (k == 4 && side % 2 == 1) continue;
                        const PropKind& kind = kinds[k];
                        const float inset = 50 - kind.fromStreet;
                        Vector3 at;
                        Vector3 size = kind.size;
                        switch (side) {
                            case 0: at = {cx + kind.along, 0, cz - inset}; break;
                            case 1: at = {cx - kind.along, 0, cz + inset}; break;
                            case 2: at = {cx - inset, 0, cz + kind.along}; size = {size.z, size.y, size.x}; break;
                            default: at = {cx + inset, 0, cz - kind.along}; size = {size.z, size.y, size.x}; break;
                        }
                        AddProp(props, kind, at, size);
                    }
                }
            }
        }
        const std::array<std::pair<std::size_t, Vector3>, 4> yard = {{{0, {-6, 0, kBlastZ - 3}},
                                                                     {2, {0, 0, kBlastZ - 2.5f}},
                                                                     {3, {-2, 0, kBlastZ + 2}},
                                                                     {4, {2, 0, kBlastZ + 3}}}};
        for (const auto& [k, local] : yard) AddProp(props, kinds[k], kYard + local, kinds[k].size);
        return props;
    }

    // The pedestrian mix of each district, at its middle: downtown's and the park's civilians, the
    // residential blocks' with workers, the police district's with officers, each gang's block
    // with its own, the trailer park's rednecks, the base's soldiers and the harbour's workers.
    void AddDistrictMixes(SceneNode& weights) {
        struct Mix {
            const char* district;
            Vector3 at;
            std::vector<std::pair<const char*, float>> chances;
        };
        const std::array<Mix, 10> mixes = {{
            {"Downtown", {0, 0, -100}, {{"CivilianA", 3}, {"CivilianB", 3}, {"CivilianC", 2}}},
            {"Park", {10, 0, 10}, {{"CivilianA", 1}, {"CivilianB", 1}, {"CivilianC", 1}}},
            {"Residential", {-200, 0, -200}, {{"CivilianA", 2}, {"CivilianB", 2}, {"CivilianC", 2}, {"Worker", 1}}},
            {"Police", {200, 0, -200}, {{"CivilianA", 2}, {"CivilianB", 2}, {"PoliceOfficer", 1}}},
            {"Gang", {250, 0, 200}, {{"CivilianA", 1}, {"CivilianC", 1}, {"Gangster", 1}}},
            {"Mafia", {-300, 0, 350}, {{"CivilianB", 1}, {"CivilianC", 1}, {"Mafioso", 1}}},
            {"Yakuza", {300, 0, -300}, {{"CivilianA", 1}, {"CivilianB", 1}, {"Yakuza", 1}}},
            {"TrailerPark", {-420, 0, 0}, {{"Redneck", 1}, {"CivilianA", 1}}},
            {"Base", {-300, 0, 420}, {{"Soldier", 1}}},
            {"Harbour", {0, 0, -430}, {{"Worker", 1}}},
        }};
        for (const Mix& mix : mixes) {
            SceneNode point = Point(std::string("CivilianWeight_") + mix.district, mix.at);
            Json chances = Json::array();
            for (const auto& [npc, weight] : mix.chances) {
                chances.push_back({{"Prefab", {{"template", std::string(kNpcFolder) + npc}}}, {"Percent", weight}});
            }
            point.components.push_back({{"type", "CivilianWeightObject"}, {"Distribution", {{"Chances", chances}}}});
            weights.Add(std::move(point));
        }
        Count("districtMixes", static_cast<int>(mixes.size()));
    }

    // The garage's car and the cars parked at the kerbs, each kept by its respawner; a few have a
    // driver in the seat.
    void ParkedCars(SceneNode& respawners) {
        struct Parked {
            const char* model;
            const char* driver;
        };
        const std::array<Parked, 14> cars = {{{"Alpine", nullptr}, {"Taxi", "TaxiDriver"}, {"Van", nullptr},
                                              {"Universal", "CivilianDriver"}, {"Police", "PoliceDriver"},
                                              {"Ambulance", nullptr}, {"Alpine", nullptr}, {"Taxi", nullptr},
                                              {"Universal", nullptr}, {"Van", "CivilianDriver"}, {"Alpine", nullptr},
                                              {"Ambulance", nullptr}, {"Universal", nullptr}, {"Alpine", nullptr}}};
        auto place = [&](const std::string& name, Vector3 at, float yaw, Json respawner) {
            SceneNode node = Point("Respawner_" + name, at, yaw);
            node.components.push_back(std::move(respawner));
            Stashed(respawners.Add(std::move(node)), stashedRespawners);
            Count("respawners");
        };
        Json garage = Respawner(std::string(kVehicleFolder) + "Alpine", kEntity, kCarRespawnTime);
        garage["type"] = "ControlableObjectRespawner";
        place("GarageRespawner", {-120, kSidewalkHeight, -182}, 0, std::move(garage));
        Count("garageVehicles");
        // In bays on the road beside the kerb, facing along the street, clear of the sidewalk's
        // walking lines: the first in the bay beside the hero's spawn, a step from the hero's reach,
        // facing west with its driver's door on the kerb; the second across the hero's street, west
        // of the spawn; the others on the north-south streets between their crossings.
        for (std::size_t i = 0; i < cars.size(); ++i) {
            Vector3 at{kStreets[i % kStreets.size()] + kParkingBay, 0,
                       -300.0f + 100.0f * static_cast<float>(i % 7) + random.Range(-20, 20)};
            float yaw = 0;
            if (i == 0) {
                at = {kHeroSpawn.x + kSpawnBayAhead, 0, kHeroStreet - kParkingBay};
            } else if (i == 1) {
                at = {-25.0f, 0, kHeroStreet + kParkingBay};
            }
            if (i < 2) yaw = 270;
            Json respawner = Respawner(std::string(kVehicleFolder) + cars[i].model, kEntity, kCarRespawnTime);
            if (cars[i].driver) respawner["DriverPrefab"] = {{"template", std::string(kDriverFolder) + cars[i].driver}};
            place(std::string("Parked") + cars[i].model, at, yaw, std::move(respawner));
            Count(cars[i].driver ? "parkedCarsWithDriver" : "parkedCarsEmpty");
        }
    }

    // A respawner keeping one copy of `prefab` at its place (`ObjectType` Entity 0, Pickup 1).
    static Json Respawner(const std::string& prefab, int type, float respawnTime, bool guard = false, bool maniac = false) {
        return {{"type", "ObjectRespawner"}, {"ObjectPrefab", {{"template", prefab}}}, {"ObjectType", type},
                {"RespawnTime", respawnTime}, {"SpawnGuardNpc", guard}, {"SpawnManiacNpc", maniac}};
    }

    // The respawners of guards, people and pickups, and the places where those of vehicles and
    // the boss will stand.
    SceneNode Respawners() {
        SceneNode respawners = Container("Respawners");
        auto place = [&](const std::string& kind, Vector3 at, float yaw = 0, Json respawner = nullptr) {
            SceneNode node = Point("Respawner_" + kind, at, yaw);
            if (!respawner.is_null()) node.components.push_back(std::move(respawner));
            Stashed(respawners.Add(std::move(node)), stashedRespawners);
            Count("respawners");
        };
        ParkedCars(respawners);
        place("RaceGarage", {-462, 0, 0}, 0);
        for (int i = 0; i < 3; ++i) place("ParkedMotorcycle", {-kParkingBay + 100.0f * static_cast<float>(i - 1) - 50, 0, 20.0f}, 0);
        // In the alley along x = 0 of the blocks south and north of the park.
        for (float z : {-280.0f, -180.0f, 120.0f, 220.0f}) place("ParkedBicycle", {0, kSidewalkHeight, z}, 0);
        place("Tank", {-220, 0.15f, 410}, 90);
        place("Helicopter", {-300, 0.15f, 400}, 0);
        place("Helicopter", tallestRoof + Vector3(0, 0.1f, 0), 0);
        place("Mech_Bigfoot", {280, 0.15f, 400}, 180);
        place("Mech_Spider", {320, 0.15f, 400}, 180);
        Count("parkedVehicles", 14 + 3 + 4 + 1 + 2 + 2);

        // Guards in a line along their district's alley (or yard), clear of the buildings.
        struct Guards {
            const char* faction;
            const char* npc;
            int count;
            Vector3 anchor;
        };
        // The gang holds the block of its district nearest the middle of the city.
        const std::array<Guards, 6> guards = {{{"Gang", "Gangster", 8, kGangBlock},
                                               {"Mafia", "Mafioso", 6, {-300, 0, 300}},
                                               {"Yakuza", "Yakuza", 6, {300, 0, -300}},
                                               {"Rednecks", "Redneck", 6, {-420, 0, 0}},
                                               {"Military", "Soldier", 8, {-262, 0, 400}},
                                               {"Police", "PoliceOfficer", 4, {200, 0, -200}}}};
        for (const Guards& g : guards) {
            for (int i = 0; i < g.count; ++i) {
                const float along = 3.0f * (static_cast<float>(i) - static_cast<float>(g.count - 1) / 2);
                place(std::string("Guard_") + g.faction, g.anchor + Vector3(0, kSidewalkHeight, along), 0,
                      Respawner(std::string(kNpcFolder) + g.npc, kEntity, kGuardRespawnTime, true));
            }
            Count("guards", g.count);
        }
        // The trailer park's two who attack everyone.
        for (const float z : {10.0f, -110.0f}) {
            place("Maniac", {-420, kSidewalkHeight, z}, 0, Respawner(std::string(kNpcFolder) + "Redneck", kEntity, kGuardRespawnTime, false, true));
        }
        Count("maniacs", 2);
        // q_boss's boss, kept out until its quest reaches the fight.
        Json boss = Respawner(std::string(kNpcFolder) + "Boss", kEntity, kGuardRespawnTime, true);
        boss["type"] = "ObjectBossRespawner";
        boss["QuestName"] = "q_boss";
        boss["TaskName"] = "Defeat the boss";
        place("Boss", {362, kSidewalkHeight, 100}, 270, std::move(boss));
        for (const Walker& walker : kWalkers) {
            place("Civilian", walker.at, 0, Respawner(std::string(kNpcFolder) + walker.npc, kEntity, kPeopleRespawnTime));
        }
        Count("civilians", static_cast<int>(kWalkers.size()));

        // Pickups on the sidewalks near the grid intersections, each kind's templates in turn; the
        // weapon pickups' places wait for their templates.
        struct Pickups {
            const char* kind;
            int count;
            float respawnTime;
            std::vector<const char*> templates;
        };
        const std::array<Pickups, 5> pickups = {{{"Money", 10, 60, {"Money"}},
                                                 {"Ammo", 12, 90, {"Bullets_mm9", "Bullets_cal12", "Bullets_NATO556mm", "Bullets_mm762", "Bullets_Magnum357", "Bullets_Grenade"}},
                                                 {"Health", 8, 120, {"HealthPack_Small", "HealthPack_Medium", "HealthPack_Large"}},
                                                 {"Energy", 4, 90, {"Energy"}},
                                                 {"Weapon", 6, 120, {}}}};
        int n = 0;
        for (const Pickups& p : pickups) {
            for (int i = 0; i < p.count; ++i, ++n) {
                const float x = kStreets[static_cast<std::size_t>(n * 3) % kStreets.size()] + kSidewalkCenter;
                const float z = kStreets[static_cast<std::size_t>(n * 5 + n / 8) % kStreets.size()] + 20 + random.Range(0, 40);
                Json respawner = nullptr;
                if (!p.templates.empty()) {
                    const char* prefab = p.templates[static_cast<std::size_t>(i) % p.templates.size()];
                    respawner = Respawner(std::string(kPickupFolder) + prefab, kPickup, p.respawnTime);
                }
                place(std::string("Pickup_") + p.kind, {x, kSidewalkHeight + 0.5f, z}, 0, std::move(respawner));
            }
            Count("pickups", p.count);
        }
        return respawners;
    }

    // The collectible sets, five each: roofs, the park, under the quay and the base.
    SceneNode Collections() {
        SceneNode collections = Container("Collections");
        std::vector<std::pair<const char*, Vector3>> items;
        // Every third downtown roof, half a metre up.
        for (std::size_t i = 0; i < downtownRoofs.size() && items.size() < 5; i += 3) {
            items.emplace_back("Pintler", downtownRoofs[i] + Vector3(0, 0.5f, 0));
        }
        const std::array<std::pair<const char*, Vector3>, 10> ground = {{
                                                                          {"BrokenSword", {-30, 0, -30}},
            {"BrokenSword", {35, 0, -30}}, {"BrokenSword", {-30, 0, 35}}, {"BrokenSword", {40, 0, 40}},
            {"BrokenSword", {10, 0, -35}}, {"MadMouse", {-200, -1, -422}}, {"MadMouse", {100, -1, -422}},
            {"MadMouse", {300, -1, -422}}, {"MadMouse", {-300, 0, 380}},  {"MadMouse", {-360, 0, 420}}}};
        for (auto [set, at] : ground) {
            // Under the quay they float in the water; elsewhere half a metre above the sidewalk.
            if (at.y == 0) at.y = kSidewalkHeight + 0.5f;
            items.emplace_back(set, at);
        }
        for (const auto& [set, at] : items) {
            SceneNode node = Point(std::string("CollectionItem_") + set, at);
            Stashed(collections.Add(std::move(node)), stashedRespawners);
        }
        Count("collectibles", static_cast<int>(items.size()));
        return collections;
    }

    // Two packs per grid intersection, north-south and east-west, crossing directions half a
    // cycle apart. Each governs the two approaches of its street: red (two lamps and the two
    // obstacle boxes) 10 s, yellow 2 s, green 10 s.
    SceneNode TrafficLights() {
        SceneNode lights = Container("Traffic Lights");
        for (float x : kStreets) {
            for (float z : kStreets) {
                lights.Add(TrafficLightPack("TrafficLight_NS", {x, 0, z}, {0, 0, 1}, false));
                lights.Add(TrafficLightPack("TrafficLight_EW", {x, 0, z}, {1, 0, 0}, true));
            }
        }
        Count("trafficLights", static_cast<int>(lights.children.size()));
        return lights;
    }

    // The red box stands across an approach's two lanes (0.25 to 6.75 m right of the centre line)
    // 13 m before the centre, in front of the lanes' ends (12 m) and of the crossing.
    static constexpr float kStopLine = 13, kObstacleRight = 3.5f, kObstacleAcross = 6.5f, kObstacleDepth = 1;
    // The pole stands on the corner at the right of the approach, just short of the crossing, its
    // lamps (red on top) on the face that the traffic sees.
    static constexpr float kPoleAlong = 11.5f, kPoleRight = kKerb + 0.5f, kPoleHeight = 4.5f, kPoleWidth = 0.15f;
    static constexpr float kLampSize = 0.3f, kLampDepth = 0.12f, kLampPitch = 0.35f, kTopLampBelowTop = 0.25f;
    static constexpr float kRedTime = 10, kYellowTime = 2, kGreenTime = 10;
    static constexpr Color kPoleColor{0.25f, 0.26f, 0.28f};
    static constexpr std::array<Color, 3> kLampColors = {{{0.9f, 0.1f, 0.08f}, {0.95f, 0.72f, 0.1f}, {0.1f, 0.8f, 0.3f}}};

    // A stashed pack at `center` governing traffic that drives along `along` and against it.
    SceneNode TrafficLightPack(std::string name, Vector3 center, Vector3 along, bool redFirst) {
        SceneNode pack = Point(std::move(name), center);
        Stashed(pack, stashedLights);
        std::array<Json, 3> objects = {Json::array(), Json::array(), Json::array()};
        for (int approach = 0; approach < 2; ++approach) {
            const Vector3 d = approach == 0 ? along : -along;
            const std::string which = std::to_string(approach);
            // The right of the way of travel (y up, left-handed).
            const Vector3 right(d.z, 0, -d.x);
            // Sizes across the way, up and along it, as the box's own axes.
            const auto oriented = [&](float across, float up, float alongIt) {
                return d.z != 0 ? Vector3(across, up, alongIt) : Vector3(alongIt, up, across);
            };
            SceneNode& box = pack.Add(Obstacle(right * kObstacleRight - d * kStopLine + Vector3(0, 1, 0), oriented(kObstacleAcross, 2, kObstacleDepth)));
            box.id = pack.id + "_o" + which;
            objects[0].push_back({{"ref", box.id}});
            const Vector3 foot = right * kPoleRight - d * kPoleAlong + Vector3(0, kSidewalkHeight, 0);
            SceneNode pole = Point("Pole", foot + Vector3(0, kPoleHeight / 2, 0));
            pole.scale = {kPoleWidth, kPoleHeight, kPoleWidth};
            pack.Add(Painted(std::move(pole), kPoleColor));
            for (std::size_t colour = 0; colour < kLampColors.size(); ++colour) {
                const float height = kPoleHeight - kTopLampBelowTop - kLampPitch * static_cast<float>(colour);
                SceneNode lamp = Painted(Point("Lamp", foot + Vector3(0, height, 0) - d * ((kPoleWidth + kLampDepth) / 2)), kLampColors[colour]);
                lamp.scale = oriented(kLampSize, kLampSize, kLampDepth);
                lamp.active = false;
                lamp.id = pack.id + "_l" + std::to_string(colour) + which;
                objects[colour].push_back({{"ref", lamp.id}});
                pack.Add(std::move(lamp));
            }
        }
        Json entries = Json::array();
        const std::array<float, 3> times = {kRedTime, kYellowTime, kGreenTime};
        for (std::size_t colour = 0; colour < objects.size(); ++colour) {
            entries.push_back({{"TrafficLight", static_cast<int>(colour)}, {"ActiveTime", times[colour]}, {"Objects", std::move(objects[colour])}});
        }
        pack.components.push_back({{"type", "TrafficLight"}, {"RedFirst", redFirst}, {"LightAndObjects", std::move(entries)}});
        return pack;
    }

    SceneNode Obstacle(Vector3 local, Vector3 size) {
        SceneNode box = Point("RedObstacle", local);
        box.layer = "TrafficPseudoObstacles";
        box.active = false;
        box.scale = size;
        box.components.push_back(Collider(true));
        return box;
    }

    // ---- Road graphs ----

    // A road graph: the scene's authoring nodes (inactive `Node` objects, linked one way by
    // reference) and the map the game reads, written from the same points and links.
    struct Graph {
        std::vector<RoadNode> nodes;
        std::vector<std::string> names;
        // The container each node stands in, "" for the graph's own.
        std::vector<std::string> groups;

        // The map is written from the positions as the scene holds them, so that both agree.
        std::size_t Add(std::string name, Vector3 position, int lineCount, std::string group = "") {
            nodes.push_back({AsWritten(position), lineCount, {}});
            names.push_back(std::move(name));
            groups.push_back(std::move(group));
            return nodes.size() - 1;
        }
        void Link(std::size_t from, std::size_t to) { nodes[from].links.push_back(to); }
    };

    // Two lanes a direction: lane 1 from 0.5 to 3.5 m off the centre line, lane 2 to 6.5, the kerb at 7.
    static constexpr int kLanes = 2;
    static constexpr float kLaneSpacer = 0.5f;
    // Two walking lines a direction on the sidewalk's middle (its centre line at 9): 8.05 to 8.65 m
    // from the street's centre one way, 9.35 to 9.95 the other.
    static constexpr int kWalkingLines = 2;
    static constexpr float kWalkingSpacer = 0.35f;

    SceneNode GraphObjects(const std::string& name, const Graph& graph, float spacerWidth) {
        SceneNode root = Container(name);
        root.active = false;
        std::vector<std::string> groupOrder;
        std::vector<SceneNode> groups;
        for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
            SceneNode node = Point(graph.names[i], graph.nodes[i].position);
            node.id = graph.names[i];
            Json links = Json::array();
            for (std::size_t to : graph.nodes[i].links) links.push_back({{"Link", {{"ref", graph.names[to]}}}, {"SpacerLineWidth", spacerWidth}});
            node.components.push_back({{"type", "Node"}, {"LineCount", graph.nodes[i].lineCount}, {"NodeLinks", std::move(links)}});
            if (graph.groups[i].empty()) {
                root.Add(std::move(node));
                continue;
            }
            auto at = std::find(groupOrder.begin(), groupOrder.end(), graph.groups[i]);
            if (at == groupOrder.end()) {
                groupOrder.push_back(graph.groups[i]);
                groups.push_back(Container(graph.groups[i]));
                at = groupOrder.end() - 1;
            }
            groups[static_cast<std::size_t>(at - groupOrder.begin())].Add(std::move(node));
        }
        for (SceneNode& group : groups) root.Add(std::move(group));
        return root;
    }

    // The traffic manager with both maps, the cars and their drivers; the district mixes go under
    // its weight points.
    SceneNode TrafficManager() {
        SceneNode manager = Container("TrafficManager");
        manager.id = "TrafficManager";
        auto templates = [](const auto& names) {
            Json list = Json::array();
            for (const char* name : names) list.push_back({{"template", std::string(kVehicleFolder) + name}});
            return list;
        };
        Json mixes = Json::array();
        for (const auto& [car, driver] : kCarDrivers) {
            const Json chance = {{"Prefab", {{"template", std::string(kDriverFolder) + driver}}}, {"Percent", 1}};
            mixes.push_back({{"Vehicle", {{"template", std::string(kVehicleFolder) + car}}},
                             {"Distribution", {{"Chances", Json::array({chance})}}}});
        }
        manager.components.push_back({{"type", "VehicleDriversWeight"},
                                      {"DefaultDriver", {{"template", std::string(kDriverFolder) + kDefaultCarDriver}}},
                                      {"VehicleDistributions", mixes}});
        manager.components.push_back({{"type", "TrafficManager"},
                                      {"CollisionDetectionLayes", kTrafficBlockingLayers},
                                      {"SerializedMapForVehicle", kVehicleMap},
                                      {"SerializedMapForPedestrian", kPedestrianMap},
                                      {"CiviliansWeightPoints", {{"ref", "CiviliansWeightPoints"}}},
                                      {"VehicleDriversWeight", {{"ref", "TrafficManager"}}},
                                      {"TrafficDriverPrefab", {{"template", kTrafficDriverTemplate}}},
                                      {"VehiclesPrefab", templates(kTrafficCars)},
                                      {"OnlyPlayerVehicles", templates(kPlayerOnlyCars)},
                                      {"MaxCountVehicles", kTrafficCap},
                                      {"MaxCountPedestrians", kTrafficCap}});
        SceneNode weights = Container("CiviliansWeightPoints");
        weights.id = "CiviliansWeightPoints";
        AddDistrictMixes(weights);
        manager.Add(std::move(weights));
        return manager;
    }

    SceneNode VehicleNodes() {
        // Every crossing of a road line along x with one along z: grid intersections, the ring's
        // T-junctions and its corners; links join neighbours along each line.
        Graph graph;
        for (float z : kLinesZ) {
            for (float x : kLinesX) graph.Add("Node_" + std::to_string(graph.nodes.size()), {x, 0, z}, kLanes);
        }
        auto index = [&](std::size_t ix, std::size_t iz) { return iz * kLinesX.size() + ix; };
        int links = 0;
        for (std::size_t iz = 0; iz < kLinesZ.size(); ++iz) {
            for (std::size_t ix = 0; ix < kLinesX.size(); ++ix) {
                if (ix + 1 < kLinesX.size()) {
                    graph.Link(index(ix, iz), index(ix + 1, iz));
                    ++links;
                }
                if (iz + 1 < kLinesZ.size()) {
                    graph.Link(index(ix, iz), index(ix, iz + 1));
                    ++links;
                }
            }
        }
        vehicleMap = WriteRoadMap(graph.nodes, kLaneSpacer);
        Count("vehicleNodes", static_cast<int>(graph.nodes.size()));
        Count("vehicleLinks", links);
        return GraphObjects("VehicleNodes", graph, kLaneSpacer);
    }

    SceneNode PedestrianNodes() {
        Graph graph;
        const std::size_t n = kStreets.size();
        // Corner (ix, iz, corner) with corners 0 SW, 1 SE, 2 NW, 3 NE of each grid intersection.
        auto id = [&](std::size_t ix, std::size_t iz, int corner) { return (iz * n + ix) * 4 + static_cast<std::size_t>(corner); };
        for (std::size_t iz = 0; iz < n; ++iz) {
            for (std::size_t ix = 0; ix < n; ++ix) {
                for (int c = 0; c < 4; ++c) {
                    const float dx = c % 2 ? kSidewalkCenter : -kSidewalkCenter, dz = c / 2 ? kSidewalkCenter : -kSidewalkCenter;
                    graph.Add("PedNode_" + std::to_string(id(ix, iz, c)), {kStreets[ix] + dx, kSidewalkHeight, kStreets[iz] + dz}, kWalkingLines);
                }
            }
        }
        int sides = 0, crossings = 0;
        for (std::size_t iz = 0; iz < n; ++iz) {
            for (std::size_t ix = 0; ix < n; ++ix) {
                // Zebra crossings: south, north, west and east arms.
                graph.Link(id(ix, iz, 0), id(ix, iz, 1));
                graph.Link(id(ix, iz, 2), id(ix, iz, 3));
                graph.Link(id(ix, iz, 0), id(ix, iz, 2));
                graph.Link(id(ix, iz, 1), id(ix, iz, 3));
                crossings += 4;
                // Block sides to the next intersection east and north.
                if (ix + 1 < n) {
                    graph.Link(id(ix, iz, 1), id(ix + 1, iz, 0));
                    graph.Link(id(ix, iz, 3), id(ix + 1, iz, 2));
                    sides += 2;
                }
                if (iz + 1 < n) {
                    graph.Link(id(ix, iz, 2), id(ix, iz + 1, 0));
                    graph.Link(id(ix, iz, 3), id(ix, iz + 1, 1));
                    sides += 2;
                }
            }
        }
        // The quay promenade, 50 m apart.
        std::size_t previous = 0;
        for (int i = 0; i < 19; ++i) {
            const std::size_t node = graph.Add("QuayNode_" + std::to_string(i), {-450.0f + 50.0f * static_cast<float>(i), 0, -416}, kWalkingLines, "Quay");
            if (i > 0) graph.Link(previous, node);
            previous = node;
        }
        // The loop around the lake, with four paths out to the park's corners.
        const std::array<std::size_t, 4> corners = {id(3, 3, 3), id(4, 3, 2), id(3, 4, 1), id(4, 4, 0)};
        const std::size_t first = graph.nodes.size();
        for (int i = 0; i < 12; ++i) {
            const float angle = static_cast<float>(i) * 30.0f * engine::Mathf::Deg2Rad;
            graph.Add("ParkNode_" + std::to_string(i), {10 + 25 * std::cos(angle), kSidewalkHeight, 10 + 25 * std::sin(angle)}, kWalkingLines, "ParkLoop");
        }
        for (int i = 0; i < 12; ++i) {
            const std::size_t node = first + static_cast<std::size_t>(i);
            graph.Link(node, first + static_cast<std::size_t>((i + 1) % 12));
            if (i % 3 == 1) graph.Link(node, corners[static_cast<std::size_t>(i / 3)]);
        }
        pedestrianMap = WriteRoadMap(graph.nodes, kWalkingSpacer);
        Count("pedestrianNodes", static_cast<int>(graph.nodes.size()));
        Count("pedestrianLinks", sides + crossings + 18 + 12 + 4);
        Count("pedestrianCrossingLinks", crossings);
        return GraphObjects("PedestrianNodes", graph, kWalkingSpacer);
    }

    Seeded random;
    std::string navMeshPath;
    SceneNode cameraRig;
    SceneNode ragdoll;
    std::vector<QuestStart> questStarts;
    SceneNode root;
    Json counts = Json::object();
    std::vector<NavMeshBuildSource> navigation;
    std::vector<Area> holes;
    const Area lake{-5, -5, 25, 25};
    std::vector<std::string> stashedProps, stashedRespawners, stashedLights;
    int stashedCount = 0;
    Vector3 tallestRoof = Vector3::zero;
    std::vector<Vector3> downtownRoofs;
    std::string vehicleMap, pedestrianMap;
};

}  // namespace

namespace {

SceneNode ReadTemplate(const std::filesystem::path& content, const char* name, const char* what) {
    const std::string path = (content / "resources" / name).string() + ".prefab.json";
    const std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) throw std::runtime_error(path + ": cannot read " + what);
    return FromTemplate(engine::ParseJson(*text, path), path);
}

}  // namespace

City BuildCity(std::uint32_t seed, const std::string& navMeshPath, const std::filesystem::path& content) {
    return CityBuilder(seed, navMeshPath, ReadTemplate(content, kCameraRigTemplate, "the camera rig's template"),
                       ReadTemplate(content, kRagdollTemplate, "the hero's ragdoll template"), ReadQuestStarts(content))
        .Build();
}

}  // namespace citygen
