/*
 * Casts a segment through the world and reports hits to the caller's callback. The broadphase
 * hands each candidate to Candidates::process, which filters it and calls TestShape. From there
 * boxes go to an exact test, compounds recurse into their children, and other shapes go to Bullet.
 * The callback's closest hit fraction is the state they share: as hits are accepted it can shrink,
 * which rejects farther hits and can end the search early.
 */
#include "platform/src/physics/ray_test.h"

#include <algorithm>
#include <utility>

namespace engine::detail {

namespace {

// Where the segment enters the box, as a fraction of it, and the face's normal in the world.
// A segment that starts inside does not see the box, as with Bullet's convex shapes.
bool RayBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& pose,
            btScalar& fraction, btVector3& normal) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btTransform toLocal = pose.inverse();
    const btVector3 start = toLocal * from;
    // Only rotated, not shortened, so a plane's distance divided by `along` is a fraction of the
    // whole segment.
    const btVector3 along = toLocal.getBasis() * (to - from);
    btScalar enter = 0;
    btScalar leave = 1;
    int face = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would fail, and the axis matters only if the
        // start lies outside them.
        if (along[i] == 0) {
            if (start[i] < -half[i] || start[i] > half[i]) return false;
            continue;
        }
        btScalar near = (-half[i] - start[i]) / along[i];
        btScalar far = (half[i] - start[i]) / along[i];
        if (near > far) std::swap(near, far);
        // From x = -3 to 1 against a half extent of 1, near is 0.5 and far is 1. A start beyond
        // the near plane gives a negative value and sets no face, while a start exactly on it
        // gives 0 and counts.
        if (near >= enter) {
            enter = near;
            face = i;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    if (face < 0) return false;
    btVector3 local(0, 0, 0);
    // The normal points against the travel: moving towards +x enters by the -x face.
    local[face] = along[face] > 0 ? -1 : 1;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

// Passes a compound's child hits on with the child's index, as Bullet's own compound test does.
class ChildResult final : public btCollisionWorld::RayResultCallback {
public:
    ChildResult(btCollisionWorld::RayResultCallback& user, int index) : user(user), index(index) {
        // Bullet's tests read the fraction and flags from the callback they are given, so both are
        // copied here and the fraction is refreshed after each hit.
        m_closestHitFraction = user.m_closestHitFraction;
        m_flags = user.m_flags;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
        btCollisionWorld::LocalShapeInfo info{-1, index};
        // Info already set by a deeper level is kept. `info` lives on this stack frame, so the
        // user must read it during the call.
        if (!result.m_localShapeInfo) result.m_localShapeInfo = &info;
        const btScalar kept = user.addSingleResult(result, normalInWorld);
        m_closestHitFraction = user.m_closestHitFraction;
        return kept;
    }

private:
    btCollisionWorld::RayResultCallback& user;
    int index;
};

void TestShape(const btVector3& from, const btVector3& to, btCollisionObject& object, const btCollisionShape& shape,
               const btTransform& pose, btCollisionWorld::RayResultCallback& result) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btScalar fraction;
        btVector3 normal;
        // `fraction` and `normal` are set only when RayBox succeeds, so the order of this test
        // matters. An equal fraction does not replace the earlier hit.
        if (RayBox(from, to, static_cast<const btBoxShape&>(shape), pose, fraction, normal) && fraction < result.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult hit(&object, nullptr, normal, fraction);
            result.addSingleResult(hit, true);
        }
        return;
    }
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes() && result.m_closestHitFraction > 0; ++i) {
            ChildResult child(result, i);
            TestShape(from, to, object, *compound.getChildShape(i), pose * compound.getChildTransform(i), child);
        }
        return;
    }
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    &object, &shape, pose, result);
}

// The broadphase's candidates along the segment, each tested shape by shape.
class Candidates final : public btBroadphaseRayCallback {
public:
    Candidates(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from(from), to(to), result(result) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // For a segment of (3, 0, 4) the direction is (0.6, 0, 0.8), the inverse is (1.67,
            // BT_LARGE_FLOAT, 1.25) and m_lambda_max is the length, 5.
            m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at fraction 0.
        if (result.m_closestHitFraction == 0) return false;
        auto& object = *static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (result.needsCollision(object.getBroadphaseHandle())) {
            TestShape(from, to, object, *object.getCollisionShape(), object.getWorldTransform(), result);
        }
        return true;
    }

private:
    btVector3 from;
    btVector3 to;
    btCollisionWorld::RayResultCallback& result;
};

}  // namespace

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    Candidates candidates(from, to, result);
    world.getBroadphase()->rayTest(from, to, candidates);
}

}  // namespace engine::detail
