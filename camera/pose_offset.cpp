/*
 * Move and Turn each remember the offset they applied and the pose the camera then reported. On
 * the next call an exact match with that pose means the old offset is still on the camera and is
 * subtracted first.
 */
#include "camera/pose_offset.h"

using namespace engine;

namespace Game::Character::CameraEffects {

namespace {

bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

void PoseOffset::Clear() {
    hasMoved = false;
    hasTurned = false;
    movedBy = Vector3::zero;
    turnedBy = Vector3::zero;
}

void PoseOffset::Move(Transform& camera, Vector3 offset) {
    Vector3 base = camera.position();
    // With offset 2 on position 10 the camera is at 12; if it is still there, a new offset of 3
    // gives 13, not 15.
    if (hasMoved && base == movedTo) base = base - movedBy;
    camera.SetPosition(base + offset);
    movedBy = offset;
    movedTo = camera.position();
    hasMoved = true;
}

void PoseOffset::Turn(Transform& camera, Vector3 angles, Space space) {
    const bool local = space == Space::Self;
    const Quaternion current = local ? camera.localRotation() : camera.rotation();
    Vector3 base = current.eulerAngles();
    if (hasTurned && Same(current, turnedTo)) base = base - turnedBy;
    const Quaternion next = Quaternion::Euler(base + angles);
    if (local) {
        camera.SetLocalRotation(next);
    } else {
        camera.SetRotation(next);
    }
    turnedBy = angles;
    // Read back in the space just used, so keep to one space between calls to Clear.
    turnedTo = local ? camera.localRotation() : camera.rotation();
    hasTurned = true;
}

}  // namespace Game::Character::CameraEffects
