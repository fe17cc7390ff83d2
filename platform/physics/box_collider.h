// A box, `size` wide and centred on `center`, in the object's space.
#pragma once

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 center() const { return boxCenter; }
    void SetCenter(Vector3 value);
    Vector3 size() const { return boxSize; }
    void SetSize(Vector3 value);

    static void Describe(TypeBuilder<BoxCollider>& t);

private:
    Vector3 boxCenter = Vector3::zero;
    Vector3 boxSize = Vector3::one;
};

}  // namespace engine
