#include "camera/follow_camera_mode.h"

#include "camera/math.h"

using namespace engine;

ENGINE_TYPE(FollowCameraMode, CameraMode)

void FollowCameraMode::Describe(TypeBuilder<FollowCameraMode>& t) {
    t.Field("LerpFromLastPos", &FollowCameraMode::LerpFromLastPos);
}

void FollowCameraMode::Init() {
    CameraMode::Init();
    if (Target && LerpFromLastPos) targetPos = Target->position();
    LookAt(cameraTarget);
    config = FindConfig();
    if (Target) {
        lastTargetPos = Target->position();
        // The sample after the reset makes the filter's value the target position at once; a
        // frame without a physics step would otherwise follow the filter's empty value.
        targetFilter.Reset(lastTargetPos);
        targetFilter.AddSample(lastTargetPos);
    }
    resetTimeout = 0.0f;
}

void FollowCameraMode::OnActivate() {
    config->SetCameraMode(DefaultConfiguration);
    activateTimeout = kActivateHold;
}

void FollowCameraMode::Reset() { activateTimeout = kActivateHold; }

void FollowCameraMode::ProcessCollision(float wanted) {
    if (!collision) {
        // No camera collision in the scene: the way from the head to the look point and the
        // wanted distance are both free, so the answers need no smoothing.
        collisionTargetDist = 1.0f;
        collisionDistance = wanted;
        currCollisionTargetDist = collisionTargetDist;
        targetDistance = collisionDistance;
        return;
    }
    collision->ProcessCollision(targetPos + GetOffsetPos(), GetTargetHeadPos(), cameraTransform()->forward(), wanted,
                                collisionTargetDist, collisionDistance);
    // A camera pulled in close looks nearer the head. A wanted distance of 0 sets no limit.
    if (wanted > 0.0f) collisionTargetDist = Mathf::Min(collisionTargetDist, collisionDistance / wanted);
    SmoothCollisionDistance(collisionDistance);
    const float smoothTime = currCollisionTargetDist > collisionTargetDist ? collision->GetTargetClipSpeed()
                                                                           : collision->GetReturnTargetSpeed();
    currCollisionTargetDist = Math::SmoothDamp(currCollisionTargetDist, collisionTargetDist, collisionTargetVelocity,
                                               smoothTime, Mathf::Infinity, Time::deltaTime());
}

void FollowCameraMode::SpringStep(Vector3 filtered) {
    targetPos = Vector3::SmoothDamp(targetPos, filtered, springVelocity, config->GetFloat("Spring"), Mathf::Infinity,
                                    Time::deltaTime());
}

void FollowCameraMode::FollowTarget(Vector3 filtered) {
    const Vector2 deadZone = config->GetVector2("DeadZone");
    if (deadZone.sqrMagnitude() <= Mathf::Epsilon) {
        SpringStep(filtered);
        return;
    }
    // Inside the ellipse the target moves freely; outside it drags the target point onto the edge.
    const Vector3 delta = filtered - targetPos;
    const float dist = delta.magnitude();
    if (dist <= deadZone.x && dist <= deadZone.y) return;
    const Vector3 dir = delta / dist;
    const Vector3 local = cameraTransform()->InverseTransformDirection(dir);
    const float a = Mathf::Atan2(local.x, local.z);
    const float r = Vector3(Mathf::Sin(a) * deadZone.x, 0.0f, Mathf::Cos(a) * deadZone.y).magnitude();
    if (dist <= r) return;
    const Vector3 goal = targetPos + dir * (dist - r);
    targetPos = Vector3::SmoothDamp(targetPos, goal, springVelocity, config->GetFloat("Spring"), Mathf::Infinity,
                                    Time::deltaTime());
}

bool FollowCameraMode::FollowsWithoutLag() const {
    return config->GetFloat("Spring") <= 0.0f && config->GetVector2("DeadZone").sqrMagnitude() <= Mathf::Epsilon;
}

bool FollowCameraMode::NoteTurnInput(Vector2 m) {
    rotationInput = m.sqrMagnitude() > Mathf::Epsilon;
    rotationInputTimeout += Time::deltaTime();
    if (rotationInput) rotationInputTimeout = 0.0f;
    return rotationInput;
}

void FollowCameraMode::TurnView(Vector2 m) {
    Math::ToSpherical(cameraTransform()->forward(), rotX, rotY);
    rotY += config->GetFloat("RotationSpeedY") * m.y;
    rotX += config->GetFloat("RotationSpeedX") * m.x;
    const float pitch = rotY * Mathf::Rad2Pitch;
    if (pitch > config->GetFloat("RotationYMax")) rotY = config->GetFloat("RotationYMax") * Mathf::Pitch2Rad;
    if (pitch < config->GetFloat("RotationYMin")) rotY = config->GetFloat("RotationYMin") * Mathf::Pitch2Rad;
}

void FollowCameraMode::UpdateLookPoint() {
    cameraTarget = Vector3::Lerp(targetPos + GetOffsetPos(), GetTargetHeadPos(), 1.0f - currCollisionTargetDist);
}

float FollowCameraMode::targetYaw() const {
    const Vector3 forward = Target->forward();
    return Mathf::Atan2(forward.x, forward.z);
}
