// Keeps a quest boss out of the city until its quest reaches the task that fights it: from its
// enabling it checks once a second whether that quest runs with that task current, and then
// spawns the boss and goes on as an ordinary respawner for the rest of the run.
#pragma once

#include "core/object_respawner.h"
#include "core/slow_update_proc.h"
#include "platform/engine.h"

#include <optional>
#include <string>

namespace Game::GlobalComponent::Qwest {

class ObjectBossRespawner : public ObjectRespawner {
public:
    static constexpr float CheckPeriod = 1;

    void OnEnable() override;
    void FixedUpdate() override;

    // The boss's task has come (and the boss was let out).
    bool BossReleased() const { return released; }

    static void Describe(engine::TypeBuilder<ObjectBossRespawner>& t);

    std::string QuestName;
    // The text of the task during which the boss is spawned.
    std::string TaskName;

private:
    void CheckQuest();
    bool TemplateIsBoss() const;

    std::optional<SlowUpdateProc> check;
    bool released = false;
};

}  // namespace Game::GlobalComponent::Qwest
