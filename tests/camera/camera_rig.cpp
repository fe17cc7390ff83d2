/*
 * Declares PoseMode to the engine as a type derived from CameraMode.
 */
#include "tests/camera/camera_rig.h"

ENGINE_TYPE(camera_testing::PoseMode, CameraMode)
