// Moves the hero to a place at once; without a hero to move it tries again each frame.
#pragma once

#include "platform/engine.h"
#include "quests/base_task.h"

namespace Game::GlobalComponent::Qwest {

class TeleportPlayerToPositionTask : public BaseTask {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.TeleportPlayerToPositionTask";
    std::string_view TypeName() const override { return SorvaleTypeName; }
    void VisitFields(TaskFieldVisitor& visit) override;

    void TaskStart() override;
    void Finished() override;

    engine::Vector3 targetPosition;
    engine::Quaternion targetRotarion = engine::Quaternion::identity;

private:
    bool Teleport();
    engine::Routine RetryTeleport();

    engine::Coroutine retrying;
};

}  // namespace Game::GlobalComponent::Qwest
