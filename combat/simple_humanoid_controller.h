// The quiet walker: walks the NPC to its move point with the walk animation while the way ahead
// is free, and turns the NPC smart against whoever hits it.
#pragma once

#include "combat/base_controller_npc.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace Game::Character::CharacterController {
class HitEntity;
}

namespace Game::Enemy {

class DummyNPCSensor;

class SimpleHumanoidController : public BaseControllerNPC {
public:
    using HitEntity = Character::CharacterController::HitEntity;

    bool DebugLog_SimpleHumanoidController = false;
    float StoppingDistance = 1;
    float RotateSpeed = 1;
    // Empty in a template that does not carry the sensor itself: then the NPC body's own is used.
    engine::Ref<DummyNPCSensor> ObstacleSensor;
    engine::Vector3 MovePoint;

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;
    void Update() override;

    void SetMovePoint(engine::Vector3 newPoint) { MovePoint = newPoint; }
    bool IsMoving() const { return isMoving; }
    // The status was hit: the NPC turns smart with the attacker as its personal target.
    void BecomeSmartOnHit(HitEntity* disturber);

    static void Describe(engine::TypeBuilder<SimpleHumanoidController>& t);

protected:
    // Read now, not as of the last frame.
    bool PointReached() const;
    bool WayIsFree() const;

private:
    void LerpLookToPoint(engine::Transform* body, float time) const;
    void MoveToPoint();
    void StayOnPosition();
    void SetWalk(bool walk);

    bool isMoving = false;
    // ObstacleSensor, or the sensor of the NPC in charge of.
    engine::Ref<DummyNPCSensor> obstacleSensor;
    // The status whose hits this controller answers, and the subscription there.
    engine::Ref<HitEntity> hitSource;
    engine::EventToken hitSubscription = 0;
};

}  // namespace Game::Enemy
