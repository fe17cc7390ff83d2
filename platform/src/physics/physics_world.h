// The physics world of the running game: Bullet's dynamics world, the components' proxies in it,
// the step with its transform sync, and the messages after each step.
#pragma once

#include "platform/engine/runtime.h"
#include "platform/physics.h"
#include "platform/src/physics/contact_tracker.h"
#include "platform/src/physics/layer_matrix.h"
#include "platform/src/physics/proxies.h"
#include "platform/src/physics/proxy_pool.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

namespace detail {

// The solver, with room made ahead in its per-step lists.
class KeptSolver final : public btSequentialImpulseConstraintSolver {
public:
    // Room for this many contact points and joint rows in one step: a city's heaviest steps (a
    // ragdoll's first fall among the props) stay below.
    static constexpr int kContactRoom = 1024;
    static constexpr int kJointRowRoom = 512;

    KeptSolver() {
        m_tmpSolverContactConstraintPool.reserve(kContactRoom);
        m_tmpSolverContactFrictionConstraintPool.reserve(kContactRoom * 2);
        m_orderTmpConstraintPool.reserve(kContactRoom);
        m_orderFrictionConstraintPool.reserve(kContactRoom * 2);
        m_tmpSolverNonContactConstraintPool.reserve(kJointRowRoom);
        m_orderNonContactConstraintPool.reserve(kJointRowRoom);
        m_tmpConstraintSizesPool.reserve(kJointRowRoom);
    }
    void ReserveBodies(int count) { m_tmpSolverBodyPool.reserve(count + 1); }
};

}  // namespace detail

class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    static PhysicsWorld& Get() { return Runtime::Current().System<PhysicsWorld>(); }

    void Simulate() override;
    // Sizes the proxies and Bullet's heap for every collider, body and joint of the scene, so that
    // switching its objects on later allocates nothing.
    void SceneBuilt(Scene& scene) override;
    // One step of `dt` seconds, then its messages.
    void Step(float dt);
    // Applies the transform changes listed since the last sync.
    void Sync();

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    // Mass, drag, kinematic or constraint settings changed.
    void BodySettingsChanged(Rigidbody& rigidbody);
    void BodyGravityChanged(Rigidbody& rigidbody);
    void BodyMassChanged(detail::BodyProxy& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);
    void WheelChanged(WheelCollider& wheel);

    btDiscreteDynamicsWorld& dynamics() { return *world; }
    btDbvtBroadphase& broadphaseTree() { return *broadphase; }
    const detail::LayerMatrix& layers() const { return matrix; }
    // Changes the matrix and lets pairs already found be judged again.
    void SetLayerCollision(int layer1, int layer2, bool collide);
    bool queriesHitTriggers = true;
    float stepLength() const { return lastStep; }

    // The collider behind a collision object and, for a body, its child shape index.
    static detail::ColliderProxy* ColliderOf(const btCollisionObject* object, int childIndex);
    std::uint32_t NextQueryStamp() { return ++queryStamp; }

    // For queries: scratch space kept between calls so that steady use allocates nothing.
    std::vector<RaycastHit> hitScratch;
    std::vector<const btCollisionObject*> candidateScratch;
    btAlignedObjectArray<const btDbvtNode*> nodeStack;

private:
    void Reserve(const Scene& scene);
    void ApplyGravity(Rigidbody& rigidbody);
    void ReadPose(Transform& transform, btTransform& out) const;
    Rigidbody* FindAttachedBody(const Component& component) const;
    void PlaceCollider(detail::ColliderProxy& proxy);
    void AttachToBody(detail::ColliderProxy& proxy, detail::BodyProxy& body);
    void DetachFromBody(detail::ColliderProxy& proxy);
    void AddStandalone(detail::ColliderProxy& proxy);
    void ReaddBody(detail::BodyProxy& body);
    void RebuildJointsOf(detail::BodyProxy& body);
    void BuildJoint(Joint& joint);
    void DropJoint(detail::JointProxy& joint);
    // The body's wheeled vehicle, as its first wheel arrives, with room for `wheels` wheels: one a
    // departed body left, made again in place for this body, or a new one.
    void PrepareVehicle(detail::BodyProxy& body, std::size_t wheels);
    void RebuildVehicle(detail::BodyProxy& body);
    void TuneWheels(detail::BodyProxy& body);
    void ApplyPending(detail::BodyProxy& body, float dt);
    void WriteBack();
    void SyncTransform(Transform& transform, bool afterStep);

    Runtime& runtime;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<detail::KeptSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;
    detail::LayerMatrix matrix;
    detail::ContactTracker contacts;

    // Bodies parents first, so writing a pose back never moves a body already written.
    std::vector<std::unique_ptr<detail::BodyProxy>> bodies;
    std::vector<std::unique_ptr<detail::JointProxy>> joints;
    detail::ProxyPool<detail::ColliderProxy> colliderPool;
    detail::ProxyPool<detail::BodyProxy> bodyPool;
    detail::ProxyPool<detail::JointProxy> jointPool;
    detail::ProxyPool<detail::WheelProxy> wheelPool;
    // Vehicles of departed bodies, kept with the room of their lists: a pooled car's body comes
    // and goes with every use.
    struct SpareVehicle {
        std::unique_ptr<detail::WheelRays> rays;
        std::unique_ptr<detail::WheeledBody> vehicle;
    };
    std::vector<SpareVehicle> spareVehicles;
    // The lists a body's arrival and departure walk, kept between calls.
    std::vector<Collider*> colliderScratch;
    std::vector<WheelCollider*> wheelScratch;
    std::uint32_t colliderSerial = 0;
    std::uint32_t queryStamp = 0;
    float lastStep = 0.02f;
    bool stepping = false;
};

}  // namespace engine
