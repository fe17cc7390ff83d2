// A sphere of `radius` about `center`; the object's largest scale axis scales the radius.
#pragma once

#include "platform/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    Vector3 center() const { return sphereCenter; }
    void SetCenter(Vector3 value);
    float radius() const { return sphereRadius; }
    void SetRadius(float value);

    static void Describe(TypeBuilder<SphereCollider>& t);

private:
    Vector3 sphereCenter = Vector3::zero;
    float sphereRadius = 0.5f;
};

}  // namespace engine
