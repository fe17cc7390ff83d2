/*
 * Brings the traffic up in one deferred step, then hands it to a periodic pass. Both maps are read
 * and their points filed by sector first, because the mixes for sectors around and beyond the
 * weight objects are made only where sidewalk points exist. The pools are warmed next, and only
 * then does the awaked flag let physics steps drive the spawner and let pedestrians set off at
 * once. The sector tables hold bare pointers: the manager owns the loaded points and the averaged
 * mixes, while the other mixes belong to their weight objects, which must outlive the tables.
 */
#include "vehicles/traffic_manager.h"

#include "combat/base_npc.h"
#include "combat/pedestrian_humanoid_controller.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "core/slow_update_proc.h"
#include "core/sorvale_text.h"
#include "vehicles/civilian_weight_object.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/node.h"
#include "vehicles/road_map.h"
#include "vehicles/traffic_driver.h"
#include "vehicles/vehicle_drivers_weight.h"

#include <algorithm>
#include <limits>

namespace Game::Traffic {

using namespace engine;
using GlobalComponent::PoolManager;
using GlobalComponent::SectorManager;

namespace {

// A weight object's pedestrians are warmed up in its pool this many at start.
constexpr int kPedestrianCopies = 2;
// With more weight objects than this, a sector without a mix of its own takes the nearest few.
constexpr std::size_t kNearestMixes = 3;
// Room for the active sectors (the 3 x 3 block, the block ahead in fast flight and the viewer's),
// so that the spawner's list never grows in play.
constexpr std::size_t kActiveSectorsRoom = 32;
// Room for the spawned lists at the top density.
constexpr std::size_t kSpawnedRoom = 16;

}  // namespace

// Both are defined here because SlowUpdateProc is only declared in the header, and a unique_ptr
// needs the complete type to destroy what it holds.
TrafficManager::TrafficManager() = default;
TrafficManager::~TrafficManager() = default;

TrafficManager& TrafficManager::Instance() { return instance.Required(); }
TrafficManager* TrafficManager::TryInstance() { return instance.Get(); }

// Only the registration happens at once, so the manager can be found during the wait. Until
// AwakeDeferred has run, FixedUpdate does nothing and StartPedestrianWalk only queues.
void TrafficManager::Awake() {
    instance.Register(this);
    Invoke("AwakeDeferred", AwakeDelay);
}

void TrafficManager::OnDestroy() { instance.Clear(this); }

void TrafficManager::FixedUpdate() {
    if (awaked && slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void TrafficManager::AwakeDeferred() {
    // The registration may have been emptied during the wait; it is then made again before the
    // rest of the start runs.
    if (!instance.Get()) instance.Register(this);
    LoadMap(SerializedMapForVehicle, "SerializedMapForVehicle", sectorToRoadPoints, listRoadPoints);
    LoadMap(SerializedMapForPedestrian, "SerializedMapForPedestrian", sectorToSidewalkPoints, listPointsSidewalk);
    civilianWeightObjects.clear();
    if (CiviliansWeightPoints) {
        for (CivilianWeightObject* weight : CiviliansWeightPoints->GetComponentsInChildren<CivilianWeightObject>()) {
            civilianWeightObjects.emplace_back(weight);
        }
    }
    currentActiveSectors.reserve(kActiveSectorsRoom);
    spawnedVehicle.reserve(kSpawnedRoom);
    spawnedNpcs.reserve(kSpawnedRoom);
    // The callback captures this, which holds because the manager owns the proc. It is made before
    // awaked is set, and a repeated start keeps the one already there.
    if (!slowUpdateProc) slowUpdateProc = std::make_unique<GlobalComponent::SlowUpdateProc>([this] { SlowUpdate(); }, SpawnPeriod);
    InitDistribution();
    PreInitPrefabs();
    awaked = true;
    // UpdateTransformerSpawnRate overwrites TransformerSpawnCooldown with 1 in a fast-spawn area,
    // so the configured value is kept here to be put back afterwards.
    deffTransformerSpawnTime = TransformerSpawnCooldown;
    // Rounded down to a multiple of three so that the thirds in TransformersMaxCount divide
    // evenly: 8 becomes 6, giving 2, 4 and 6 by level. A setting below 3 becomes 0.
    TransformersMaxCountOnHighLevel = TransformersMaxCountOnHighLevel / 3 * 3;
    // Those queued during the wait may have been destroyed or switched off since, so each is
    // checked before it is placed.
    for (const Ref<Enemy::BaseNPC>& npc : waitingPedestrians) {
        if (npc && npc->gameObject()->activeInHierarchy()) PlaceOnSidewalk(npc.Get());
    }
    waitingPedestrians.clear();
}

// A pedestrian handed over twice during the wait is queued once, so it is given one path when the
// start finishes.
void TrafficManager::StartPedestrianWalk(Enemy::BaseNPC* npc) {
    if (awaked) {
        PlaceOnSidewalk(npc);
    } else if (std::find(waitingPedestrians.begin(), waitingPedestrians.end(), Ref<Enemy::BaseNPC>(npc)) == waitingPedestrians.end()) {
        waitingPedestrians.emplace_back(npc);
    }
}

// Without a sidewalk point in the pedestrian's sector, or with a nearest point that has no links,
// it returns before touching the controller, and the pedestrian goes on as it was.
void TrafficManager::PlaceOnSidewalk(Enemy::BaseNPC* npc) {
    RoadPoint* from = FindClosestPedestrianPoint(npc->transform()->position());
    if (!from || from->RoadLinks.empty()) return;
    RoadPoint* to = BestDestinationPoint(from);
    const int line = Random::Range(1, std::max(1, from->LineCount) + 1);
    npc->QuietControllerType = Enemy::BaseNPC::NPCControllerType::Pedestrian;
    Enemy::BaseControllerNPC* controller = nullptr;
    npc->ChangeController(Enemy::BaseNPC::NPCControllerType::Pedestrian, controller);
    // The cast gives null when the new controller is missing or of another type; no path is set
    // then.
    if (auto* walker = dynamic_cast<Enemy::PedestrianHumanoidController*>(controller)) walker->InitPedestrianPath(from, to, line);
}

void TrafficManager::LoadMap(const std::string& path, const char* field, std::map<int, std::vector<RoadPoint*>>& sectorToPoint,
                             std::vector<RoadPoint*>& listPoints) {
    const TextAsset* asset = path.empty() ? nullptr : Resources::Load<TextAsset>(path);
    if (!asset) {
        Debug::LogError(std::string("Missing ") + field, this);
        return;
    }
    // The catch stays inside this call, so a map that cannot be parsed does not keep the other one
    // from loading.
    try {
        RoadMap map = RoadMap::Read(asset->text(), path);
        AddPoints(map.points, sectorToPoint, listPoints);
        // The lists hold bare pointers, so the records are kept for the manager's lifetime. When
        // ownedPoints grows, only the unique_ptrs move; the points stay at their addresses.
        for (auto& record : map.records) ownedPoints.push_back(std::move(record));
    } catch (const GlobalComponent::SorvaleError& error) {
        Debug::LogError(error.what(), this);
    }
}

void TrafficManager::AddPoints(std::span<RoadPoint* const> points, std::map<int, std::vector<RoadPoint*>>& sectorToPoint,
                               std::vector<RoadPoint*>& listPoints) const {
    const SectorManager& sectors = SectorManager::Instance();
    for (RoadPoint* point : points) {
        listPoints.push_back(point);
        // Indexing creates a sector's entry with its first point, so a sector filed here is never
        // empty. InitDistribution relies on this when it takes a key as proof of sidewalk points.
        sectorToPoint[sectors.GetSector(point->Point)].push_back(point);
    }
}

// Each mix has its own allocation, so the pointer returned stays valid as madeMixes grows. It
// lasts until InitDistribution clears the list.
PrefabDistribution* TrafficManager::Keep(PrefabDistribution mix) {
    madeMixes.push_back(std::make_unique<PrefabDistribution>(std::move(mix)));
    return madeMixes.back().get();
}

// Works in two passes. Each weight object first gives its mix to its own sector and to the
// surrounding ones with sidewalk points; then every sidewalk sector still without a mix gets one
// averaged by distance from the nearest weight objects.
void TrafficManager::InitDistribution() {
    const SectorManager& sectors = SectorManager::Instance();
    sectorToPedestrianDestribution.clear();
    madeMixes.clear();
    std::vector<int> weightSectors;
    for (const Ref<CivilianWeightObject>& handle : civilianWeightObjects) {
        CivilianWeightObject* weight = handle.Get();
        if (!weight) continue;
        const int s = sectors.GetSector(weight->transform()->position());
        // Holds one entry for each live weight object, in list order; the second pass counts on
        // that order to match distances to handles.
        weightSectors.push_back(s);
        PrefabDistribution* mix = &weight->Distribution;
        // Does nothing when the sector already has a mix, be it from a weight object in the same
        // sector or one reaching in from nearby.
        sectorToPedestrianDestribution.try_emplace(s, mix);
        for (const PrefabDistribution::Chance& chance : mix->Chances) {
            GameObject* prefab = chance.Prefab.Get();
            if (!prefab || !prefab->GetComponent<Enemy::BaseNPC>()) {
                Debug::LogError("Weight object '" + weight->name() + "' contains not suitable prefab = " +
                                    (prefab ? prefab->name() : std::string("null")),
                                weight);
            } else {
                PoolManager::Instance().InitPoolingPrefab(prefab, kPedestrianCopies);
            }
        }
        for (int around : sectors.GetAroundSectors(s)) {
            if (!sectorToSidewalkPoints.contains(around)) continue;
            auto [held, added] = sectorToPedestrianDestribution.try_emplace(around, mix);
            if (!added) {
                // The average goes into a new mix instead of into held->second, which may be a
                // weight object's own Distribution and serve other sectors too. A further weight
                // object is averaged with the result so far, so their order can matter.
                const PrefabDistribution* both[] = {held->second, mix};
                held->second = Keep(PrefabDistribution::AverageDistribution(both));
            }
        }
    }
    std::vector<float> distances(weightSectors.size());
    std::vector<std::pair<const PrefabDistribution*, float>> near;
    for (const auto& [sector, points] : sectorToSidewalkPoints) {
        if (sectorToPedestrianDestribution.contains(sector)) continue;
        for (std::size_t i = 0; i < weightSectors.size(); ++i) distances[i] = sectors.DistanceInSectors(sector, weightSectors[i]);
        // With fewer than three weight objects the cut-off stays infinite and all of them count.
        float cutOff = std::numeric_limits<float>::infinity();
        if (distances.size() >= kNearestMixes) {
            // Sorting works on a copy because distances must stay in step with the weight objects.
            // Distances 5, 1, 4, 2 give a cut-off of 4, which lets in 1, 4 and 2; a tie at the
            // cut-off lets in more than three.
            std::vector<float> sorted = distances;
            std::nth_element(sorted.begin(), sorted.begin() + (kNearestMixes - 1), sorted.end());
            cutOff = sorted[kNearestMixes - 1];
        }
        near.clear();
        std::size_t w = 0;
        for (const Ref<CivilianWeightObject>& handle : civilianWeightObjects) {
            if (!handle) continue;
            if (distances[w] <= cutOff) near.emplace_back(&handle->Distribution, distances[w]);
            // Advances for live handles only, just as weightSectors was filled; counting a dead
            // one would pair the rest with the wrong distances.
            ++w;
        }
        PrefabDistribution* mix = Keep(PrefabDistribution::AverageDistanceDistribution(near));
        sectorToPedestrianDestribution[sector] = mix;
        if (DebugShowLines) Debug::Log("Sector #" + std::to_string(sector) + "\n" + mix->GetStatusForLog(), this);
    }
}

void TrafficManager::ProblemFixer() {
    for (Node* node : gameObject()->GetComponentsInChildren<Node>(true)) {
        for (const Ref<Node>& old : node->Links) {
            // Fetched again for each old link, since the push below may have added to the node's
            // links.
            const std::vector<Node*> linked = node->GetLinkedNodesList();
            if (std::find(linked.begin(), linked.end(), old.Get()) != linked.end()) continue;
            node->NodeLinks.push_back({old, 0});
        }
    }
}

// Lists the settings and leaves out the running state. The start and UpdateTransformerSpawnRate
// overwrite two of them, TransformersMaxCountOnHighLevel and TransformerSpawnCooldown, so in play
// these can differ from what was set.
void TrafficManager::Describe(TypeBuilder<TrafficManager>& t) {
    t.Field("RoadLineSize", &TrafficManager::RoadLineSize);
    t.Field("SideWalkLineSize", &TrafficManager::SideWalkLineSize);
    t.Field("SerializedMapForVehicle", &TrafficManager::SerializedMapForVehicle);
    t.Field("SerializedMapForPedestrian", &TrafficManager::SerializedMapForPedestrian);
    t.Field("CiviliansWeightPoints", &TrafficManager::CiviliansWeightPoints);
    t.Field("VehicleDriversWeight", &TrafficManager::VehicleDriversWeight);
    t.Field("CollisionDetectionLayes", &TrafficManager::CollisionDetectionLayes);
    t.Field("TrafficDriverPrefab", &TrafficManager::TrafficDriverPrefab);
    t.Field("AutopilotPrefab", &TrafficManager::AutopilotPrefab);
    t.Field("RacerAutopilotPrefab", &TrafficManager::RacerAutopilotPrefab);
    t.Field("TransformerAutopilotPrefab", &TrafficManager::TransformerAutopilotPrefab);
    t.Field("VehiclesPrefab", &TrafficManager::VehiclesPrefab);
    t.Field("CopVehiclesPrefab", &TrafficManager::CopVehiclesPrefab);
    t.Field("TransformerVehiclesPrefab", &TrafficManager::TransformerVehiclesPrefab);
    t.Field("OnlyPlayerVehicles", &TrafficManager::OnlyPlayerVehicles);
    t.Field("MaxCountVehicles", &TrafficManager::MaxCountVehicles);
    t.Field("MaxCountPedestrians", &TrafficManager::MaxCountPedestrians);
    t.Field("CopsSpawnCooldown", &TrafficManager::CopsSpawnCooldown);
    t.Field("CopsPerStar", &TrafficManager::CopsPerStar);
    t.Field("TransformerSpawnCooldown", &TrafficManager::TransformerSpawnCooldown);
    t.Field("TransformersMaxCountOnHighLevel", &TrafficManager::TransformersMaxCountOnHighLevel);
    t.Field("DebugShowLines", &TrafficManager::DebugShowLines);
    // Awake invokes the method by this string, so the two spellings must stay the same.
    t.Method("AwakeDeferred", &TrafficManager::AwakeDeferred);
}

}  // namespace Game::Traffic

ENGINE_TYPE(Game::Traffic::TrafficManager, engine::Behaviour)
