// A walker on the sidewalks: strolls a walking line of the pedestrian graph from point to point,
// waits while blocked and turns back when blocked for long.
#pragma once

#include "combat/simple_humanoid_controller.h"
#include "core/slow_update_proc.h"

#include <optional>

namespace Game::Traffic {
class RoadPoint;
}

namespace Game::Enemy {

class PedestrianHumanoidController : public SimpleHumanoidController {
public:
    static constexpr float StayTimeout = 4;

    PedestrianHumanoidController();

    void FixedUpdate() override;
    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;

    // The walk the spawner hands a new pedestrian: the segment and its 1-based walking line.
    void InitPedestrianPath(Traffic::RoadPoint* fromPoint, Traffic::RoadPoint* toPoint, int line);

    static void Describe(engine::TypeBuilder<PedestrianHumanoidController>& t);

private:
    void RecalcMovePoint();
    void SlowUpdate();

    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    Traffic::RoadPoint* currentFromPoint = nullptr;
    Traffic::RoadPoint* currentToPoint = nullptr;
    int currentLine = 1;
    float stayingTime = 0;
};

}  // namespace Game::Enemy
