// The camera of a gliding hero and of a rope flight: the chase camera measuring the hero's
// velocity from the target point each frame, held at and returning to the pitch of that velocity.
// Every activation starts from the configuration's own values again.
#pragma once

#include "camera/chase_camera_mode.h"

class FlyCameraMode : public ChaseCameraMode {
public:
    ::Type Type() const override { return ::Type::Fly; }
    void Init() override;
    void GameUpdate() override;

protected:
    Config* FindConfig() const override;
    // The pitch of the averaged velocity; level when the hero stands still.
    float PitchGoal() const override;
    void AfterPlacing() override { lastTargetPos = targetPos; }
};
