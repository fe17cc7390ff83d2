/*
 * Each respawner holds at most one pooled object at a time. Enabling it prepares the point once,
 * spawns if nothing is held and the wait is over, and then shows whatever is held. Spawning leaves
 * a callback with the pool; when the object goes back, that callback decides whether the loss was
 * real, restarts the wait if so, and lets go of the object. Nothing here watches the clock, so a
 * wait that has run out takes effect at the next enable.
 */
#include "core/object_respawner.h"

#include "combat/base_controller_npc.h"
#include "combat/base_npc.h"
#include "combat/humanoid_status_npc.h"
#include "combat/pick_up.h"
#include "combat/pick_up_manager.h"
#include "combat/smart_humanoid_controller.h"
#include "core/pool_manager.h"
#include "hero/entity_manager.h"
#include "hero/hit_entity.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/driver_seating.h"
#include "vehicles/traffic_manager.h"

using namespace engine;
using Game::Character::CharacterController::HitEntity;
using Game::Character::Extras::EntityManager;
using Game::Enemy::BaseControllerNPC;
using Game::Enemy::BaseNPC;
using Game::Enemy::SmartHumanoidController;
using Game::PickUps::PickUp;
using Game::PickUps::PickUpManager;
using Game::Traffic::TrafficManager;

namespace Game::GlobalComponent {

void ObjectRespawner::Awake() { Prepare(); }

void ObjectRespawner::OnEnable() { Enable(); }

void ObjectRespawner::Prepare() {
    // Awake and Enable both call this, so the point is ready whichever comes first. Running it
    // twice would destroy another child and reset the wait.
    if (awaked) return;
    awaked = true;
    // The preview model placed while authoring.
    if (transform()->childCount() > 0) Destroy(transform()->GetChild(0)->gameObject());
    MakeRoomBeside();
    // So that the first enable spawns at once: twice the wait back, since now - wait + wait in
    // floats can come out a hair above now.
    lostControllTime = Time::time() - 2 * RespawnTime;
    if (DebugVal) Debug::Log("isTaken = " + std::string(isTaken ? "True" : "False"), this);
}

// Counts the respawners among the parent's children, this one included, and reserves a place for
// each, because Enable puts the held object under that same parent. Among 6 children with 4
// respawners it asks for 4.
void ObjectRespawner::MakeRoomBeside() {
    Transform* parent = transform()->parent();
    if (!parent) return;
    int respawners = 0;
    for (int i = 0; i < parent->childCount(); ++i) {
        const auto* sibling = parent->GetChild(i)->GetComponent<ObjectRespawner>();
        if (!sibling) continue;
        // Prepare sets `awaked` before this call, so this respawner must leave itself out of the
        // test. Any other one already awake means the room has been made.
        if (sibling != this && sibling->awaked) return;
        ++respawners;
    }
    parent->ReserveChildren(respawners);
}

void ObjectRespawner::Enable() {
    Prepare();
    // A loss at 100 seconds with a RespawnTime of 30 makes the next object due from 130 on.
    const bool due = Time::time() >= lostControllTime + RespawnTime;
    // Being taken rules out only a collectible; for the other kinds the flag is ignored and the
    // wait alone decides.
    const bool gone = ObjectType == RespawnedObjectType::CollectionItem && isTaken;
    if (!controlledObject && due && !gone && ObjectPrefab) Spawn();
    if (GameObject* held = controlledObject.Get()) {
        // Reached both by a fresh spawn and by an object still held from an earlier enable.
        held->transform()->SetParent(transform()->parent());
        // A body that lies as a ragdoll comes back when it gets up, not twice.
        const auto* body = held->GetComponent<Game::Enemy::HumanoidStatusNPC>();
        if (!body || !body->CurrentRagdoll()) held->SetActive(true);
    }
    if (DebugVal) {
        Debug::Log("controlledObject = " + (controlledObject ? controlledObject->name() : std::string("null")), this);
        Debug::Log("respawner = " + gameObject()->name(), this);
    }
}

void ObjectRespawner::Spawn() {
    PoolManager& pools = PoolManager::Instance();
    GameObject* object = pools.GetFromPool(ObjectPrefab.Get(), transform()->position(), transform()->rotation());
    if (!object) return;
    controlledObject = object;
    // Both are cleared because just one is filled below; a reference left from the previous object
    // could otherwise answer for this one when it returns.
    controlledEntity = nullptr;
    controlledPickup = nullptr;
    if (ObjectType == RespawnedObjectType::Entity) {
        controlledEntity = object->GetComponentInChildren<HitEntity>(true);
        if (auto* npc = object->GetComponent<BaseNPC>()) {
            // The template's own kind: a pooled copy keeps what an earlier respawner set.
            const auto* kind = ObjectPrefab->GetComponent<BaseNPC>();
            // A guard never walks, even when its template is a pedestrian.
            const bool walks = !SpawnGuardNpc && kind && kind->QuietControllerType == BaseNPC::NPCControllerType::Pedestrian;
            npc->QuietControllerType = BaseNPC::NPCControllerType::Simple;
            BaseControllerNPC* controller = nullptr;
            npc->ChangeController(SpawnGuardNpc ? BaseNPC::NPCControllerType::Smart : BaseNPC::NPCControllerType::Simple,
                                  controller);
            // The cast gives null for any other controller, or for none, and the setup is then
            // skipped. The flag is assigned either way, true or false, so a reused controller
            // keeps no value from an earlier spawn.
            if (auto* smart = dynamic_cast<SmartHumanoidController*>(controller)) {
                if (!SpawnGuardNpc) smart->InitBackToDummyLogic();
                smart->IsFCKingManiac = SpawnManiacNpc || SpawnGuardNpc;
            }
            // A passer-by walks the sidewalks once the road maps are in.
            if (walks) {
                // With no traffic manager present, the character simply keeps the simple
                // controller it was given above.
                if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->StartPedestrianWalk(npc);
            }
        }
        if (auto* vehicle = object->GetComponent<Vehicle::DrivableVehicle>(); vehicle && DriverPrefab) {
            Vehicle::SeatDummyDriver(DriverPrefab.Get(), vehicle);
        }
    } else {
        controlledPickup = object->GetComponent<PickUp>();
    }
    // Only the respawner is captured, so the callback fits the function's own room.
    pools.AddBeforeReturnEvent(object, {this, "ObjectRespawner", [self = Ref<ObjectRespawner>(this)](GameObject* returning) {
                                            if (ObjectRespawner* respawner = self.Get()) respawner->OnObjectReturning(returning);
                                        }});
}

void ObjectRespawner::OnObjectReturning(GameObject* object) {
    // Entities are judged by the kill record, all other kinds by the pickup record, and a
    // reference that is gone counts as no loss. After a mere despawn lostControllTime stays put:
    // with the last loss at 100, a RespawnTime of 30 and a despawn at 200, the next enable spawns
    // at once.
    const bool lost = ObjectType == RespawnedObjectType::Entity
                          ? controlledEntity && EntityManager::Instance().EntityWasKilled(controlledEntity.Get())
                          : controlledPickup && PickUpManager::Instance().PickupWasTaked(controlledPickup.Get());
    if (lost) lostControllTime = Time::time();
    LoseObject(object);
}

void ObjectRespawner::LoseObject(GameObject* object) {
    // Another object's return must not make the point forget the one it holds now.
    if (controlledObject.Get() == object) controlledObject = nullptr;
}

void ObjectRespawner::Describe(TypeBuilder<ObjectRespawner>& t) {
    t.Field("ObjectPrefab", &ObjectRespawner::ObjectPrefab);
    t.Field("ObjectType", &ObjectRespawner::ObjectType);
    t.Field("RespawnTime", &ObjectRespawner::RespawnTime);
    t.Field("SpawnGuardNpc", &ObjectRespawner::SpawnGuardNpc);
    t.Field("SpawnManiacNpc", &ObjectRespawner::SpawnManiacNpc);
    t.Field("DriverPrefab", &ObjectRespawner::DriverPrefab);
    t.Field("DebugVal", &ObjectRespawner::DebugVal);
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::ObjectRespawner, engine::Behaviour)
