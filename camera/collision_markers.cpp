/*
 * Registers the two markers and decides whether an ignore marker applies under the camera mode now
 * running.
 */
#include "camera/collision_markers.h"

#include "camera/camera_manager.h"

#include <algorithm>

ENGINE_TYPE(IgnoreCollision, engine::Component)
ENGINE_TYPE(TransparentCollision, engine::Component)

void IgnoreCollision::Describe(engine::TypeBuilder<IgnoreCollision>& t) {
    t.Field("NeededCameraMods", &IgnoreCollision::NeededCameraMods);
}

bool IgnoreCollision::IsWorkingForCurrentCamera() const {
    if (NeededCameraMods.empty()) return true;
    // With a list but no manager or no current mode, nothing can match and the marker does not
    // apply.
    const CameraManager* manager = CameraManager::Instance();
    const CameraMode* current = manager ? manager->GetCurrentCameraMode() : nullptr;
    return current && std::find(NeededCameraMods.begin(), NeededCameraMods.end(), current->Type()) != NeededCameraMods.end();
}
