// The walk action of a cutscene: the hero's own control is switched off and its navigation agent
// leads it to a goal; the action ends when the hero is there. A hero in a vehicle (or getting in
// or out) is waited for, in steps of a quarter second.
#pragma once

#include "hero/attack_state.h"
#include "input/input_filter.h"
#include "platform/navigation.h"
#include "quests/cutscene.h"

namespace Game::Character::CharacterController {
class Player;
}

class CutscenePlayerMoveToPoint : public Cutscene {
public:
    static constexpr float StepPeriod = 0.25f;

    void StartScene() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<CutscenePlayerMoveToPoint>& t);

    float MoveSpeed = 1;
    engine::Ref<engine::Transform> EndPosition;
    float DistanceToPoint = 0.5f;
    engine::Ref<engine::Transform> StartPosition;

protected:
    void Stopped() override;

private:
    engine::Routine Walk();
    bool HeroBusyWithVehicle() const;

    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<Game::Character::CharacterController::Player> player;
    engine::Ref<engine::NavMeshAgent> agent;
    InputFilter velocityFilter{10, 1};
    Game::Character::CharacterController::AttackState attack;
    engine::Coroutine walking;
};
