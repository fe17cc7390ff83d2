/*
 * Polls the hub's running quests and, at the first match of quest name and current task text, sets
 * `released` and hands over to Enable. Until then OnEnable only sets up the periodic check; after
 * that it goes straight to Enable.
 */
#include "quests/object_boss_respawner.h"

#include "combat/humanoid_status_npc.h"
#include "hero/faction.h"
#include "quests/base_task.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"

using namespace engine;
using Game::Character::CharacterController::Faction;

namespace Game::GlobalComponent::Qwest {

void ObjectBossRespawner::OnEnable() {
    if (released) {
        Enable();
        return;
    }
    // The first step after enabling checks at once.
    check.emplace([this] { CheckQuest(); }, CheckPeriod);
}

void ObjectBossRespawner::FixedUpdate() {
    if (!check) return;
    check->ProceedOnFixedUpdate();
    // Dropped here, not inside its own call.
    if (released) check.reset();
}

bool ObjectBossRespawner::TemplateIsBoss() const {
    const GameObject* boss = ObjectPrefab.Get();
    const auto* status = boss ? boss->GetComponentInChildren<Enemy::HumanoidStatusNPC>(true) : nullptr;
    return status && status->Faction == Faction::Boss;
}

void ObjectBossRespawner::CheckQuest() {
    // A template whose status is missing or has another faction is never released by this check.
    if (!TemplateIsBoss()) return;
    const GameEventManager* hub = GameEventManager::TryInstance();
    if (!hub) return;
    for (const Qwest* quest : hub->ActiveQwests) {
        const BaseTask* task = quest ? quest->GetCurrentTask() : nullptr;
        // Both texts must match exactly, so rewording the task in the quest file without changing
        // TaskName keeps the boss out.
        if (quest && quest->Name == QuestName && task && task->TaskText == TaskName) {
            Debug::Log(task->TaskText, this);
            // Stays set across later disabling and enabling, and tells FixedUpdate to drop the
            // check once this call has returned.
            released = true;
            Enable();
            return;
        }
    }
}

void ObjectBossRespawner::Describe(TypeBuilder<ObjectBossRespawner>& t) {
    t.Field("QuestName", &ObjectBossRespawner::QuestName);
    t.Field("TaskName", &ObjectBossRespawner::TaskName);
}

}  // namespace Game::GlobalComponent::Qwest

ENGINE_TYPE(Game::GlobalComponent::Qwest::ObjectBossRespawner, Game::GlobalComponent::ObjectRespawner)
