/*
 * Builds Bullet shapes from colliders, resizes them in place, and measures the finished shapes.
 * The scale is worked into the dimensions or vertices here, and BuildShape and ResizeShape use the
 * same helpers, so for boxes, spheres and capsules a resized shape matches a newly built one.
 * Shapes leave out the collider's centre, which ScaledCenter gives separately. ContainsLocalPoint
 * and Volume look only at the Bullet shape, so their answers already include the scale.
 */
#include "platform/src/physics/shapes.h"

#include "platform/engine/log.h"
#include "platform/src/physics/bullet_math.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::detail {

namespace {

// Bullet keeps a thin skin inside boxes; small boxes get a thinner one.
constexpr float kBoxMargin = 0.04f;
// Hulls grow by their skin, so theirs is kept small.
constexpr float kHullMargin = 0.005f;

Vector3 Abs(Vector3 v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

btVector3 BoxHalfExtents(const BoxCollider& box, Vector3 scale) {
    // A mirrored object has a negative scale but its extents must be positive: size (2, 1, 1) at
    // scale (-3, 1, 1) gives (3, 0.5, 0.5).
    return ToBt(Abs(Vector3::Scale(box.size(), scale)) * 0.5f);
}

void SetBoxSize(btBoxShape& shape, const btVector3& half) {
    const btScalar margin = std::min<btScalar>(kBoxMargin, half.minAxis() > 0 ? half[half.minAxis()] * 0.2f : 0);
    shape.setMargin(margin);
    // Bullet stores the extents without the margin and adds it back, so 0.5 with a margin of 0.04
    // is stored as 0.46. This comes after setMargin, which rewrites the stored extents itself.
    shape.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
}

float SphereRadius(const SphereCollider& sphere, Vector3 scale) {
    const Vector3 s = Abs(scale);
    // A sphere cannot become an ellipsoid, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
    // gives 1.5.
    return std::fabs(sphere.radius()) * std::max({s.x, s.y, s.z});
}

struct CapsuleSize {
    float radius;
    float halfHeight;  // of the straight part
};

// The radius follows the larger scale across the axis and the height follows the scale along it.
// An upright capsule of radius 0.5 and height 2 at scale (1, 2, 1) keeps its radius, and its
// straight half is 4 / 2 - 0.5 = 1.5.
CapsuleSize CapsuleSizeOf(const CapsuleCollider& capsule, Vector3 scale) {
    const Vector3 s = Abs(scale);
    const int axis = capsule.direction();
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float radius = std::fabs(capsule.radius()) * across;
    const float height = std::fabs(capsule.height()) * s[axis];
    // A height below the diameter leaves no straight part, so the capsule becomes a sphere.
    return {radius, std::max(0.0f, height * 0.5f - radius)};
}

std::unique_ptr<btCollisionShape> BuildMesh(const MeshCollider& mesh, Vector3 scale,
                                            std::unique_ptr<btStridingMeshInterface>& triangles) {
    const CollisionMesh* data = mesh.sharedMesh().get();
    // A mesh without triangles makes no shape, even when convex, although the hull needs only the
    // vertices.
    if (!data || data->triangles.empty()) return nullptr;
    if (mesh.convex()) {
        auto hull = std::make_unique<btConvexHullShape>();
        // `false` puts off the bounds update, which is then done once after the last point instead
        // of for each one.
        for (const Vector3& v : data->vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        return hull;
    }
    auto store = std::make_unique<btTriangleMesh>();
    const auto& v = data->vertices;
    const auto& t = data->triangles;
    // An incomplete group of indices at the end is skipped.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        store->addTriangle(ToBt(Vector3::Scale(v[t[i]], scale)), ToBt(Vector3::Scale(v[t[i + 1]], scale)),
                           ToBt(Vector3::Scale(v[t[i + 2]], scale)));
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(store.get(), true);
    // The shape only points at the triangle store, so the caller takes ownership of it and must
    // keep it alive as long as the shape.
    triangles = std::move(store);
    return shape;
}

}  // namespace

// The sign of the scale is kept here, unlike in the sizes, so mirroring an object moves the centre
// to the other side. Mesh vertices already carry their own position, so a mesh gets zero.
Vector3 ScaledCenter(const Collider& collider, Vector3 scale) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) return Vector3::Scale(box->center(), scale);
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) return Vector3::Scale(sphere->center(), scale);
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) return Vector3::Scale(capsule->center(), scale);
    return Vector3::zero;
}

std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider, Vector3 scale,
                                             std::unique_ptr<btStridingMeshInterface>& triangles) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        auto shape = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
        SetBoxSize(*shape, BoxHalfExtents(*box, scale));
        return shape;
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        return std::make_unique<btSphereShape>(SphereRadius(*sphere, scale));
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const CapsuleSize size = CapsuleSizeOf(*capsule, scale);
        switch (capsule->direction()) {
            // Bullet's capsule height leaves out the round caps, so this is the straight part
            // alone.
            case 0: return std::make_unique<btCapsuleShapeX>(size.radius, size.halfHeight * 2);
            case 2: return std::make_unique<btCapsuleShapeZ>(size.radius, size.halfHeight * 2);
            default: return std::make_unique<btCapsuleShape>(size.radius, size.halfHeight * 2);
        }
    }
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) return BuildMesh(*mesh, scale, triangles);
    return nullptr;
}

// `shape` must have been built from the same kind of collider, since the casts below are not
// checked.
bool ResizeShape(btCollisionShape& shape, const Collider& collider, Vector3 scale) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        SetBoxSize(static_cast<btBoxShape&>(shape), BoxHalfExtents(*box, scale));
        return true;
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        static_cast<btSphereShape&>(shape).setUnscaledRadius(SphereRadius(*sphere, scale));
        return true;
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        auto& bullet = static_cast<btCapsuleShape&>(shape);
        // The axis is fixed when the capsule is built, so a new direction needs a new shape.
        if (bullet.getUpAxis() != capsule->direction()) return false;
        const CapsuleSize size = CapsuleSizeOf(*capsule, scale);
        btVector3 dimensions(size.radius, size.radius, size.radius);
        // The capsule keeps its radius on the two cross axes and half its straight length on its
        // own axis.
        dimensions[bullet.getUpAxis()] = size.halfHeight;
        bullet.setImplicitShapeDimensions(dimensions);
        // The capsule's skin is its radius; its own setMargin ignores changes.
        bullet.btConvexInternalShape::setMargin(size.radius);
        return true;
    }
    // A mesh has the scale baked into its points, so it has to be built again.
    return false;
}

bool ContainsLocalPoint(const btCollisionShape& shape, const btVector3& p) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // The comparisons are strict here and for spheres and capsules: a point exactly on the
            // surface is outside.
            return std::fabs(p.x()) < half.x() && std::fabs(p.y()) < half.y() && std::fabs(p.z()) < half.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return p.length2() < r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int axis = capsule.getUpAxis();
            btVector3 nearest(0, 0, 0);
            // The closest point on the capsule's core line. With half height 1 and radius 0.5, the
            // point (0, 1.4, 0) is 0.4 from the line's end and so inside.
            nearest[axis] = btClamped(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            const btScalar r = capsule.getRadius();
            return (p - nearest).length2() < r * r;
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            btSphereShape point(0);
            btGjkEpaSolver2::sResults result;
            const btTransform at(btQuaternion::getIdentity(), p);
            // The point is tested as a sphere of radius 0. Distance returns true when the two are
            // apart, so its negation means inside.
            return !btGjkEpaSolver2::Distance(static_cast<const btConvexShape*>(&shape), btTransform::getIdentity(),
                                              &point, at, btVector3(1, 0, 0), result);
        }
        default:
            return false;
    }
}

float Volume(const btCollisionShape& shape) {
    constexpr float pi = std::numbers::pi_v<float>;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8 * half.x() * half.y() * half.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4.0f / 3.0f * pi * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const float r = capsule.getRadius();
            // A whole sphere from the two caps plus the cylinder between them, with pi * r * r
            // taken out.
            return pi * r * r * (4.0f / 3.0f * r + 2 * capsule.getHalfHeight());
        }
        default: {
            // Other shapes, hulls among them, count as their bounding box, which is an upper
            // estimate good enough for weighting.
            btVector3 min, max;
            shape.getAabb(btTransform::getIdentity(), min, max);
            const btVector3 size = max - min;
            return size.x() * size.y() * size.z();
        }
    }
}

}  // namespace engine::detail
