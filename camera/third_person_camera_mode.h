// The hero's camera: looks at a point near the hero from the configured distance, turns with the
// look input, swings along when the hero runs sideways, drifts back to the default pitch while
// the hero moves, recentres behind the hero after the player stops turning, and lags the hero
// through a spring and an elliptical dead zone. Every tuning value is read each frame from the
// blended ThirdPersonConfig beside it.
#pragma once

#include "camera/camera_mode.h"
#include "input/input_filter.h"

class ThirdPersonCameraMode : public CameraMode {
public:
    static void Describe(engine::TypeBuilder<ThirdPersonCameraMode>& t);

    ::Type Type() const override { return ::Type::ThirdPerson; }
    void Init() override;
    void OnActivate() override;
    void Reset() override;
    void GameUpdate() override;
    // The target point follows the averaged hero position through the spring and the dead zone.
    void FixedStepUpdate() override;
    // Turns and places the camera.
    void PostUpdate() override;

    float AutoResetTimeout = 1.0f;
    float AutoResetSpeed = 1.0f;
    bool AutoReset = true;
    bool LerpFromLastPos = true;

    bool rotationInput = false;
    float rotationInputTimeout = 0.0f;
    bool hasRotated = false;
    float rotX = 0.0f;
    float rotY = 0.0f;
    float targetVelocity = 0.0f;
    float collisionDistance = 0.0f;
    float currCollisionTargetDist = 0.0f;
    float collisionTargetDist = 0.0f;
    float collisionTargetVelocity = 0.0f;
    engine::Vector3 targetPos;
    engine::Vector3 lastTargetPos;
    engine::Vector3 springVelocity;
    float activateTimeout = 0.0f;
    float resetTimeout = 0.0f;

protected:
    virtual Config* FindConfig() const;

private:
    static constexpr int kFilterSamples = 10;

    // Pulls the camera in front of what blocks the view and raises the look point toward the
    // head when the look point itself is buried.
    void ProcessCollision();
    void FollowTarget(engine::Vector3 filtered);
    void Rotate(engine::Vector2 input);
    engine::Vector3 Recentre(engine::Vector3 dir);
    float heroYaw() const;

    PositionFilter targetFilter{kFilterSamples, 1.0f};
};

// The same camera for heroes of another size, tuned by its own ThirdPersonConfigBIG.
class ThirdPersonCameraModeBIG : public ThirdPersonCameraMode {
public:
    static void Describe(engine::TypeBuilder<ThirdPersonCameraModeBIG>&) {}
    ::Type Type() const override { return ::Type::ThirdPersonBig; }

protected:
    Config* FindConfig() const override;
};
