/*
 * Walks the hero to a goal with two loops that share the agent. The Walk coroutine waits until the
 * hero is free, takes over control, refreshes the destination and tests for arrival; Update turns
 * the agent's steering point into movement input on each frame. Stopped hands control back,
 * however the action ends.
 */
#include "quests/cutscene_player_move_to_point.h"

#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "hero/player_manager.h"
#include "quests/cutscene_manager.h"

using namespace engine;
using namespace Game::Character::CharacterController;
using Game::Character::PlayerInteractionsManager;

ENGINE_TYPE(CutscenePlayerMoveToPoint, Cutscene)

void CutscenePlayerMoveToPoint::Describe(TypeBuilder<CutscenePlayerMoveToPoint>& t) {
    t.Field("MoveSpeed", &CutscenePlayerMoveToPoint::MoveSpeed);
    t.Field("EndPosition", &CutscenePlayerMoveToPoint::EndPosition);
    t.Field("DistanceToPoint", &CutscenePlayerMoveToPoint::DistanceToPoint);
    t.Field("StartPosition", &CutscenePlayerMoveToPoint::StartPosition);
}

void CutscenePlayerMoveToPoint::StartScene() {
    Cutscene::StartScene();
    // A new filter, so samples from an earlier walk do not bend the first steps of this one.
    velocityFilter = InputFilter(10, 1);
    player = mainManager ? mainManager->PlayerAtStart() : nullptr;
    if (!player) player = PlayerInteractionsManager::Player();
    playerTransform = player ? player->transform() : nullptr;
    // An empty agent means control has not been taken yet; Update and Stopped both rely on this.
    agent = nullptr;
    walking = StartCoroutine(Walk());
}

// Needs a live player, which it uses unchecked; Walk tests for one before each call.
bool CutscenePlayerMoveToPoint::HeroBusyWithVehicle() const {
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    if (interactions && interactions->IsDrivingAVehicle()) return true;
    const Game::Character::CharacterController::PlayerManager* heroes = Game::Character::CharacterController::PlayerManager::Instance();
    return player->MoveToCar || (heroes && heroes->IsGettingInOrOut());
}

Routine CutscenePlayerMoveToPoint::Walk() {
    if (!player || !EndPosition) {
        Debug::LogError("Cutscene walk " + Name + ": no hero or goal.", this);
        co_return;
    }
    while (player && HeroBusyWithVehicle()) co_await WaitForSeconds(StepPeriod);
    if (!player) co_return;
    player->SetEnabled(false);
    agent = player->agent;
    if (agent) agent->SetEnabled(true);
    while (true) {
        // Tested before the wait, so a hero already in range ends the action without a step. With
        // DistanceToPoint 0.5, a hero 0.7 away is tested again a quarter second later.
        if (!IsPlaying || !player || Vector3::Distance(playerTransform->position(), EndPosition->position()) <= DistanceToPoint) {
            // This routine ends here; the end must not stop it from inside.
            walking = {};
            EndScene(true);
            co_return;
        }
        // Sent anew on each step, so a goal that moves is followed.
        if (agent && agent->isActiveAndEnabled()) agent->SetDestination(EndPosition->position());
        co_await WaitForSeconds(StepPeriod);
    }
}

void CutscenePlayerMoveToPoint::Update() {
    if (!IsPlaying || !agent || !player || !EndPosition) return;
    AnimationController* body = PlayerInteractionsManager::animationController();
    if (!body) return;
    // The steering target is the next point on the agent's path, so the hero goes round obstacles
    // and not straight at the goal.
    Vector3 direction = (agent->steeringTarget() - playerTransform->position()).normalized();
    velocityFilter.AddSample({direction.x, direction.z});
    const Vector2 filtered = velocityFilter.GetValue();
    attack = AttackState();
    AnimationController::Input record;
    // Height is dropped and the filtered direction scaled by MoveSpeed, so turns at path corners
    // are smoothed.
    record.camMove = Vector3(filtered.x, 0, filtered.y) * MoveSpeed;
    record.lookPos = EndPosition->position() + Vector3::up;
    record.AttackState = &attack;
    body->Move(record);
}

void CutscenePlayerMoveToPoint::Stopped() {
    // Still set only when the end comes from outside; Walk clears it before ending the action
    // itself.
    if (walking) StopCoroutine(walking);
    walking = {};
    // A walk still waiting for the hero took nothing to give back.
    if (!agent) return;
    agent->SetEnabled(false);
    agent = nullptr;
    if (player) player->SetEnabled(true);
}
