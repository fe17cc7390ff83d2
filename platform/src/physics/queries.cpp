/*
 * Answers ray casts, sphere sweeps and overlap tests against the Bullet world, and forwards the
 * world settings. A query syncs moved transforms first, turns the layer mask and trigger choice
 * into a Filter, and lets Bullet's broadphase narrow the candidates before exact tests. The filter
 * works twice: coarsely per collision object, then per collider, because one body can hold many.
 * Rays and sweeps report through callbacks that either keep the nearest hit or collect hits in the
 * world's scratch list, which is then sorted and cut to one hit per collider. That list, the
 * candidate list and the node stack belong to the world and are overwritten by later queries, so a
 * query must not start inside another one.
 */
#include "platform/physics.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/src/physics/access.h"
#include "platform/src/physics/bullet_math.h"
#include "platform/src/physics/physics_world.h"
#include "platform/src/physics/ray_test.h"
#include "platform/src/physics/shapes.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ToBt;
using detail::ToVector3;

namespace {

// Every ray, sweep and overlap query gets the world here, as its first step. The settings
// functions use PhysicsWorld::Get() directly, since they read no transforms.
PhysicsWorld& World() {
    PhysicsWorld& world = PhysicsWorld::Get();
    // Moved transforms are seen by the next query.
    world.Sync();
    return world;
}

// Decides which colliders a query may report. The layer is read from the game object at query
// time, not from the copy in the proxy, so a layer change counts at once.
struct Filter {
    int mask;
    bool triggers;

    bool Accepts(const ColliderProxy& c) const {
        return LayerMask::Contains(mask, c.collider->gameObject()->layer()) && (triggers || !c.trigger);
    }
    // The coarse test for a whole collision object. A body passes as soon as one of its colliders
    // does, so a pass does not mean that the collider finally hit is accepted: callers must still
    // ask Accepts for that one.
    bool MayHit(const btCollisionObject& object) const {
        if (object.getUserIndex() == detail::kColliderObject) return Accepts(*static_cast<const ColliderProxy*>(object.getUserPointer()));
        // The user pointer may only be cast once the index has named its type; an object with any
        // other index is not ours to read and is skipped.
        if (object.getUserIndex() != detail::kBodyObject) return false;
        for (const ColliderProxy* c : static_cast<const BodyProxy*>(object.getUserPointer())->colliders) {
            if (Accepts(*c)) return true;
        }
        return false;
    }
};

// UseGlobal takes the world's setting, Collide includes triggers, and any other value leaves them
// out.
Filter MakeFilter(const PhysicsWorld& world, int mask, QueryTriggerInteraction triggers) {
    const bool hit = triggers == QueryTriggerInteraction::UseGlobal ? world.queriesHitTriggers : triggers == QueryTriggerInteraction::Collide;
    return {mask, hit};
}

// The world transform of a collider's shape.
btTransform ShapePose(const btCollisionObject& object, const ColliderProxy& collider) {
    // Without a body the collider has an object of its own, whose transform is already the
    // shape's.
    if (!collider.body) return object.getWorldTransform();
    const btCompoundShape& compound = *collider.body->compound;
    // A body's shape is found in the compound by its address, and its child transform is applied
    // after the body's. With an unrotated body at (10, 0, 0) and a child at (0, 1, 0), the shape
    // is at (10, 1, 0).
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (compound.getChildShape(i) == collider.shape.get()) return object.getWorldTransform() * compound.getChildTransform(i);
    }
    return object.getWorldTransform();
}

// The reported transform is that of the attached body when there is one, so a hit on a child
// collider names the body's object; hit.collider still leads to the child itself.
RaycastHit MakeHit(const ColliderProxy& collider, Vector3 point, Vector3 normal, float distance) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = collider.collider;
    hit.rigidbody = collider.attached;
    hit.transform = collider.attached ? collider.attached->transform() : collider.collider->transform();
    return hit;
}

// How far a ray may usefully go: to the far side of everything in the world.
float ReachOf(PhysicsWorld& world, Vector3 origin, float maxDistance) {
    // Bounds the cast length so that an infinite maxDistance does not give an infinite end point,
    // from which Bullet could compute no usable fractions.
    btDbvtBroadphase& tree = world.broadphaseTree();
    // The box starts inside out, so the first tree root replaces both corners. If neither tree has
    // a root, min stays above max and the reach is 0, which callers take as nothing to hit.
    btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), max(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (const btDbvt& set : tree.m_sets) {
        if (!set.m_root) continue;
        min.setMin(set.m_root->volume.Mins());
        max.setMax(set.m_root->volume.Maxs());
    }
    if (min.x() > max.x()) return 0;
    const btVector3 o = ToBt(origin);
    // Per axis, the distance to the farther side of the world's box. From the origin in a box from
    // (-10, -10, -10) to (30, 10, 10) this is (30, 10, 10), about 33.2 long, so the reach is about
    // 34.2 unless maxDistance is shorter.
    const btVector3 far((std::max)(std::fabs(o.x() - min.x()), std::fabs(o.x() - max.x())),
                        (std::max)(std::fabs(o.y() - min.y()), std::fabs(o.y() - max.y())),
                        (std::max)(std::fabs(o.z() - min.z()), std::fabs(o.z() - max.z())));
    return std::min(maxDistance, far.length() + 1);
}

// Every accepted hit along the segment, or only the nearest.
class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    // Holds references to the filter and the output list, so both must outlive the cast. Triangles
    // facing away from the ray are left out by the flag set here.
    RayCallback(const Filter& filter, const btVector3& from, const btVector3& to, float length, bool all,
                std::vector<RaycastHit>& out)
        : filter(filter), from(from), to(to), length(length), all(all), out(out) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    // Replaces Bullet's own test of collision groups, so what a ray may hit depends on the query's
    // mask alone and not on which layers collide with each other.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayHit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
        // The index lets ColliderOf pick the collider within a body's compound; -1 means that
        // Bullet gave no shape information.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* collider = PhysicsWorld::ColliderOf(result.m_collisionObject, child);
        // Returning the current closest fraction leaves the ray at its present length, so a
        // rejected collider does not hide one behind it.
        if (!collider || !filter.Accepts(*collider)) return m_closestHitFraction;
        // A ray that starts inside a collider does not see it.
        const btTransform pose = ShapePose(*result.m_collisionObject, *collider);
        // The start point is moved into the shape's own space, where the containment test works.
        if (detail::ContainsLocalPoint(*collider->shape, pose.inverse() * from)) return m_closestHitFraction;
        // A normal is a direction, so only the object's rotation applies to it, not its position.
        const btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const btScalar fraction = result.m_hitFraction;
        // The fraction runs from 0 at the start to 1 at the end of the shortened ray, so it must
        // be scaled by that same length: 0.25 of a ray 40 long is a distance of 10.
        RaycastHit hit = MakeHit(*collider, ToVector3(from.lerp(to, fraction)), ToVector3(normal.normalized()), fraction * length);
        // The base class's hasHit() looks at this pointer, and CastRay relies on it to tell a hit
        // from a miss.
        m_collisionObject = result.m_collisionObject;
        // When collecting, the fraction stays at its initial 1 so that farther hits are still
        // reported. Otherwise it shrinks to this hit, and Bullet then leaves out what lies beyond.
        if (all) {
            out.push_back(hit);
            return m_closestHitFraction;
        }
        m_closestHitFraction = fraction;
        nearest = hit;
        return fraction;
    }

    RaycastHit nearest;

private:
    const Filter& filter;
    btVector3 from;
    btVector3 to;
    float length;
    bool all;
    std::vector<RaycastHit>& out;
};

// Nearest first, one hit per collider.
void SortAndDeduplicate(PhysicsWorld& world, std::vector<RaycastHit>& hits) {
    // Sorting must come first, because the pass below keeps the first hit it meets for each
    // collider. Hits A at 5, A at 3 and B at 4 become A 3, B 4, A 5, and the last is dropped.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // A fresh stamp marks the colliders seen in this query, so no marks need clearing and no set
    // has to be built.
    const std::uint32_t stamp = world.NextQueryStamp();
    auto kept = std::remove_if(hits.begin(), hits.end(), [&](const RaycastHit& hit) {
        ColliderProxy* proxy = detail::PhysicsAccess::Proxy(*hit.collider);
        if (proxy->queryStamp == stamp) return true;
        proxy->queryStamp = stamp;
        return false;
    });
    hits.erase(kept, hits.end());
}

// Casts into the world's scratch list; returns whether anything was hit. `all` collects every hit.
bool CastRay(PhysicsWorld& world, Vector3 origin, Vector3 direction, float maxDistance, const Filter& filter,
             bool all, RaycastHit* nearest) {
    // Cleared before the early returns, because the collecting callers read this list without
    // looking at the result; otherwise a refused cast would hand them the hits of an earlier
    // query.
    world.hitScratch.clear();
    const Vector3 unit = direction.normalized();
    // A zero direction gives no ray. Written as a negated comparison, the distance test also
    // refuses NaN, which `maxDistance <= 0` would let through.
    if (unit == Vector3::zero || !(maxDistance > 0)) return false;
    const float length = ReachOf(world, origin, maxDistance);
    if (length <= 0) return false;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    RayCallback callback(filter, from, to, length, all, world.hitScratch);
    detail::RayTest(world.dynamics(), from, to, callback);
    if (all) {
        SortAndDeduplicate(world, world.hitScratch);
        return !world.hitScratch.empty();
    }
    if (!callback.hasHit()) return false;
    // On a miss the caller's hit is left untouched, so its contents mean something only when the
    // result is true.
    if (nearest) *nearest = callback.nearest;
    return true;
}

// Tells whether two convex shapes touch or overlap. Distance() returns false when the cores
// penetrate, and also when the solver fails, so both count as overlap.
bool ConvexOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB) {
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, poseB.getOrigin() - poseA.getOrigin(), result)) return true;
    // The solver measures between the cores, without margins, so these are added back. A Bullet
    // sphere is a point whose margin is its radius: with radii 1 and 0.5 and centres 1.4 apart,
    // 1.4 <= 1.5 is an overlap. Exact touching counts too.
    return result.distance <= a.getMargin() + b.getMargin();
}

// Tests the query shape against a surface one triangle at a time. The pose must be relative to the
// surface, since triangles arrive in the surface's space and are tested with an identity
// transform.
class TriangleOverlap final : public btTriangleCallback {
public:
    TriangleOverlap(const btConvexShape& shape, const btTransform& pose) : shape(shape), pose(pose) {}
    void processTriangle(btVector3* triangle, int, int) override {
        // Bullet's triangle callback has no way to stop the walk, so after the first overlap the
        // remaining triangles are passed over cheaply.
        if (found) return;
        btTriangleShape face(triangle[0], triangle[1], triangle[2]);
        // Without this, Bullet's default margin would thicken the triangle and report shapes that
        // only come near it.
        face.setMargin(0);
        found = ConvexOverlap(shape, pose, face, btTransform::getIdentity());
    }
    bool found = false;

private:
    const btConvexShape& shape;
    const btTransform& pose;
};

// Does the query shape overlap this collider's shape?
bool Overlaps(const btConvexShape& query, const btTransform& queryPose, const ColliderProxy& collider,
              const btTransform& shapePose) {
    // Convex shapes are tested as solids and concave ones as surfaces: a query that lies wholly
    // within a closed mesh and touches no triangle does not overlap it. Other kinds of shape never
    // overlap.
    const btCollisionShape& shape = *collider.shape;
    if (shape.isConvex()) return ConvexOverlap(query, queryPose, static_cast<const btConvexShape&>(shape), shapePose);
    if (!shape.isConcave()) return false;
    // The query in the surface's space, tested triangle by triangle inside its bounds.
    const btTransform local = shapePose.inverse() * queryPose;
    btVector3 min, max;
    query.getAabb(local, min, max);
    TriangleOverlap overlap(query, local);
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&overlap, min, max);
    return overlap.found;
}

// Calls `found` for each accepted collider the shape overlaps; stops when it returns false.
template <class F>
void ForEachOverlap(PhysicsWorld& world, const btConvexShape& query, const btTransform& pose, const Filter& filter, F&& found) {
    // The broadphase compares bounding boxes only, so its results are candidates for the exact
    // tests below. They are gathered completely before `found` is called for the first time.
    btVector3 min, max;
    query.getAabb(pose, min, max);
    struct Leaves final : btDbvt::ICollide {
        std::vector<const btCollisionObject*>* out;
        void Process(const btDbvtNode* leaf) override {
            // A leaf's data is the broadphase proxy, and the proxy's client object is the
            // collision object it stands for.
            out->push_back(static_cast<const btCollisionObject*>(static_cast<btDbvtProxy*>(leaf->data)->m_clientObject));
        }
    } leaves;
    std::vector<const btCollisionObject*>& candidates = world.candidateScratch;
    candidates.clear();
    leaves.out = &candidates;
    const btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
    // Bullet keeps moving and resting objects in separate trees, so both must be searched. The
    // world's node stack is passed in to spare an allocation per query.
    for (btDbvt& set : world.broadphaseTree().m_sets) {
        if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, world.nodeStack, leaves);
    }
    for (const btCollisionObject* object : candidates) {
        if (!filter.MayHit(*object)) continue;
        // For a collider with its own object, MayHit has already run Accepts, so only the shape
        // test is left.
        if (object->getUserIndex() == detail::kColliderObject) {
            const auto& collider = *static_cast<const ColliderProxy*>(object->getUserPointer());
            if (Overlaps(query, pose, collider, object->getWorldTransform()) && !found(collider)) return;
            continue;
        }
        // MayHit lets only the two known kinds through, so this must be a body. Its children are
        // checked one by one, as some may be on other layers or be triggers that the query leaves
        // out.
        const auto& body = *static_cast<const BodyProxy*>(object->getUserPointer());
        for (int i = 0; i < body.compound->getNumChildShapes(); ++i) {
            const auto& collider = *static_cast<const ColliderProxy*>(body.compound->getChildShape(i)->getUserPointer());
            if (!filter.Accepts(collider)) continue;
            const btTransform childPose = object->getWorldTransform() * body.compound->getChildTransform(i);
            if (Overlaps(query, pose, collider, childPose) && !found(collider)) return;
        }
    }
}

// The colliders come in the order the trees give them, not by distance.
std::vector<Collider*> OverlapAll(PhysicsWorld& world, const btConvexShape& query, const btTransform& pose, const Filter& filter) {
    std::vector<Collider*> result;
    ForEachOverlap(world, query, pose, filter, [&](const ColliderProxy& c) {
        result.push_back(c.collider);
        return true;
    });
    return result;
}

int OverlapInto(PhysicsWorld& world, const btConvexShape& query, const btTransform& pose, const Filter& filter,
                std::span<Collider*> results) {
    std::size_t count = 0;
    // Needed because the callback writes a result before it checks for room.
    if (results.empty()) return 0;
    ForEachOverlap(world, query, pose, filter, [&](const ColliderProxy& c) {
        results[count++] = c.collider;
        // Stops the search once the last slot is filled: with two slots, the second collider makes
        // 2 < 2 false. A count equal to the size can therefore mean that more colliders overlap.
        return count < results.size();
    });
    return static_cast<int>(count);
}

bool OverlapAny(PhysicsWorld& world, const btConvexShape& query, const btTransform& pose, const Filter& filter) {
    bool any = false;
    ForEachOverlap(world, query, pose, filter, [&](const ColliderProxy&) {
        any = true;
        // One overlap settles the answer, so the search ends there.
        return false;
    });
    return any;
}

// A capsule around a segment: its shape and the pose that lays it along the segment.
struct SegmentCapsule {
    btCapsuleShape shape;
    btTransform pose;
    // The points are the centres of the end caps, not the tips, which matches Bullet's capsule
    // height. From (0, 0, 0) to (0, 2, 0) with radius 0.5, the centre is (0, 1, 0) and the full
    // height is 3. Bullet's capsule lies along y, hence the rotation from up; equal points give no
    // direction, so up is used and the capsule becomes a sphere.
    SegmentCapsule(Vector3 p0, Vector3 p1, float radius)
        : shape(radius, (p1 - p0).magnitude()),
          pose(ToBt(Quaternion::FromToRotation(Vector3::up, (p1 - p0).sqrMagnitude() > 0 ? p1 - p0 : Vector3::up)),
               ToBt((p0 + p1) * 0.5f)) {}
};

// Every accepted collider the moving sphere touches, nearest first, none it starts in.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    // Keeps references to the shape, the start pose and the filter, which must live until the
    // sweep ends. The direction must be of the unit vector's sense of travel, as the normals are
    // turned against it.
    SweepCallback(const Filter& filter, const btConvexShape& shape, const btTransform& start, Vector3 direction,
                  float length, bool all, std::vector<RaycastHit>& out)
        : filter(filter), shape(shape), start(start), direction(direction), length(length), all(all), out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayHit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* collider = PhysicsWorld::ColliderOf(result.m_hitCollisionObject, child);
        if (!collider || !filter.Accepts(*collider)) return m_closestHitFraction;
        // What the shape already overlaps where it starts is not a hit.
        if (Overlaps(shape, start, *collider, ShapePose(*result.m_hitCollisionObject, *collider))) return m_closestHitFraction;
        Vector3 normal = ToVector3(normalInWorld ? result.m_hitNormalLocal
                                                 : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal);
        normal = normal.normalized();
        // Makes the normal face the moving shape. A sweep along (0, -1, 0) that gets (0, -1, 0)
        // has a dot product of 1, so (0, 1, 0) is reported.
        if (Vector3::Dot(normal, direction) > 0) normal = -normal;
        // The distance is how far the shape's centre travels before contact, not how far the
        // contact point is from the origin. A sphere of radius 1 sent straight at a wall 10 away
        // reports about 9.
        RaycastHit hit = MakeHit(*collider, ToVector3(result.m_hitPointLocal), normal, result.m_hitFraction * length);
        if (all) {
            out.push_back(hit);
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        nearest = hit;
        // Sweep reads this flag rather than the base class's hasHit(), which asks whether the
        // fraction is below 1 and so would miss a contact at the very end.
        found = true;
        return result.m_hitFraction;
    }

    RaycastHit nearest;
    bool found = false;

private:
    const Filter& filter;
    const btConvexShape& shape;
    const btTransform& start;
    Vector3 direction;
    float length;
    bool all;
    std::vector<RaycastHit>& out;
};

// Follows the same steps and early exits as CastRay. Both end poses have an identity rotation, so
// the shape only slides and is not turned towards the direction.
bool Sweep(PhysicsWorld& world, const btConvexShape& shape, Vector3 origin, Vector3 direction, float maxDistance,
           const Filter& filter, bool all, RaycastHit* nearest) {
    world.hitScratch.clear();
    const Vector3 unit = direction.normalized();
    if (unit == Vector3::zero || !(maxDistance > 0)) return false;
    const float length = ReachOf(world, origin, maxDistance);
    if (length <= 0) return false;
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    SweepCallback callback(filter, shape, from, unit, length, all, world.hitScratch);
    world.dynamics().convexSweepTest(&shape, from, to, callback);
    if (all) {
        SortAndDeduplicate(world, world.hitScratch);
        return !world.hitScratch.empty();
    }
    if (!callback.found) return false;
    if (nearest) *nearest = callback.nearest;
    return true;
}

// Expects hits sorted nearest first, so a short span gets the nearest ones. Slots beyond the
// returned count keep their old contents.
int CopyNearest(const std::vector<RaycastHit>& hits, std::span<RaycastHit> results) {
    const std::size_t count = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

}  // namespace

// ---- World settings ----

Vector3 Physics::gravity() { return ToVector3(PhysicsWorld::Get().dynamics().getGravity()); }
void Physics::SetGravity(Vector3 value) { PhysicsWorld::Get().dynamics().setGravity(ToBt(value)); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
// MakeFilter reads this for each query made with UseGlobal, so a change takes effect with the next
// one.
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Debug::LogError("IgnoreLayerCollision: layers are 0 to 31, not " + std::to_string(layer1) + " and " + std::to_string(layer2));
        return;
    }
    // The world stores which layers collide, the opposite of what is passed in here, hence the
    // negation; the getter below negates it back.
    PhysicsWorld::Get().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !PhysicsWorld::Get().layers().Collides(layer1, layer2); }

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }
void Physics::Simulate(float step) { PhysicsWorld::Get().Step(step); }

// ---- Rays ----

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Still finds the nearest hit, though only the yes or no is returned.
    PhysicsWorld& world = World();
    return CastRay(world, origin, direction, maxDistance, MakeFilter(world, layerMask, triggers), false, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    return CastRay(world, origin, direction, maxDistance, MakeFilter(world, layerMask, triggers), false, &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin(), ray.direction(), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    CastRay(world, origin, direction, maxDistance, MakeFilter(world, layerMask, triggers), true, nullptr);
    // Returns a copy, so the caller's list survives the next query. The result of the cast is not
    // needed, since a miss leaves the list empty.
    return world.hitScratch;
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    // All hits are collected and sorted before any is copied, so even a span of one gets the
    // nearest, whatever order Bullet found them in.
    CastRay(world, origin, direction, maxDistance, MakeFilter(world, layerMask, triggers), true, nullptr);
    return CopyNearest(world.hitScratch, results);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction triggers) {
    // The difference serves as the direction, which the cast normalizes, and its length as the
    // limit: from (0, 0, 0) to (3, 0, 4) the ray ends after 5. Equal points give a zero direction
    // and so no hit.
    return Raycast(start, end - start, (end - start).magnitude(), layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(start, end - start, hit, (end - start).magnitude(), layerMask, triggers);
}

// ---- Sweeps ----

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    const btSphereShape sphere(radius);
    return Sweep(world, sphere, origin, direction, maxDistance, MakeFilter(world, layerMask, triggers), false, &hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    const btSphereShape sphere(radius);
    Sweep(world, sphere, origin, direction, maxDistance, MakeFilter(world, layerMask, triggers), true, nullptr);
    return world.hitScratch;
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> results,
                                float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    const btSphereShape sphere(radius);
    Sweep(world, sphere, origin, direction, maxDistance, MakeFilter(world, layerMask, triggers), true, nullptr);
    return CopyNearest(world.hitScratch, results);
}

// ---- Overlaps ----

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    const btSphereShape sphere(radius);
    return OverlapAll(world, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), MakeFilter(world, layerMask, triggers));
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    const btSphereShape sphere(radius);
    return OverlapInto(world, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)),
                       MakeFilter(world, layerMask, triggers), results);
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    const btSphereShape sphere(radius);
    return OverlapAny(world, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), MakeFilter(world, layerMask, triggers));
}

namespace {

// Builds a box whose core has the full size and whose margin is 0, so that ConvexOverlap measures
// its true faces. The order matters: setMargin moves the old margin into the dimensions, so
// calling it last would turn a half extent of 0.5 into 0.54 with Bullet's default margin of 0.04.
// Negative extents are taken as positive.
btBoxShape QueryBox(Vector3 halfExtents) {
    btBoxShape box(btVector3(1, 1, 1));
    box.setMargin(0);
    box.setImplicitShapeDimensions(ToBt(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z))));
    return box;
}

}  // namespace

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    const btBoxShape box = QueryBox(halfExtents);
    return OverlapAll(world, box, ToBt(center, orientation), MakeFilter(world, layerMask, triggers));
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                Quaternion orientation, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    const btBoxShape box = QueryBox(halfExtents);
    return OverlapInto(world, box, ToBt(center, orientation), MakeFilter(world, layerMask, triggers), results);
}

bool Physics::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                       QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    const btBoxShape box = QueryBox(halfExtents);
    return OverlapAny(world, box, ToBt(center, orientation), MakeFilter(world, layerMask, triggers));
}

std::vector<Collider*> Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask,
                                               QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    const SegmentCapsule capsule(point0, point1, radius);
    return OverlapAll(world, capsule.shape, capsule.pose, MakeFilter(world, layerMask, triggers));
}

bool Physics::CheckCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = World();
    const SegmentCapsule capsule(point0, point1, radius);
    return OverlapAny(world, capsule.shape, capsule.pose, MakeFilter(world, layerMask, triggers));
}

}  // namespace engine
