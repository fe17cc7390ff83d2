// Two forward rays on the hero's body: both on a wall means a wall to climb, only the lower one
// means the top edge is in reach.
#pragma once

#include "platform/engine.h"

class ClimbingSensors : public engine::Behaviour {
public:
    struct Result {
        bool hasWall = false;
        bool climbToTop = false;
    };

    Result CheckWall();
    void DisableSensorsForJumpOffTheWall();
    void EnableSensors();
    bool Disabled() const { return disabled; }

    // A sensor without its points sees no wall, and says so once.
    void Start() override;

    static void Describe(engine::TypeBuilder<ClimbingSensors>& t);

    float RaycastLength = 1.0f;
    bool DrawDebug = false;
    engine::Ref<engine::Transform> TopPoint;
    engine::Ref<engine::Transform> BottomPoint;
    engine::Ref<engine::Transform> playerTransform;
    int HookLayerMask = 0;
    int maxNoWallTick = 10;
    float disableTime = 1.0f;

private:
    bool prevHasWall = false;
    int timer = 0;
    bool disabled = false;
    float lastCheckTime = 0.0f;
};
