/*
 * Carries a driver from taking the seat to going back to the pool. InitDriver draws a model and a
 * status copy and ties them to the vehicle. The driver then leaves either over several frames
 * through OutOfVehicle or at once through DropRagdoll; both replace it with an NPC from TakeNpc
 * and finish in LeaveVehicle. Pooled copies may go back on their own in between, so return
 * callbacks clear the fields that point at them, and the coroutine checks again after each wait.
 */
#include "vehicles/dummy_driver.h"

#include "combat/base_npc.h"
#include "combat/driver_status.h"
#include "combat/humanoid_status_npc.h"
#include "combat/smart_humanoid_controller.h"
#include "core/extension_methods.h"
#include "core/pool_manager.h"
#include "hero/factions_manager.h"
#include "hero/water_sensor.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/traffic_manager.h"
#include "vehicles/vehicle_model.h"
#include "vehicles/vehicle_status.h"

#include <array>
#include <string_view>
#include <utility>

using namespace engine;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::FactionsManager;
using Game::Enemy::BaseNPC;
using Game::Enemy::HumanoidStatusNPC;
using Game::Enemy::SmartHumanoidController;
using Game::GlobalComponent::PoolManager;
using Game::Traffic::TrafficManager;

namespace Game::Vehicle {

namespace {

// Model bones named after the other rig, and their names in the template skeletons.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kBoneNames{{
    {"mixamorig:Hips", "hips"},
    {"mixamorig:Spine", "spine"},
    {"mixamorig:Spine2", "chest"},
    {"mixamorig:Neck", "neck"},
    {"mixamorig:Head", "head"},
    {"mixamorig:LeftShoulder", "shoulder.L"},
    {"mixamorig:LeftArm", "upper_arm.L"},
    {"mixamorig:LeftForeArm", "forearm.L"},
    {"mixamorig:LeftHand", "hand.L"},
    {"mixamorig:RightShoulder", "shoulder.R"},
    {"mixamorig:RightArm", "upper_arm.R"},
    {"mixamorig:RightForeArm", "forearm.R"},
    {"mixamorig:RightHand", "hand.R"},
    {"mixamorig:LeftUpLeg", "thigh.L"},
    {"mixamorig:LeftLeg", "shin.L"},
    {"mixamorig:LeftFoot", "foot.L"},
    {"mixamorig:RightUpLeg", "thigh.R"},
    {"mixamorig:RightLeg", "shin.R"},
    {"mixamorig:RightFoot", "foot.R"},
}};

// The name in the template skeleton of a bone named after the other rig; empty when unknown.
std::string_view MappedBoneName(std::string_view modelBoneName) {
    for (const auto& [model, ideal] : kBoneNames) {
        if (model == modelBoneName) return ideal;
    }
    // CopyTransformRecurse then has no template bone to pass on, so this bone and everything below
    // it keep their own pose.
    return {};
}

// The other rig has one spine bone more; its child carries on.
constexpr std::string_view kExtraSpineBone = "mixamorig:Spine1";

Transform* ModelHips(GameObject* model) {
    // When this gives null, InitDriver hangs the status from the model's root instead.
    return model ? ExtensionMethods::FindHips(model->transform()->Find("metarig")) : nullptr;
}

// While it plays the climb-out the NPC's body follows the animation and touches nothing.
void SetBodyPassive(BaseNPC* npc, bool passive) {
    if (!npc) return;
    // Trigger colliders push nothing and a kinematic body is not moved by forces. OutOfVehicle
    // sets both before the climb-out and undoes both after it, provided the NPC is still its own.
    if (npc->SpecificNpcLinks) {
        for (const Ref<Collider>& collider : npc->SpecificNpcLinks->ModelColliders) {
            if (collider) collider->SetIsTrigger(passive);
        }
    }
    if (npc->NPCRigidbody) npc->NPCRigidbody->SetIsKinematic(passive);
}

}  // namespace

void DummyDriver::Describe(TypeBuilder<DummyDriver>& t) {
    t.Field("DriverModel", &DummyDriver::DriverModel);
    t.Field("DriverNPC", &DummyDriver::DriverNPC);
    t.Field("DriverVehStatusPrefab", &DummyDriver::DriverVehStatusPrefab);
    t.Field("getOutAnimationLength", &DummyDriver::getOutAnimationLength);
}

void DummyDriver::CopyTransformRecurse(const Transform* idealModelTransform, Transform* newModel) {
    // A missing partner ends this branch only; the caller's loop goes on with the next child.
    if (!idealModelTransform || !newModel) return;
    // The values are local, and the root is overwritten like any bone. A caller that needs the
    // root elsewhere must place it again afterwards, as DropRagdoll does.
    newModel->SetLocalPosition(idealModelTransform->localPosition());
    newModel->SetLocalRotation(idealModelTransform->localRotation());
    newModel->SetLocalScale(idealModelTransform->localScale());
    for (int i = 0; i < newModel->childCount(); ++i) {
        Transform* child = newModel->GetChild(i);
        const Transform* ideal = idealModelTransform->Find(child->name());
        if (!ideal) {
            // Under "mixamorig:Spine" the child "mixamorig:Spine1" has no partner. If its first
            // child is "mixamorig:Spine2", that one is taken instead, maps to "chest" and is
            // looked up under "spine". The skipped bone keeps its own pose, and its other children
            // are not visited.
            if (child->name() == kExtraSpineBone && child->childCount() > 0) child = child->GetChild(0);
            const std::string_view mapped = MappedBoneName(child->name());
            if (!mapped.empty()) ideal = idealModelTransform->Find(mapped);
        }
        CopyTransformRecurse(ideal, child);
    }
}

const VehicleSpecific* DummyDriver::Specific() const {
    const DrivableVehicle* vehicle = localDrivableVehicle.Get();
    // Null once the vehicle is gone or when it has no such part, so callers need a fallback.
    return vehicle ? VehicleSpecific::Of(*vehicle) : nullptr;
}

void DummyDriver::InitDriver(DrivableVehicle* drivableVehicle) {
    // Nothing has been changed yet at this point, so a refused call leaves the driver as it was.
    if (!DriverModel || !drivableVehicle) return;
    PoolManager& pools = PoolManager::Instance();
    driverOnVehicle = true;
    const Transform* seat = drivableVehicle->transform();
    GameObject* model = pools.GetFromPool(DriverModel.Get(), seat->position(), seat->rotation());
    model->transform()->SetParent(transform());
    initedDriverModel = model;
    // Specific reads this field, so it has to be set before the call below.
    localDrivableVehicle = drivableVehicle;
    const VehicleSpecific* specific = Specific();

    // A status copy still held from an earlier call is kept and only initialised again further
    // down.
    if (!driverStatusGO && DriverVehStatusPrefab) {
        GameObject* status = pools.GetFromPool(DriverVehStatusPrefab.Get());
        Transform* hips = ModelHips(model);
        // Hung from the hips, the status follows the pose the model is given at the end. The bone
        // copy walks over it too and leaves its offset alone as long as its name matches no bone.
        status->transform()->SetParent(hips ? hips : model->transform(), false);
        status->transform()->SetLocalPosition(specific ? specific->DriverStatusPosition : Vector3::zero);
        status->transform()->SetLocalEulerAngles(specific ? specific->DriverStatusRotation : Vector3::zero);
        driverStatusGO = status;
        Ref<DummyDriver> self(this);
        pools.AddBeforeReturnEvent(status, {Ref<Object>(this), "dummy.driverStatus", [self](GameObject* returning) {
            // A copy this driver has already let go of must not clear the fields of a newer one.
            if (!self || self->driverStatusGO.Get() != returning) return;
            self->driverStatusGO = nullptr;
            // The status of a driver who died in the seat goes back on its own; nobody may keep
            // pointing at a copy that another driver takes next.
            DrivableVehicle* vehicle = self->localDrivableVehicle.Get();
            if (vehicle && vehicle->CurrentDriver.Get() == self->DriverStatus.Get()) vehicle->CurrentDriver = nullptr;
            self->DriverStatus = nullptr;
        }});
    }
    DriverStatus = driverStatusGO ? driverStatusGO->GetComponent<Enemy::DriverStatus>() : nullptr;
    if (DriverStatus) DriverStatus->Init(gameObject(), drivableVehicle->DriverIsVulnerable());
    drivableVehicle->SetDummyDriver(this);
    // Covers a driver sent back without LeaveVehicle, for example along with its vehicle.
    pools.AddBeforeReturnEvent(gameObject(), {Ref<Object>(this), "dummy.deInit", [self = Ref<DummyDriver>(this)](GameObject*) {
        if (self) self->DeInitDriver();
    }});
    // A driver drawn from the pool again may still be marked dead from its last use.
    DriverDead = false;
    // Without a template skeleton the copy below does nothing and the model keeps its own pose.
    driverIdeal = specific ? specific->Skeleton.Get() : nullptr;
    CopyTransformRecurse(driverIdeal.Get(), model->transform());
}

void DummyDriver::RaiseExitEvent() {
    DummyExitEvent.Raise();
    // One exit can bring DeInitDriver twice, from LeaveVehicle and then from the driver's own
    // return to the pool; the second raise must find no callbacks.
    DummyExitEvent.Clear();
}

void DummyDriver::DeInitDriver() {
    // Whoever waits for the driver to leave hears it once, however the driver went.
    RaiseExitEvent();
    // The field still holds the status while it goes back, because the return callback compares
    // against it before it clears the vehicle's CurrentDriver. That callback needs
    // localDrivableVehicle as well, so LeaveVehicle resets it only after this method.
    PoolManager::Instance().ReturnOrDeactivate(driverStatusGO.Get());
    driverStatusGO = nullptr;
    PoolManager::Instance().ReturnOrDeactivate(initedDriverModel.Get());
    driverIdeal = nullptr;
    initedDriverModel = nullptr;
    initedStatusNpc = nullptr;
}

void DummyDriver::DeInitTrafficDriver() {
    if (DrivableVehicle* vehicle = localDrivableVehicle.Get()) vehicle->ReleaseTrafficDriver();
}

void DummyDriver::DriverDie() {
    if (const VehicleSpecific* specific = Specific(); specific && initedDriverModel) {
        CopyTransformRecurse(specific->SkeletonDead.Get(), initedDriverModel->transform());
    }
    // Set even when there was no dead pose to copy. The driver still counts as seated and can be
    // pulled out later, but TakeNpc then takes no pedestrian slot for it.
    DriverDead = true;
    DeInitTrafficDriver();
    if (DrivableVehicle* vehicle = localDrivableVehicle.Get()) vehicle->StopVehicle();
}

GameObject* DummyDriver::TakeNpc() {
    // The model and DriverNPC are used unchecked: callers test both first, and must call this
    // before the model goes back.
    const Transform* model = initedDriverModel->transform();
    GameObject* npc = PoolManager::Instance().GetFromPool(DriverNPC.Get(), model->position(), model->rotation());
    auto* root = npc->GetComponent<BaseNPC>();
    // The callback keeps this value instead of reading DriverDead later, since InitDriver resets
    // that for the next use and the slot count would drift.
    const bool slotTaken = !DriverDead;
    if (slotTaken) {
        if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->TakePedestrianSlot(root);
    }
    Ref<BaseNPC> npcRoot(root);
    PoolManager::Instance().AddBeforeReturnEvent(npc, {Ref<Object>(this), "dummy.npc", [self = Ref<DummyDriver>(this), npcRoot, slotTaken](GameObject* returning) {
        if (npcRoot && npcRoot->WaterSensor) npcRoot->WaterSensor->Reset();
        if (slotTaken) {
            if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->FreePedestrianSlot();
        }
        // An NPC shot dead while it climbs out is no longer this driver's.
        if (self && self->exitingNpc.Get() == returning) {
            self->exitingNpc = nullptr;
            self->initedStatusNpc = nullptr;
        }
    }});
    return npc;
}

void DummyDriver::InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll) {
    // The model stays set until the first wait of the climb-out is over, so driverOnVehicle is
    // what turns away a second request in the meantime.
    if (!initedDriverModel || !driverOnVehicle) return;
    if (!DriverNPC) {
        // Nobody to climb out: the seat is simply empty.
        driverOnVehicle = false;
        LeaveVehicle();
        return;
    }
    StartCoroutine(OutOfVehicle(force, disturber, isReplaceOnRagdoll));
}

// The disturber comes as a Ref because it is used only after the waits, when it may no longer
// exist.
Routine DummyDriver::OutOfVehicle(bool force, Ref<HitEntity> disturber, bool isReplaceOnRagdoll) {
    driverOnVehicle = false;
    Ref<DrivableVehicle> vehicle = localDrivableVehicle;
    // A CurrentDriver who is still set keeps the vehicle's faction.
    if (vehicle && !vehicle->CurrentDriver) {
        if (VehicleStatus* status = vehicle->GetVehicleStatus()) status->Faction = Faction::NoneFaction;
    }
    const Ref<GameObject> npcObject(TakeNpc());
    exitingNpc = npcObject;
    Ref<BaseNPC> npc = npcObject->GetComponent<BaseNPC>();
    if (npc && npc->WaterSensor) npc->WaterSensor->Reset();
    Ref<SmartHumanoidController> smart;
    if (npc) {
        Enemy::BaseControllerNPC* controller = nullptr;
        npc->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
        smart = dynamic_cast<SmartHumanoidController*>(controller);
    }
    if (smart) smart->InitBackToDummyLogic();
    initedStatusNpc = npcObject->GetComponentInChildren<HumanoidStatusNPC>();
    // The NPC becomes a sibling of this driver, so it moves along with the vehicle until it is
    // released below.
    npcObject->transform()->SetParent(transform()->parent());
    SetBodyPassive(npc.Get(), true);
    // Damage taken in the seat carries over; this has to happen before LeaveVehicle gives the
    // status back.
    if (initedStatusNpc && driverStatusGO && DriverStatus) initedStatusNpc->Health.Current = DriverStatus->Health.Current;
    // Read once, so that the animation, the exit point and the wait agree even if DriverDead
    // changes during a wait.
    const bool dead = DriverDead;
    if (smart && smart->AnimationController) {
        smart->AnimationController->StartInCar(vehicle ? vehicle->GetVehicleType() : VehicleType::Car, force, dead);
    }
    co_await WaitForEndOfFrame();

    // An NPC shot dead meanwhile has gone its own way already.
    const auto stillOurs = [this, &npcObject] { return npcObject && exitingNpc == npcObject; };
    if (stillOurs()) {
        if (smart) {
            // The weapon is hidden while the controller's object is still active; after the wait
            // the two steps are undone in reverse order.
            if (smart->WeaponController) smart->WeaponController->HideWeapon();
            smart->gameObject()->SetActive(false);
        }
        // Death outranks force: a dead driver gets index 4 even when pulled out, a living one 2 by
        // force and 0 otherwise. With only three points in the list, index 4 fails the check below
        // and the NPC is not moved.
        const std::size_t exitIndex = dead ? DeadExitPoint : force ? ForcedExitPoint : NormalExitPoint;
        if (vehicle && exitIndex < vehicle->VehiclePoints.EnterFromPositions.size()) {
            if (const Transform* exit = vehicle->VehiclePoints.EnterFromPositions[exitIndex].Get()) {
                npcObject->transform()->SetPositionAndRotation(exit->position(), exit->rotation());
            }
        }
    }
    // The model goes back now: the status copy hangs from its hips and must not go with it, and
    // nothing may return the model a second time once another driver has it.
    if (driverStatusGO) driverStatusGO->transform()->SetParent(transform());
    PoolManager::Instance().ReturnOrDeactivate(initedDriverModel.Get());
    initedDriverModel = nullptr;
    const VehicleSpecific* specific = Specific();
    // A dead driver waits 1.7 seconds, forced or not. A living one pulled out takes the vehicle's
    // own length, or getOutAnimationLength when the vehicle has no VehicleSpecific.
    const float wait = dead ? DeadDriverExitTime : force ? (specific ? specific->forceGetOutAnimationLength : getOutAnimationLength)
                                                  : getOutAnimationLength;
    co_await WaitForSeconds(wait);

    if (stillOurs()) {
        // From here the return callback in TakeNpc no longer treats the NPC as this driver's,
        // whatever happens to it below.
        exitingNpc = nullptr;
        HumanoidStatusNPC* status = initedStatusNpc.Get();
        if (smart) {
            smart->gameObject()->SetActive(true);
            if (smart->WeaponController) smart->WeaponController->ShowWeapon();
        }
        SetBodyPassive(npc.Get(), false);
        npcObject->transform()->SetParent(nullptr);
        if (dead) {
            if (status) status->ReplaceOnRagdoll(false);
        } else {
            if (npc) npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
            if (smart) smart->InitBackToDummyLogic();
            if (isReplaceOnRagdoll) {
                // The push goes against the driver's forward direction.
                if (status) status->ReplaceOnRagdoll(true, -transform()->forward() * DropForce);
            } else {
                // Only the heading is kept, so the NPC stands upright: angles of (30, 90, 10) in a
                // tilted vehicle become (0, 90, 0).
                npcObject->transform()->SetRotation(Quaternion::Euler(0, npcObject->transform()->eulerAngles().y, 0));
            }
        }
        if (HitEntity* by = disturber.Get()) {
            if (status) status->OnStatusAlarm(by);
            if (smart) smart->AddPersonalTarget(by);
            // Without force the player is still alarmed about and targeted, but no crime is
            // recorded.
            if (by->Faction == Faction::Player && force) FactionsManager::Instance().CommitedACrime();
        }
    }
    // Runs even when the NPC was lost on the way; otherwise the driver would never go back and the
    // exit callbacks would go unheard.
    LeaveVehicle();
}

void DummyDriver::DropRagdoll(HitEntity* disturber, Vector3 direction, bool canWakeUp, bool isOnWater, float waterHight) {
    if (!initedDriverModel || !driverOnVehicle) return;
    driverOnVehicle = false;
    if (DriverNPC) {
        GameObject* npcObject = TakeNpc();
        auto* npc = npcObject->GetComponent<BaseNPC>();
        auto* status = npcObject->GetComponentInChildren<HumanoidStatusNPC>();
        if (status && driverStatusGO && DriverStatus) status->Health.Current = DriverStatus->Health.Current;
        // The ragdoll copies the root model's pose: it falls from the seat as it sat.
        if (npc && npc->RootModel) {
            const VehicleSpecific* specific = Specific();
            CopyTransformRecurse(specific ? specific->Skeleton.Get() : nullptr, npc->RootModel->transform());
            // The pose copy also gave the root model the skeleton's local position; zero puts it
            // back at the NPC's origin, where the seated model was.
            npc->RootModel->transform()->SetLocalPosition(Vector3::zero);
        }
        if (npc) npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
        if (disturber) {
            SmartHumanoidController* smart = nullptr;
            if (npc) {
                Enemy::BaseControllerNPC* controller = nullptr;
                npc->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
                smart = dynamic_cast<SmartHumanoidController*>(controller);
            }
            if (status) status->OnStatusAlarm(disturber);
            if (smart) {
                smart->AddPersonalTarget(disturber);
                smart->InitBackToDummyLogic();
            }
            if (disturber->Faction == Faction::Player) {
                // DriverStatus is still linked here because LeaveVehicle comes last.
                if (canWakeUp) {
                    FactionsManager::Instance().PlayerAttackHuman(DriverStatus.Get());
                } else {
                    FactionsManager::Instance().CommitedACrime();
                }
            }
        }
        if (status) {
            status->IsInWater = isOnWater;
            // With the vehicle's water at 10 the body's line is 8.4. Both water fields are set
            // before the ragdoll replaces the NPC.
            status->LastWaterHeight = waterHight - DrowningWaterShift;
            status->ReplaceOnRagdoll(canWakeUp, direction * DropForce);
        }
    }
    LeaveVehicle();
}

void DummyDriver::LeaveVehicle() {
    if (DrivableVehicle* vehicle = localDrivableVehicle.Get()) {
        vehicle->StopVehicle();
        DeInitTrafficDriver();
        // The pool tells the vehicle too, but a driver made outside a pool has no such callback.
        if (vehicle->DummyDriver.Get() == this) vehicle->DummyDriver = nullptr;
    }
    DeInitDriver();
    localDrivableVehicle = nullptr;
    // Goes last, when the copies are returned and the links to the vehicle are cleared.
    PoolManager::Instance().ReturnOrDeactivate(gameObject());
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::DummyDriver, engine::Behaviour)
