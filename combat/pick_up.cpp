/*
 * Runs a pickup from placement to its return. Contact with the hero leads to TakePickUp, which
 * reports to the manager and then returns the object; a periodic sector check returns it without
 * reporting it taken. Both ways end in ReturnPickup.
 */
#include "combat/pick_up.h"

#include "combat/pick_up_manager.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "hero/player.h"
#include "vehicles/vehicle_status.h"

using namespace engine;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::Player;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::SectorManager;
using Game::Vehicle::VehicleStatus;

namespace Game::PickUps {

namespace {
// The hero's body, or a vehicle of the hero's faction.
bool TakenBy(const Collider& other) {
    // Parents are searched because the collider that touches may sit on a child of the body.
    if (other.GetComponentInParent<Player>()) return true;
    const VehicleStatus* vehicle = other.GetComponentInParent<VehicleStatus>();
    return vehicle && vehicle->Faction == Faction::Player;
}
}  // namespace

void PickUp::Awake() { slowUpdateProc.emplace([this] { SectorCheck(); }, SectorCheckPeriod); }

void PickUp::Update() {
    if (RotateCenter) RotateCenter->transform()->Rotate(Vector3::up * SpinPerFrame, Space::World);
}

void PickUp::FixedUpdate() { slowUpdateProc->ProceedOnFixedUpdate(); }

void PickUp::SectorCheck() {
    const SectorManager* sectors = SectorManager::TryInstance();
    // Without a sector manager the pickup stays where it is.
    if (sectors && !sectors->IsInActiveSector(transform()->position())) ReturnPickup();
}

void PickUp::OnTriggerEnter(Collider* other) {
    if (other && TakenBy(*other)) TakePickUp();
}

void PickUp::Init() { PickUpManager::Instance().ForgetTaken(this); }

void PickUp::TakePickUp() {
    // The manager goes first: it reads the pickup's components and position for the sound, which
    // must happen before the object is returned or destroyed.
    PickUpManager::Instance().OnTakedPickup(this);
    ReturnPickup();
}

void PickUp::ReturnPickup() {
    // Does nothing when the manager has already dropped the pickup from its list.
    PickUpManager::Instance().ForgetPlaced(this);
    PoolManager* pools = PoolManager::TryInstance();
    if (!pools || !pools->ReturnToPool(gameObject())) Destroy(gameObject());
}

void PickUp::Describe(TypeBuilder<PickUp>& t) { t.Field("RotateCenter", &PickUp::RotateCenter); }

}  // namespace Game::PickUps

ENGINE_TYPE(Game::PickUps::PickUp, engine::Behaviour)
