// The traffic's counts and switches: the slots others take, the caps, clearing the streets, and
// the police and robot-car rules the spawner asks.
#include "combat/base_npc.h"
#include "core/pool_manager.h"
#include "progression/player_info_manager.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/fast_spawn_area.h"
#include "vehicles/traffic_manager.h"

#include <algorithm>

namespace Game::Traffic {

using namespace engine;
using GlobalComponent::PoolManager;

namespace {

// Robot cars allowed at once grow by a third of the cap at these player levels.
constexpr int kSecondThirdLevel = 9;
constexpr int kFullCapLevel = 17;

template <class T>
void SwapRemove(std::vector<Ref<T>>& list, const T* item) {
    auto it = std::find_if(list.begin(), list.end(), [item](const Ref<T>& held) { return held.Get() == item; });
    if (it == list.end()) return;
    *it = std::move(list.back());
    list.pop_back();
}

}  // namespace

void TrafficManager::ForgetVehicle(Vehicle::DrivableVehicle* vehicle) {
    SwapRemove(spawnedVehicle, vehicle);
    --currentVehicleCount;
    ++vehiclesReturned;
}

void TrafficManager::ForgetNpc(Enemy::BaseNPC* npc) { SwapRemove(spawnedNpcs, npc); }

void TrafficManager::TakePedestrianSlot(Enemy::BaseNPC* npc) {
    ++currentPedestrianCount;
    if (!npc) return;
    spawnedNpcs.emplace_back(npc);
    PoolManager::Instance().AddBeforeReturnEvent(npc->gameObject(), {Ref<Object>(this), "traffic.takenNpc", [this](GameObject* copy) {
                                                     ForgetNpc(copy->GetComponent<Enemy::BaseNPC>());
                                                 }});
}

void TrafficManager::FreePedestrianSlot() { --currentPedestrianCount; }

void TrafficManager::ChangeTrafficDensity(float value) {
    MaxCountVehicles = MaxCountPedestrians = static_cast<int>(value);
}

void TrafficManager::AllowSpawnTraffic(bool value) {
    isAllowedSpawnTraffic = value;
    if (!value) ClearTraffic();
}

void TrafficManager::ClearTraffic() {
    // Each return takes its entry out of the list (the last entry moves into its place), so the
    // entry at `kept` is looked at again until it is one that stays.
    std::size_t kept = 0;
    while (kept < spawnedVehicle.size()) {
        Vehicle::DrivableVehicle* vehicle = spawnedVehicle[kept].Get();
        if (!vehicle) {
            ForgetVehicle(nullptr);
            continue;
        }
        // The car the hero drives is his now; it stays with him.
        if (!vehicle->Driver && !vehicle->Controller()) vehicle->DestroyVehicle();
        if (kept < spawnedVehicle.size() && spawnedVehicle[kept].Get() == vehicle) ++kept;
    }
    kept = 0;
    while (kept < spawnedNpcs.size()) {
        Enemy::BaseNPC* npc = spawnedNpcs[kept].Get();
        if (!npc) {
            ForgetNpc(nullptr);
            continue;
        }
        PoolManager::Instance().ReturnToPool(npc->gameObject());
        if (kept < spawnedNpcs.size() && spawnedNpcs[kept].Get() == npc) ++kept;
    }
}

void TrafficManager::TrafficVehicleOutOfRange(Vehicle::DrivableVehicle* vehicle, TrafficDriver*) {
    if (vehicle) PoolManager::Instance().ReturnToPool(vehicle->gameObject());
}

void TrafficManager::ResetTransformersSpawnTime() { lastTransformerSpawnTime = Time::time(); }

void TrafficManager::UpdateTransformerSpawnRate() {
    TransformerSpawnCooldown = FastSpawnArea::PlayerInArea() ? 1 : deffTransformerSpawnTime;
}

// Police cars come with the wanted level and their chasing autopilot; until then none is due.
bool TrafficManager::CheckCopsSpawn() { return false; }

int TrafficManager::TransformersMaxCount() const {
    const int level = Character::PlayerInfoManager::Instance().GetInfoValue(Character::PlayerInfoType::LvL);
    const int cap = TransformersMaxCountOnHighLevel;
    if (level < kSecondThirdLevel) return cap / 3;
    if (level < kFullCapLevel) return 2 * cap / 3;
    return cap;
}

}  // namespace Game::Traffic
