// What the hero's camera and the chase cameras share: a target point that trails the averaged
// target position through a spring or an elliptical dead zone, the camera collision with its
// look point between body and head, the player's turn of the view within the pitch limits, and
// the hold behind the target after an activation. Each mode adds its own follow and recentring.
#pragma once

#include "camera/camera_mode.h"
#include "input/input_filter.h"

class FollowCameraMode : public CameraMode {
public:
    static void Describe(engine::TypeBuilder<FollowCameraMode>& t);

    void Init() override;
    void OnActivate() override;
    void Reset() override;

    bool LerpFromLastPos = true;

    bool rotationInput = false;
    float rotationInputTimeout = 0.0f;
    float rotX = 0.0f;
    float rotY = 0.0f;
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
    static constexpr int kFilterSamples = 10;
    // Turning input within this long keeps the recentring countdown full.
    static constexpr float kTurningWindow = 0.1f;
    // How long the view is held behind the target after an activation, and after the Reset input.
    static constexpr float kActivateHold = 1.0f;
    static constexpr float kResetHold = 0.1f;

    // The configuration component of the mode's object.
    virtual Config* FindConfig() const = 0;
    // The target point's step without a dead zone: it eases toward the averaged position.
    virtual void SpringStep(engine::Vector3 filtered);

    // Pulls the camera in front of what blocks the view at the wanted distance and raises the
    // look point toward the head when the look point itself is buried.
    void ProcessCollision(float wanted);
    // The spring step, or inside the dead zone nothing and outside it a pull onto its edge.
    void FollowTarget(engine::Vector3 filtered);
    // "Spring" 0 and no dead zone: the target point takes no lag at all.
    bool FollowsWithoutLag() const;
    // Notes whether the player turns this frame (m not zero) and the time since the last turn;
    // true while turning.
    bool NoteTurnInput(engine::Vector2 m);
    // Re-reads the view angles from the camera, which carries last frame's automatic turn, adds
    // the turn m at the configured speeds and holds the pitch within the limits.
    void TurnView(engine::Vector2 m);
    // The look point between the offset target point and the head, by the collision's factor.
    void UpdateLookPoint();
    float targetYaw() const;

    PositionFilter targetFilter{kFilterSamples, 1.0f};
};
