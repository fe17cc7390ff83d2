/*
 * Feeds a smart controller's target list from trigger contacts, one collider at a time. Both
 * handlers first ask for a controller that is already initialised and give up without one. An
 * entering collider is looked up twice, as part of an entity and as part of a vehicle, and each
 * match may add targets; a leaving collider takes the entity found above it off the list.
 */
#include "hero/npc_sensor.h"

#include "combat/base_npc.h"
#include "combat/driver_status.h"
#include "combat/smart_humanoid_controller.h"
#include "core/game_manager.h"
#include "hero/hit_entity.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_status.h"

using namespace engine;
using Game::Character::CharacterController::HitEntity;
using Game::Enemy::SmartHumanoidController;

SmartHumanoidController* NPCSensor::InitedController() const {
    SmartHumanoidController* controller = SmartNpcController.Get();
    if (!controller) {
        // Looked up afresh on each contact and never stored, so a controller that takes charge
        // later is picked up. The cast gives null for a controller of another kind.
        const auto* npc = GetComponentInParent<Game::Enemy::BaseNPC>();
        controller = npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
    }
    return controller && controller->IsInited() ? controller : nullptr;
}

void NPCSensor::OnTriggerEnter(Collider* other) {
    SmartHumanoidController* controller = other ? InitedController() : nullptr;
    if (!controller) return;
    if (HitEntity* entity = other->GetComponentInParent<HitEntity>()) controller->AddTarget(entity, false);
    Game::Vehicle::DrivableVehicle* vehicle = other->GetComponentInParent<Game::Vehicle::DrivableVehicle>();
    if (!vehicle) return;
    // An armoured vehicle shields whoever sits in it: the vehicle itself is fought.
    if (HitEntity* driver = vehicle->CurrentDriver.Get()) {
        controller->AddTarget(vehicle->DriverIsVulnerable() ? driver : vehicle->GetVehicleStatus(), false);
    }
    // Reached with nobody at the wheel too, so a controller that fights vehicles also takes an
    // empty one.
    if (!controller->VehiclesAsTargets) return;
    if (HitEntity* status = vehicle->GetVehicleStatus()) {
        controller->AddTarget(status, true);
    } else if (Game::Managers::GameManager::ShowDebugs) {
        Debug::Log("Какая-то херь", this);
    }
}

void NPCSensor::OnTriggerExit(Collider* other) {
    SmartHumanoidController* controller = other ? InitedController() : nullptr;
    if (!controller) return;
    HitEntity* entity = other->GetComponentInParent<HitEntity>();
    if (!entity) return;
    if (DebugLog && Game::Managers::GameManager::ShowDebugs) Debug::Log(entity->name(), this);
    controller->RemoveTarget(entity, true);
}

void NPCSensor::Describe(TypeBuilder<NPCSensor>& t) {
    t.Field("DebugLog", &NPCSensor::DebugLog);
    t.Field("SmartNpcController", &NPCSensor::SmartNpcController);
}

ENGINE_TYPE(NPCSensor, engine::Behaviour)
