// A capsule along the object's X (direction 0), Y (1) or Z (2) axis. `height` counts the caps; a
// height under twice the radius makes a sphere.
#pragma once

#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    Vector3 center() const { return capsuleCenter; }
    void SetCenter(Vector3 value);
    float radius() const { return capsuleRadius; }
    void SetRadius(float value);
    float height() const { return capsuleHeight; }
    void SetHeight(float value);
    int direction() const { return axis; }
    // Out-of-range values are refused with an error.
    void SetDirection(int value);

    static void Describe(TypeBuilder<CapsuleCollider>& t);

private:
    Vector3 capsuleCenter = Vector3::zero;
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2;
    int axis = 1;
};

}  // namespace engine
