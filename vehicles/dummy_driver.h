// The driver seated in a traffic vehicle: a posed model in the seat that stands in for a person,
// with a damage collider of its own. When the driver has to act it is replaced on the spot by a
// pooled NPC, which climbs out and walks or fights, or falls out as a ragdoll.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

#include <cstddef>

namespace Game::Character::CharacterController {
class HitEntity;
}
namespace Game::Enemy {
class DriverStatus;
class HumanoidStatusNPC;
}  // namespace Game::Enemy

namespace Game::Vehicle {

class DrivableVehicle;
class VehicleSpecific;

class DummyDriver : public engine::Behaviour {
public:
    using HitEntity = Character::CharacterController::HitEntity;
    // Callbacks run once when the driver has climbed out (or left the seat otherwise).
    using DummyEvent = engine::Event<>;

    // The thrown driver's hips take the direction times this.
    static constexpr float DropForce = 20000.0f;
    // A dead driver pulled out lies at the door this long before it falls.
    static constexpr float DeadDriverExitTime = 1.7f;
    // Indices into the vehicle's EnterFromPositions.
    static constexpr std::size_t NormalExitPoint = 0;
    static constexpr std::size_t ForcedExitPoint = 2;
    static constexpr std::size_t DeadExitPoint = 4;
    // A drowning body's water line sits this far below the vehicle's.
    static constexpr float DrowningWaterShift = 1.6f;

    engine::Ref<engine::GameObject> DriverModel;
    engine::Ref<engine::GameObject> DriverNPC;
    engine::Ref<engine::GameObject> DriverVehStatusPrefab;
    // Seconds of a normal climb-out.
    float getOutAnimationLength = 2.8f;
    bool DriverDead = false;
    engine::Ref<Enemy::DriverStatus> DriverStatus;
    DummyEvent DummyExitEvent;

    bool HaveDriver() const { return static_cast<bool>(initedDriverModel); }
    Enemy::HumanoidStatusNPC* InitedStatusNPC() const { return initedStatusNpc.Get(); }
    engine::GameObject* InitedDriverModel() const { return initedDriverModel.Get(); }
    engine::GameObject* DriverStatusObject() const { return driverStatusGO.Get(); }

    // Seats a copy of DriverModel on the vehicle; nothing without a model.
    void InitDriver(DrivableVehicle* drivableVehicle);
    // The model and driver-status copies go back to their pools.
    void DeInitDriver();
    // A traffic driver under the vehicle goes back to its pool.
    void DeInitTrafficDriver();
    // The driver's status died: the driver stays in the seat, dead.
    void DriverDie();
    // The driver climbs out as an NPC: pulled out (force) by the disturber, or on its own. Nothing
    // without a seated model or once the driver has left the seat.
    void InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll);
    // The driver leaves as a ragdoll of DriverNPC pushed along `direction`, alarmed by the
    // disturber; nothing without a seated model or once the driver has left the seat.
    void DropRagdoll(HitEntity* disturber, engine::Vector3 direction, bool canWakeUp, bool isOnWater, float waterHight);
    // Poses `newModel` like the template skeleton `idealModelTransform`, bone by bone by name;
    // bones named after the other rig are found by the names they have in the template.
    static void CopyTransformRecurse(const engine::Transform* idealModelTransform, engine::Transform* newModel);

    static void Describe(engine::TypeBuilder<DummyDriver>& t);

private:
    engine::Routine OutOfVehicle(bool force, engine::Ref<HitEntity> disturber, bool isReplaceOnRagdoll);
    // A copy of DriverNPC where the model sits. A living driver turned NPC counts as a pedestrian
    // until the NPC returns to its pool.
    engine::GameObject* TakeNpc();
    // The driver has gone: the seat is cleared and this driver goes back to its pool.
    void LeaveVehicle();
    // The callbacks waiting for the climb-out run now and are dropped.
    void RaiseExitEvent();
    const VehicleSpecific* Specific() const;

    engine::Ref<engine::Transform> driverIdeal;
    engine::Ref<engine::GameObject> initedDriverModel;
    engine::Ref<engine::GameObject> driverStatusGO;
    engine::Ref<DrivableVehicle> localDrivableVehicle;
    engine::Ref<Enemy::HumanoidStatusNPC> initedStatusNpc;
    // The NPC climbing out, until it stands on its own or leaves for its pool.
    engine::Ref<engine::GameObject> exitingNpc;
    bool driverOnVehicle = false;
};

}  // namespace Game::Vehicle
