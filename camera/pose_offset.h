// An offset laid on the pose the camera mode gave the camera. The modes place the camera afresh
// every frame, so the offset goes on as it is; when nothing has placed it since (a paused frame,
// a mode that leaves the camera alone) the camera still holds last frame's result, and last
// frame's offset comes off first. Either way offsets never pile up on the camera.
#pragma once

#include "platform/engine.h"

namespace Game::Character::CameraEffects {

class PoseOffset {
public:
    // Forgets what is on the camera: the next offset goes on the pose as it stands.
    void Clear();
    void Move(engine::Transform& camera, engine::Vector3 offset);
    // Euler degrees, on the world or the local rotation.
    void Turn(engine::Transform& camera, engine::Vector3 angles, engine::Space space = engine::Space::World);

    engine::Vector3 moved() const { return movedBy; }
    engine::Vector3 turned() const { return turnedBy; }

private:
    engine::Vector3 movedBy;
    engine::Vector3 movedTo;
    bool hasMoved = false;
    engine::Vector3 turnedBy;
    engine::Quaternion turnedTo = engine::Quaternion::identity;
    bool hasTurned = false;
};

}  // namespace Game::Character::CameraEffects
