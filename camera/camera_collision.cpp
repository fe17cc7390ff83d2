/*
 * Answers how far the camera may stand from its target and sets the near clip plane to suit. Awake
 * gathers the camera and the configuration and builds the target check and three algorithms on
 * that configuration; Start then reads the standard clip plane from it. ProcessCollision first
 * finds the free share of the way from head to look point, then hands the resulting point to the
 * algorithm the configuration selects at that moment, so a change of mode takes effect on the next
 * call.
 */
#include "camera/camera_collision.h"

#include "camera/camera_manager.h"
#include "camera/collision_config.h"

#include <stdexcept>

using namespace engine;

ENGINE_TYPE(CameraCollision, Behaviour)

CameraCollision* CameraCollision::Instance() {
    // The start mode asks while the camera object wakes, possibly before this component has.
    return instance.GetOrFind();
}

void CameraCollision::Awake() {
    instance.Register(this);
    Enabled = true;
    if (CameraManager* manager = CameraManager::Instance()) viewCamera = manager->ViewCamera;
    config = GetComponent<CollisionConfig>();
    // Start, Update and ProcessCollision use the configuration unchecked, so a missing one has to
    // stop here.
    if (!config) throw std::logic_error("CameraCollision needs a CollisionConfig on its object");
    targetCollision = std::make_unique<TargetCollision>(*config);
    simpleCollision = std::make_unique<SimpleCollision>(*config);
    sphericalCollision = std::make_unique<SphericalCollision>(*config);
    volumetricCollision = std::make_unique<VolumetricCollision>(*config);
}

void CameraCollision::Start() {
    standartNeapClipPlane = config->GetFloat("NearClipPlane");
    if (viewCamera) viewCamera->nearClipPlane = standartNeapClipPlane;
    cameraNearClipPlanes = standartNeapClipPlane;
}

void CameraCollision::Update() { config->Transit(); }

void CameraCollision::ProcessCollision(Vector3 cameraTarget, Vector3 targetHead, Vector3 dir, float distance,
                                       float& collisionTarget, float& collisionDistance) {
    // Switched off, the whole way and the full distance count as free, but the near clip plane is
    // still updated below.
    if (!Enabled) {
        collisionTarget = 1.0f;
        collisionDistance = distance;
    } else {
        collisionTarget = targetCollision->CalculateTarget(targetHead, cameraTarget);
        const std::string* name = config->GetSelection("CollisionAlgorithm");
        ViewCollision* algorithm = name ? GetCollisionAlgorithm(*name) : nullptr;
        // A configuration file may add options that name no algorithm.
        if (!algorithm) algorithm = simpleCollision.get();
        // A share of 0.75 puts the point three quarters of the way from the head to the look
        // point.
        const Vector3 point = cameraTarget * collisionTarget + targetHead * (1.0f - collisionTarget);
        collisionDistance = algorithm->Process(point, dir, distance);
    }
    UpdateNearClipPlane(collisionDistance);
}

void CameraCollision::UpdateNearClipPlane(float collisionDistance) {
    const float clip =
        collisionDistance >= DistanceToSwitchNearClipPlanes ? standartNeapClipPlane : LowDistanceNearClipPlanes;
    // The comparison is with the value last applied, not the camera's own, so a plane changed
    // elsewhere stays until the distance crosses the threshold.
    if (clip == cameraNearClipPlanes) return;
    if (viewCamera) viewCamera->nearClipPlane = clip;
    cameraNearClipPlanes = clip;
}

void CameraCollision::SetCollisionConfig(const std::string& modeName) { config->SetCameraMode(modeName); }

ViewCollision* CameraCollision::GetCollisionAlgorithm(std::string_view name) const {
    if (name == "Simple") return simpleCollision.get();
    if (name == "Spherical") return sphericalCollision.get();
    if (name == "Volumetric") return volumetricCollision.get();
    return nullptr;
}

ViewCollision::CollisionClass CameraCollision::GetCollisionClass(const Collider* collider) const {
    return ViewCollision::GetCollisionClass(collider, *config);
}
