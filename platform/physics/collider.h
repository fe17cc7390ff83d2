// The shape side of physics. A collider with a body above it in the hierarchy is part of that
// body; without one it is static. A trigger collider never blocks anything; it reports what
// enters, stays in and leaves it. Sizes follow the object's scale.
#pragma once

#include "platform/engine/component.h"
#include "platform/math.h"
#include "platform/math/bounds.h"
#include "platform/physics/physic_material.h"

namespace engine {

class Rigidbody;

namespace detail {
struct ColliderProxy;
struct PhysicsAccess;
}

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool value);
    const PhysicMaterial& sharedMaterial() const { return material; }
    void SetSharedMaterial(const PhysicMaterial& value);

    // The nearest body on this object or above it, while the collider is in the world.
    Rigidbody* attachedRigidbody() const;
    // The world-aligned box around the collider; empty while it is not in the world.
    Bounds bounds() const;
    Vector3 ClosestPointOnBounds(Vector3 position) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Collider>& t);

protected:
    Collider() = default;
    // Rebuilds the shape from the current settings.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsAccess;

    bool trigger = false;
    PhysicMaterial material;
    detail::ColliderProxy* proxy = nullptr;
};

}  // namespace engine
