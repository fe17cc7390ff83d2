/*
 * Moves the hero to a stored place and then moves the quest on. If the first try fails, a
 * coroutine run by the event hub tries again each frame until one succeeds, and finishing the task
 * stops it.
 */
#include "quests/teleport_player_to_position_task.h"

#include "hero/player_interactions_manager.h"
#include "quests/game_event_manager.h"
#include "quests/task_moves.h"

using namespace engine;
using Game::Character::PlayerInteractionsManager;

namespace Game::GlobalComponent::Qwest {

void TeleportPlayerToPositionTask::VisitFields(TaskFieldVisitor& visit) {
    BaseTask::VisitFields(visit);
    visit.Field("targetPosition", targetPosition);
    visit.Field("targetRotarion", targetRotarion);
}

bool TeleportPlayerToPositionTask::Teleport() {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    return interactions && interactions->TeleportPlayerToPosition(targetPosition, targetRotarion);
}

void TeleportPlayerToPositionTask::TaskStart() {
    // The dialog comes first, because a teleport that succeeds at once moves the quest on within
    // this call.
    StartDialog(DialogData);
    if (Teleport()) {
        MoveForward(*this);
    } else if (GameEventManager* hub = GameEventManager::TryInstance()) {
        retrying = hub->StartCoroutine(RetryTeleport());
    }
}

Routine TeleportPlayerToPositionTask::RetryTeleport() {
    do {
        // Waits before trying, since TaskStart has already failed in this frame.
        co_await NextFrame();
    } while (!Teleport());
    // Cleared before moving on, so that a Finished call set off by MoveForward does not try to
    // stop this coroutine while it is still running.
    retrying = {};
    MoveForward(*this);
}

void TeleportPlayerToPositionTask::Finished() {
    if (retrying) {
        if (GameEventManager* hub = GameEventManager::TryInstance()) hub->StopCoroutine(retrying);
        retrying = {};
    }
    BaseTask::Finished();
}

}  // namespace Game::GlobalComponent::Qwest
