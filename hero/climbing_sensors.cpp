#include "hero/climbing_sensors.h"

#include "platform/physics.h"

using namespace engine;

ENGINE_TYPE(ClimbingSensors, Behaviour)

namespace {

// A check this long after the one before starts without the grace of a wall seen then.
constexpr float kGraceWindow = 0.5f;
constexpr const char* kEnableSensors = "EnableSensors";

}  // namespace

void ClimbingSensors::Describe(TypeBuilder<ClimbingSensors>& t) {
    t.Field("RaycastLength", &ClimbingSensors::RaycastLength);
    t.Field("DrawDebug", &ClimbingSensors::DrawDebug);
    t.Field("TopPoint", &ClimbingSensors::TopPoint);
    t.Field("BottomPoint", &ClimbingSensors::BottomPoint);
    t.Field("playerTransform", &ClimbingSensors::playerTransform);
    t.Field("HookLayerMask", &ClimbingSensors::HookLayerMask);
    t.Field("maxNoWallTick", &ClimbingSensors::maxNoWallTick);
    t.Field("disableTime", &ClimbingSensors::disableTime);
    t.Method(kEnableSensors, &ClimbingSensors::EnableSensors);
}

void ClimbingSensors::Start() {
    if (!TopPoint || !BottomPoint || !playerTransform) {
        Debug::LogError("ClimbingSensors needs TopPoint, BottomPoint and playerTransform; it sees no wall", this);
    }
}

ClimbingSensors::Result ClimbingSensors::CheckWall() {
    const float now = Time::time();
    if (now - lastCheckTime > kGraceWindow) prevHasWall = false;
    if (disabled || !TopPoint || !BottomPoint || !playerTransform) {
        prevHasWall = false;
        return {};
    }
    const Vector3 forward = playerTransform->forward();
    const bool top = Physics::Raycast(TopPoint->position(), forward, RaycastLength, HookLayerMask);
    const bool bottom = Physics::Raycast(BottomPoint->position(), forward, RaycastLength, HookLayerMask);
    Result result{top && bottom, bottom && !top};

    // A wall lost for a few steps (a window, a seam) is still reported; the steps used are not
    // given back when the wall is seen again, only when a loss is finally reported.
    if (!result.hasWall && prevHasWall) {
        if (timer < maxNoWallTick) {
            ++timer;
            result.hasWall = true;
        } else {
            timer = 0;
        }
    }
    prevHasWall = result.hasWall;
    lastCheckTime = now;
    return result;
}

void ClimbingSensors::DisableSensorsForJumpOffTheWall() {
    disabled = true;
    // Each jump gets its whole time off: an earlier jump's call would end this one early.
    CancelInvoke(kEnableSensors);
    Invoke(kEnableSensors, disableTime);
}

void ClimbingSensors::EnableSensors() { disabled = false; }
