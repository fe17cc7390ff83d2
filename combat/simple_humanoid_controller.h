// The quiet walker: walks the NPC to its move point with the walk animation while the way ahead
// is free, and turns the NPC smart against whoever hits it.
#pragma once

#include "combat/base_controller_npc.h"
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
    engine::Ref<DummyNPCSensor> ObstacleSensor;
    engine::Vector3 MovePoint;

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;
    void Update() override;

    void SetMovePoint(engine::Vector3 newPoint) { MovePoint = newPoint; }
    bool IsMoving() const { return isMoving; }
    void BecomeSmartOnHit(HitEntity* disturber);

    static void Describe(engine::TypeBuilder<SimpleHumanoidController>& t);

private:
    bool isMoving = false;
};

}  // namespace Game::Enemy
