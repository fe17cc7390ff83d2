// The hero's camera: looks at a point near the hero from the configured distance, turns with the
// look input, swings along when the hero runs sideways, drifts back to the default pitch while
// the hero moves, recentres behind the hero after the player stops turning, and lags the hero
// through a spring and an elliptical dead zone. Every tuning value is read each frame from the
// blended ThirdPersonConfig beside it.
#pragma once

#include "camera/follow_camera_mode.h"

class ThirdPersonCameraMode : public FollowCameraMode {
public:
    static void Describe(engine::TypeBuilder<ThirdPersonCameraMode>& t);

    ::Type Type() const override { return ::Type::ThirdPerson; }
    void Init() override;
    void OnActivate() override;
    void GameUpdate() override;
    // The target point follows the averaged hero position through the spring and the dead zone.
    void FixedStepUpdate() override;
    // Turns and places the camera.
    void PostUpdate() override;

    float AutoResetTimeout = 1.0f;
    float AutoResetSpeed = 1.0f;
    bool AutoReset = true;

    bool hasRotated = false;
    float targetVelocity = 0.0f;

protected:
    Config* FindConfig() const override;

private:
    void Rotate(engine::Vector2 input);
    engine::Vector3 Recentre(engine::Vector3 dir);
};

// The same camera for heroes of another size, tuned by its own ThirdPersonConfigBIG.
class ThirdPersonCameraModeBIG : public ThirdPersonCameraMode {
public:
    static void Describe(engine::TypeBuilder<ThirdPersonCameraModeBIG>&) {}
    ::Type Type() const override { return ::Type::ThirdPersonBig; }

protected:
    Config* FindConfig() const override;
};
