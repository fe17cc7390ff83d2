// Markers that scene objects carry for the camera collision.
#pragma once

#include "camera/camera_mode_type.h"
#include "platform/engine.h"

#include <vector>

// The camera passes through this object, in the listed camera modes only (in all of them when
// the list is empty).
class IgnoreCollision : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IgnoreCollision>& t);

    bool IsWorkingForCurrentCamera() const;

    std::vector<::Type> NeededCameraMods;
};

// The camera passes through this object and fades it while it stands in the way.
class TransparentCollision : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TransparentCollision>&) {}
};
