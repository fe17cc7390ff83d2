/*
 * Keeps collider components in step with the physics world. Enabling a collider adds it to the
 * world and disabling or destroying it takes it out; a non-null proxy marks one that is in. Shape
 * setters store the new value first and then go through ShapeChanged, which tells the world only
 * if there is a proxy. Mesh colliders are instead removed and added again, because they can be
 * enabled and still have no proxy.
 */
#include "platform/physics.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/src/physics/bullet_math.h"
#include "platform/src/physics/physics_world.h"

#include <algorithm>

namespace engine {

// ---- Materials ----

void PhysicMaterial::Describe(TypeBuilder<PhysicMaterial>& t) {
    t.Field("dynamicFriction", &PhysicMaterial::dynamicFriction);
    t.Field("staticFriction", &PhysicMaterial::staticFriction);
    t.Field("bounciness", &PhysicMaterial::bounciness);
    t.Field("frictionCombine", &PhysicMaterial::frictionCombine);
    t.Field("bounceCombine", &PhysicMaterial::bounceCombine);
}

// The rule with the higher enumerator value wins, so the order of the enumerators is the
// precedence and swapping the two sides changes nothing. For 0.2 and 0.6, Average gives 0.4,
// Minimum 0.2, Multiply 0.12 and Maximum 0.6.
float PhysicMaterial::Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB) {
    switch (std::max(ruleA, ruleB)) {
        case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    // Reached only when the value matches no enumerator, for example one cast from a bad number;
    // it falls back to the average.
    return (a + b) * 0.5f;
}

// ---- Collider ----

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
    t.Property("sharedMaterial", &Collider::sharedMaterial, &Collider::SetSharedMaterial);
}
ENGINE_TYPE(Collider, Behaviour)

Collider::~Collider() {
    // Covers a collider destroyed while still in the world, which would otherwise keep a dangling
    // pointer. The derived shape class is already gone by now, so virtual calls made during the
    // removal reach only Collider's versions.
    if (proxy) PhysicsWorld::Get().RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }
void Collider::OnDisable() {
    if (proxy) PhysicsWorld::Get().RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (proxy) PhysicsWorld::Get().ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    ShapeChanged();
}

// Unlike the shape setters, this does not notify the world.
void Collider::SetSharedMaterial(const PhysicMaterial& value) { material = value; }

// Also null while the collider is out of the world, even if a body exists on the object.
Rigidbody* Collider::attachedRigidbody() const { return proxy ? proxy->attached : nullptr; }

// Uses the transform's present pose, so the result follows a move at once. Without a proxy it is a
// default Bounds. Corners (0,0,0) and (2,4,6) give centre (1,2,3) and size (2,4,6).
Bounds Collider::bounds() const {
    if (!proxy) return Bounds();
    btVector3 min, max;
    btTransform pose = detail::ToBt(transform()->position(), transform()->rotation());
    // Multiplying on the right applies the offset in the collider's own rotated frame: after a 90
    // degree turn about y, an offset of (1,0,0) points along (0,0,-1).
    pose = pose * btTransform(btQuaternion::getIdentity(), detail::ToBt(proxy->center));
    proxy->shape->getAabb(pose, min, max);
    return Bounds(detail::ToVector3((min + max) * 0.5f), detail::ToVector3(max - min));
}

// Measured against the axis-aligned box, not the shape, so the point can lie off a sphere's
// surface.
Vector3 Collider::ClosestPointOnBounds(Vector3 position) const { return bounds().ClosestPoint(position); }

// ---- Shapes ----

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
    t.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}
ENGINE_TYPE(BoxCollider, Collider)

void BoxCollider::SetCenter(Vector3 value) {
    if (value == boxCenter) return;
    boxCenter = value;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value) {
    if (value == boxSize) return;
    boxSize = value;
    ShapeChanged();
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
    t.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    t.Method("SetRadius", &SphereCollider::SetRadius);
}
ENGINE_TYPE(SphereCollider, Collider)

void SphereCollider::SetCenter(Vector3 value) {
    if (value == sphereCenter) return;
    sphereCenter = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    if (value == sphereRadius) return;
    sphereRadius = value;
    ShapeChanged();
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter);
    t.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
    t.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
    t.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}
ENGINE_TYPE(CapsuleCollider, Collider)

void CapsuleCollider::SetCenter(Vector3 value) {
    if (value == capsuleCenter) return;
    capsuleCenter = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    if (value == capsuleRadius) return;
    capsuleRadius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (value == capsuleHeight) return;
    capsuleHeight = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    // A bad value such as 3 is logged and the old axis stays.
    if (value < 0 || value > 2) {
        Debug::LogError("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(value), this);
        return;
    }
    if (value == axis) return;
    axis = value;
    ShapeChanged();
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex);
}
ENGINE_TYPE(MeshCollider, Collider)

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> value) {
    // Null skips the checks and clears the mesh. Seven indices fail as not whole, and index 4
    // fails with four vertices; an empty triangle list passes both tests. A rejected mesh leaves
    // the previous one in place.
    if (value) {
        const std::size_t vertexCount = value->vertices.size();
        const bool whole = value->triangles.size() % 3 == 0;
        const bool inRange = std::all_of(value->triangles.begin(), value->triangles.end(),
                                         [&](std::uint32_t i) { return i < vertexCount; });
        if (!whole || !inRange) {
            Debug::LogError("MeshCollider \"" + name() + "\": the mesh's triangles must be whole and index its vertices", this);
            return;
        }
    }
    mesh = std::move(value);
    if (isActiveAndEnabled()) {
        // A mesh collider may have been left out of the world for want of a mesh.
        PhysicsWorld::Get().RemoveCollider(*this);
        PhysicsWorld::Get().AddCollider(*this);
    }
}

void MeshCollider::SetConvex(bool value) {
    if (value == isConvex) return;
    // Has to be set before the collider is added again, so that the world sees the new value.
    isConvex = value;
    if (isActiveAndEnabled()) {
        PhysicsWorld::Get().RemoveCollider(*this);
        PhysicsWorld::Get().AddCollider(*this);
    }
}

}  // namespace engine
