/*
 * Mirrors the scene's colliders, rigidbodies, joints and wheels into a Bullet world and steps it.
 * A component in the world has a proxy that holds its Bullet side and returns to a pool when the
 * component leaves. Step takes in moved transforms, applies queued pushes, drives the wheels,
 * solves, writes poses back and sends contact messages last. Colliders, wheels and joints hang on
 * bodies, so adding or removing a body sorts them anew. Bullet puts a body's origin at its centre
 * of mass: its pose is the transform's pose times the proxy's `offset`, and code that converts
 * between the two has to use it.
 */
#include "platform/src/physics/physics_world.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/src/physics/access.h"
#include "platform/src/physics/bullet_heap.h"
#include "platform/src/physics/bullet_math.h"
#include "platform/src/physics/shapes.h"
#include "platform/src/physics/vehicle.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::JointProxy;
using detail::PhysicsAccess;
using detail::ToBt;
using detail::ToQuaternion;
using detail::ToVector3;
using detail::WheelProxy;

namespace {

// Below these speeds for two seconds a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr const char* kSettingsFile = "content/settings/project.json";
constexpr int kPairSearchStack = 1024;
// Room in the body pool for copies made after a scene's load.
constexpr std::size_t kBodiesOfCopies = 32;
// The wheels of pooled cars, switched on and off as the cars are driven and parked.
constexpr std::size_t kWheelsOfCopies = 512;
// The vehicles those cars leave behind when they go back to their pools.
constexpr std::size_t kVehiclesOfCopies = 128;
// The broadphase leaves an overlap test of a few metres in the city meets.
constexpr std::size_t kOverlapCandidates = 1024;

// What the pair filter has to know of one Bullet object. `body` is the object's own body or, for a
// collider that stands alone, the body it belongs to; it is null when there is none.
struct Side {
    std::uint32_t layers = 0;
    const BodyProxy* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
};

Side SideOf(const btCollisionObject& object) {
    Side side;
    if (object.getUserIndex() == detail::kBodyObject) {
        const auto* body = static_cast<const BodyProxy*>(object.getUserPointer());
        side.body = body;
        side.dynamic = !body->rigidbody->isKinematic();
        // A body has a single box in the broadphase, so the layers of its colliders are merged:
        // layers 3 and 8 give 0x108. A body without colliders has mask 0 and meets nothing.
        for (const ColliderProxy* c : body->colliders) side.layers |= 1u << (c->collider->gameObject()->layer() & 31);
    } else {
        const auto* collider = static_cast<const ColliderProxy*>(object.getUserPointer());
        side.layers = 1u << (collider->collider->gameObject()->layer() & 31);
        side.trigger = collider->trigger;
        // A trigger or triangle surface below a body is an object of its own in Bullet, yet counts
        // as part of that body here.
        side.body = collider->attached ? PhysicsAccess::Proxy(*collider->attached) : nullptr;
    }
    return side;
}

// Which pairs the broadphase keeps: the layer matrix, then who may touch whom.
class PairFilter final : public btOverlapFilterCallback {
public:
    // Holds the matrix by reference, so a change shows at the next question. Pairs found before
    // the change are not asked about again by that alone.
    explicit PairFilter(const detail::LayerMatrix& matrix) : matrix(matrix) {}

    // Parts of one body never pair up. After the layers agree, a trigger needs a body on at least
    // one side, and solid objects need at least one dynamic side, so kinematic against static
    // makes no pair.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const Side a = SideOf(*static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const Side b = SideOf(*static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        // The null test matters: two colliders without a body both have null here and are not one
        // body.
        if (a.body && a.body == b.body) return false;
        if (!matrix.AnyCollide(a.layers, b.layers)) return false;
        if (a.trigger || b.trigger) return a.body || b.body;
        return a.dynamic || b.dynamic;
    }

private:
    const detail::LayerMatrix& matrix;
};

// Friction and bounce of a new contact point from the two colliders' materials.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                      const btCollisionObjectWrapper* wrapper1, int, int) {
    const auto* a = static_cast<const ColliderProxy*>(wrapper0->getCollisionShape()->getUserPointer());
    const auto* b = static_cast<const ColliderProxy*>(wrapper1->getCollisionShape()->getUserPointer());
    // A shape with no collider behind it, such as the empty shape, leaves the values Bullet has
    // already worked out.
    if (!a || !b) return false;
    const PhysicMaterial& ma = a->collider->sharedMaterial();
    const PhysicMaterial& mb = b->collider->sharedMaterial();
    point.m_combinedFriction = PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine);
    point.m_combinedRestitution = PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    return true;
}

// Counts ancestors, so a root has depth 0. The list of bodies is sorted by this.
int DepthOf(const Transform* t) {
    int depth = 0;
    for (t = t->parent(); t; t = t->parent()) ++depth;
    return depth;
}

// Searched for each time and not stored, because Bullet fills the gap of a removed child with the
// last one, which changes that child's index. Gives -1 for a shape that is not in the compound.
int ChildIndex(const btCompoundShape& compound, const btCollisionShape* shape) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (compound.getChildShape(i) == shape) return i;
    }
    return -1;
}

// The Add functions for colliders, bodies, joints and wheels ask this themselves, so code that
// puts things back may offer a component without checking it first.
bool InWorldCandidate(const Behaviour& component) {
    return component.isActiveAndEnabled() && !component.IsDestroying() && !component.gameObject()->isTemplate();
}

// A mirrored object has a negative scale; for a shape, -2 is simply size 2.
Vector3 AbsScale(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime(runtime),
      configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<detail::KeptSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get())) {
    detail::StockBulletHeap();
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static objects only change when we move them, and then we update their bounds ourselves.
    world->setForceUpdateAllAabbs(false);
    // The settings are read into the matrix a few lines below; the filter sees them through its
    // reference.
    filter = std::make_unique<PairFilter>(matrix);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // This is a global of Bullet, not a member of the world. It is called only for contacts in
    // which an object carries the custom material flag, which AddStandalone and
    // BodySettingsChanged set.
    gContactAddedCallback = &CombineMaterials;
    matrix.Load(runtime.projectSettings(), kSettingsFile);
    hitScratch.reserve(256);
    nodeStack.reserve(256);
    candidateScratch.reserve(kOverlapCandidates);
    wheelPool.Reserve(kWheelsOfCopies);
    spareVehicles.reserve(kVehiclesOfCopies);
    // The broadphase's pair search grows its stack to the trees' depth; a city's never goes past this.
    for (btDbvt& tree : broadphase->m_sets) tree.m_stkStack.reserve(kPairSearchStack);
    // The world comes with the first scene that has physics, while that scene wakes.
    for (const auto& scene : runtime.loadedScenes()) Reserve(*scene);
}

PhysicsWorld::~PhysicsWorld() {
    // Constraints refer to their bodies, so they go before any body is taken out.
    for (auto& joint : joints) DropJoint(*joint);
    for (auto& body : bodies) {
        if (body->inWorld) world->removeRigidBody(body->body.get());
        // The component may live on, and would otherwise point at a proxy that goes with this
        // world.
        body->rigidbody->proxy = nullptr;
    }
}

// Finds the collider behind a contact. An object standing alone carries its proxy directly; for a
// body the child index selects a shape of the compound, and that shape's user pointer gives the
// proxy. Null for other objects and for an index outside the compound.
detail::ColliderProxy* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == detail::kColliderObject) return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() != detail::kBodyObject) return nullptr;
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    const btCompoundShape& compound = *body->compound;
    // A body without colliders wears the empty shape and not its compound, so there is no child to
    // look up.
    if (object->getCollisionShape() != &compound || childIndex < 0 || childIndex >= compound.getNumChildShapes()) return nullptr;
    return static_cast<ColliderProxy*>(compound.getChildShape(childIndex)->getUserPointer());
}

void PhysicsWorld::ReadPose(Transform& transform, btTransform& out) const {
    out = ToBt(transform.position(), transform.rotation());
}

void PhysicsWorld::SceneBuilt(Scene& scene) { Reserve(scene); }

// Makes room for what the scene holds, so that entering the world later can do with memory that is
// already there. The pools and lists come first, then Bullet's own blocks.
void PhysicsWorld::Reserve(const Scene& scene) {
    std::vector<Collider*>& colliders = colliderScratch;
    std::vector<Rigidbody*> rigidbodies;
    std::vector<Joint*> sceneJoints;
    colliders.clear();
    for (GameObject* root : scene.GetRootGameObjects()) {
        root->GetComponentsInChildren(colliders, true);
        root->GetComponentsInChildren(rigidbodies, true);
        root->GetComponentsInChildren(sceneJoints, true);
    }
    colliderPool.Reserve(colliders.size());
    // Bodies of copies made after the load (a hero's ragdoll) come and go with the scene's too.
    bodyPool.Reserve(rigidbodies.size() + kBodiesOfCopies);
    jointPool.Reserve(sceneJoints.size());
    bodies.reserve(bodies.size() + rigidbodies.size());
    // Uses the capacity and not the count, so the solver has room for as many bodies as the list
    // can take without growing.
    solver->ReserveBodies(static_cast<int>(bodies.capacity()));
    joints.reserve(joints.size() + sceneJoints.size());

    btCollisionObjectArray& inWorld = world->getCollisionObjectArray();
    inWorld.reserve(inWorld.size() + static_cast<int>(colliders.size() + rigidbodies.size()));

    // Bullet's blocks, all made before any is freed, so that its free lists hold one of each: for
    // a body its compound shape and Bullet body, for a collider its shape and collision object,
    // and for both a broadphase proxy with its two nodes. The bodies of later copies get theirs
    // too: a prop turned into a body keeps its blocks while a ragdoll comes and goes.
    const std::size_t bodyBlocks = rigidbodies.size() + kBodiesOfCopies;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<void*> blocks;
    shapes.reserve(colliders.size() + bodyBlocks);
    meshes.reserve(colliders.size());
    objects.reserve(colliders.size() + bodyBlocks);
    blocks.reserve((colliders.size() + bodyBlocks) * 3);
    // The blocks one object needs in the broadphase: its proxy and two tree nodes.
    auto broadphaseBlocks = [&] {
        blocks.push_back(btAlignedAlloc(sizeof(btDbvtProxy), 16));
        blocks.push_back(btAlignedAlloc(sizeof(btDbvtNode), 16));
        blocks.push_back(btAlignedAlloc(sizeof(btDbvtNode), 16));
    };
    for (std::size_t i = 0; i < bodyBlocks; ++i) {
        shapes.push_back(std::make_unique<btCompoundShape>(false));
        objects.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &emptyShape)));
        broadphaseBlocks();
    }
    for (Collider* collider : colliders) {
        std::unique_ptr<btStridingMeshInterface> triangles;
        // Builds the real shape with the collider's present scale, so the blocks have the sizes
        // that AddCollider will ask for.
        shapes.push_back(detail::BuildShape(*collider, AbsScale(*collider->transform()), triangles));
        meshes.push_back(std::move(triangles));
        objects.push_back(std::make_unique<btCollisionObject>());
        broadphaseBlocks();
    }
    // Only the raw blocks are freed by hand. The shapes, meshes and objects go with their vectors
    // at the end of the function, which is also after the last allocation.
    for (void* block : blocks) btAlignedFree(block);
}

// ---- Stepping ----

void PhysicsWorld::Simulate() { Step(Time::fixedDeltaTime()); }

// Takes one step of `dt` seconds. A call from inside a running step, or with no time to pass, does
// nothing. The order matters: transforms go in before the solver, poses come out after it, and
// messages are sent when the transforms already show the result.
void PhysicsWorld::Step(float dt) {
    if (stepping || dt <= 0) return;
    stepping = true;
    lastStep = dt;
    Sync();
    for (auto& body : bodies) {
        if (body->inWorld) ApplyPending(*body, dt);
    }
    // Wheels push before the solver, so a car at rest reads no speed.
    for (auto& body : bodies) {
        // A body keeps its vehicle after the last wheel has gone, so having a vehicle does not
        // mean having wheels.
        if (!body->vehicle || body->wheels.empty()) continue;
        body->wheelRays->StartStep();
        body->vehicle->updateVehicle(dt);
    }
    // With 0 substeps Bullet takes one step of exactly `dt`, without splitting or interpolating.
    world->stepSimulation(dt, 0);
    WriteBack();
    stepping = false;
    contacts.Update(*dispatcher);
}

// Hands over what was queued on the proxy since the last step: a move, pushes and wheel input.
void PhysicsWorld::ApplyPending(BodyProxy& proxy, float dt) {
    btRigidBody& body = *proxy.body;
    Rigidbody& rigidbody = *proxy.rigidbody;
    if (proxy.moveTo) {
        proxy.moveTo = false;
        body.setWorldTransform(proxy.moveTarget);
        // A kinematic body sweeps from its last pose, so it pushes what it meets.
        if (!rigidbody.isKinematic()) body.setInterpolationWorldTransform(proxy.moveTarget);
        body.activate(true);
        world->updateSingleAabb(&body);
    }
    if (!rigidbody.isKinematic()) {
        // Tested first, since the body would otherwise be woken every step and could not fall
        // asleep.
        if (!proxy.impulse.isZero() || !proxy.angularImpulse.isZero() || !proxy.force.isZero() || !proxy.torque.isZero()) {
            body.activate(true);
            body.applyCentralImpulse(proxy.impulse);
            body.applyTorqueImpulse(proxy.angularImpulse);
            // Impulses change the velocity at once; forces are only summed here, and Bullet
            // integrates them during the step and then clears them.
            body.applyCentralForce(proxy.force);
            body.applyTorque(proxy.torque);
        }
        const btScalar maxSpin = rigidbody.maxAngularVelocity();
        const btVector3 spin = body.getAngularVelocity();
        // Keeps the axis and shortens the spin: 10 against a limit of 7 is scaled by 0.7.
        if (spin.length2() > maxSpin * maxSpin) body.setAngularVelocity(spin * (maxSpin / spin.length()));
    }
    // Cleared for kinematic bodies too, so that pushes queued meanwhile do not all arrive when the
    // body turns dynamic.
    proxy.impulse.setZero();
    proxy.angularImpulse.setZero();
    proxy.force.setZero();
    proxy.torque.setZero();
    // Taken after the impulses and before the solver; the contact tracker reports relative
    // velocities from it.
    proxy.velocityBefore = body.getLinearVelocity();
    if (proxy.vehicle) {
        for (WheelProxy* wheelProxy : proxy.wheels) {
            const WheelCollider& wheel = *wheelProxy->wheel;
            const int i = wheelProxy->index;
            // The lower bound keeps the divisions below from meeting a radius of 0.
            const float radius = std::max(wheel.radius(), 0.01f);
            // A car that fell asleep while it stood wakes when a wheel drives.
            if (wheel.motorTorque() != 0) body.activate(true);
            // Torque over radius is the force at the ground: 300 on a wheel of 0.5 gives 600.
            proxy.vehicle->applyEngineForce(wheel.motorTorque() / radius, i);
            // Bullet takes the brake as an impulse per step and the engine as a force, so only the
            // brake is multiplied by the step: 300 / 0.5 * 0.02 = 12. A negative torque counts as
            // no brake.
            proxy.vehicle->setBrake(std::max(0.0f, wheel.brakeTorque()) / radius * dt, i);
            proxy.vehicle->setSteeringValue(wheel.steerAngle() * Mathf::Deg2Rad, i);
        }
    }
}

// Copies the solved poses to the transforms. Bodies are listed by depth, so a parent is written
// before its children; the other way round, moving the parent would carry away a child already
// placed.
void PhysicsWorld::WriteBack() {
    for (auto& proxy : bodies) {
        if (!proxy->inWorld) continue;
        btRigidBody& body = *proxy->body;
        // A sleeping body and a kinematic one at rest have not moved, and writing them would only
        // list their transforms as changed.
        if (!body.isActive() || (proxy->rigidbody->isKinematic() && body.getLinearVelocity().isZero() &&
                                 body.getAngularVelocity().isZero())) {
            continue;
        }
        // The inverse offset leads from the centre of mass back to the transform's origin.
        const btTransform pose = body.getWorldTransform() * proxy->offset.inverse();
        proxy->rigidbody->transform()->SetPositionAndRotation(ToVector3(pose.getOrigin()), ToQuaternion(pose.getRotation()));
    }
    // Only our own writes are listed now: bodies are where they should be, their triggers follow.
    for (Transform* t : runtime.changedTransforms()) {
        if (t) SyncTransform(*t, true);
    }
    // Otherwise the next Sync would take these writes for moves made from outside and wake the
    // bodies again.
    runtime.ClearChangedTransforms();
}

// Brings moves made since the last step into Bullet; Step calls it before the solver.
void PhysicsWorld::Sync() {
    auto& changed = runtime.changedTransforms();
    // By index: a resized collider may list more transforms.
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (changed[i]) SyncTransform(*changed[i], false);
    }
    runtime.ClearChangedTransforms();
}

// Carries one moved transform over to the Bullet objects on its game object. With `afterStep` the
// move came from the solver: bodies and the shapes inside them are already right, and only
// colliders standing alone are placed, apart from changes of scale.
void PhysicsWorld::SyncTransform(Transform& transform, bool afterStep) {
    // Reading the pose also refreshes the transform's cached parents.
    transform.position();
    GameObject& object = *transform.gameObject();
    for (int i = 0; i < object.componentCount(); ++i) {
        Component* component = object.GetComponentAt(i);
        // By type record: this runs for every moved body every step.
        const TypeInfo& type = component->type();
        if (&type == &TypeInfo::Of<Rigidbody>()) {
            BodyProxy* proxy = static_cast<Rigidbody*>(component)->proxy;
            // After a step the transform was written from this very body, so there is nothing to
            // send back.
            if (!proxy || afterStep) continue;
            btTransform pose;
            ReadPose(transform, pose);
            pose = pose * proxy->offset;
            proxy->body->setWorldTransform(pose);
            // Setting the interpolation pose as well makes this a jump: Bullet derives no velocity
            // from the distance covered.
            proxy->body->setInterpolationWorldTransform(pose);
            proxy->body->activate(true);
            world->updateSingleAabb(proxy->body.get());
        } else if (type.IsA(TypeInfo::Of<Collider>())) {
            auto* collider = static_cast<Collider*>(component);
            ColliderProxy* proxy = collider->proxy;
            if (!proxy) continue;
            // A new scale needs a shape of another size, so placing the old one is not enough.
            if (!(AbsScale(transform) == proxy->scale)) {
                ColliderChanged(*collider);
            } else if (!afterStep || !proxy->body) {
                // A shape inside a body rides along after a step. When the move came from outside,
                // its place within the compound is worked out again.
                PlaceCollider(*proxy);
            }
        }
    }
}

// ---- Colliders ----

Rigidbody* PhysicsWorld::FindAttachedBody(const Component& component) const {
    // Starts at the component's own object and takes the nearest body above. One that is out of
    // the world or being destroyed is passed over, so the component may join a body further up.
    for (const Transform* t = component.transform(); t; t = t->parent()) {
        Rigidbody* rigidbody = t->gameObject()->GetComponent<Rigidbody>();
        if (rigidbody && rigidbody->proxy && !rigidbody->IsDestroying()) return rigidbody;
    }
    return nullptr;
}

// Builds the shape and places it either inside the compound of the body above or as an object of
// its own. The collider stays out when it is already in, may not enter, or yields no shape.
void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.proxy || !InWorldCandidate(collider)) return;
    Rigidbody* attached = FindAttachedBody(collider);
    auto* mesh = dynamic_cast<MeshCollider*>(&collider);
    if (mesh && mesh->sharedMesh() && !mesh->convex() && attached && !attached->isKinematic() && !collider.isTrigger()) {
        Debug::LogError("A MeshCollider under a non-kinematic Rigidbody must be convex; \"" + collider.name() + "\" is left out", &collider);
        return;
    }
    std::unique_ptr<ColliderProxy> proxy = colliderPool.Take();
    proxy->collider = &collider;
    // Remembered so that SyncTransform can tell a resize from a move.
    proxy->scale = AbsScale(*collider.transform());
    proxy->shape = detail::BuildShape(collider, proxy->scale, proxy->triangles);
    if (!proxy->shape) {
        // The proxy was taken before it was known whether a shape exists, so it goes straight
        // back.
        colliderPool.Give(std::move(proxy));
        return;
    }
    // CombineMaterials and ColliderOf get from a shape to its collider through this pointer.
    proxy->shape->setUserPointer(proxy.get());
    // A new number at each entry makes the contact tracker treat a returning collider as a new
    // one.
    proxy->serial = ++colliderSerial;
    proxy->trigger = collider.isTrigger();
    // Set even when the collider will stand alone. `attached` says which body it belongs to, while
    // `body` is set only when its shape is in that body's compound.
    proxy->attached = attached;
    proxy->center = detail::ScaledCenter(collider, proxy->scale);
    // From here the collider's raw pointer is what holds the proxy, until RemoveCollider takes it
    // back into a unique_ptr.
    collider.proxy = proxy.release();
    collider.transform()->SetWatched(true);
    // Triangle surfaces stay objects of their own, following their transform.
    const bool surface = mesh && !mesh->convex();
    // Triggers stand alone as well, since the no-response flag belongs to a whole Bullet object
    // and not to one child shape.
    if (attached && !collider.isTrigger() && !surface) {
        AttachToBody(*collider.proxy, *attached->proxy);
    } else {
        AddStandalone(*collider.proxy);
    }
}

// The object is static for Bullet whether or not a body is above it. It follows its transform
// through PlaceCollider.
void PhysicsWorld::AddStandalone(ColliderProxy& proxy) {
    proxy.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *proxy.object;
    object.setCollisionShape(proxy.shape.get());
    object.setUserPointer(&proxy);
    object.setUserIndex(detail::kColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (proxy.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Bullet refreshes the bounds of active objects every step; ours move only when we move them.
    // Triggers stay awake so that they keep meeting bodies that sleep inside them.
    if (!proxy.trigger) object.setActivationState(ISLAND_SLEEPING);
    btTransform pose;
    ReadPose(*proxy.collider->transform(), pose);
    object.setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), ToBt(proxy.center)));
    // The group and mask have no say here: PairFilter replaces Bullet's own test of them.
    world->addCollisionObject(&object, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
}

// Adds the shape to the body's compound and has mass and centre worked out anew, which also
// replaces the empty shape when this is the first collider.
void PhysicsWorld::AttachToBody(ColliderProxy& proxy, BodyProxy& body) {
    proxy.body = &body;
    body.colliders.push_back(&proxy);
    btTransform pose;
    ReadPose(*proxy.collider->transform(), pose);
    btTransform bodyPose;
    ReadPose(*body.rigidbody->transform(), bodyPose);
    // The collider's pose seen from the body's centre of mass. Without rotation, a body at x 10
    // with its centre at 1 and a collider at x 12 give a child at x 1.
    const btTransform local = (bodyPose * body.offset).inverse() * pose * btTransform(btQuaternion::getIdentity(), ToBt(proxy.center));
    body.compound->addChildShape(local, proxy.shape.get());
    BodyMassChanged(body);
}

void PhysicsWorld::DetachFromBody(ColliderProxy& proxy) {
    BodyProxy& body = *proxy.body;
    body.compound->removeChildShape(proxy.shape.get());
    // Has to happen before BodyMassChanged, which goes by this list when it chooses between the
    // compound and the empty shape.
    std::erase(body.colliders, &proxy);
    proxy.body = nullptr;
    BodyMassChanged(body);
}

// Bullet has to let go of the shape or object before the proxy that owns it returns to the pool.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderProxy* proxy = collider.proxy;
    if (!proxy) return;
    collider.proxy = nullptr;
    if (proxy->body) {
        DetachFromBody(*proxy);
    } else {
        world->removeCollisionObject(proxy->object.get());
    }
    colliderPool.Give(std::unique_ptr<ColliderProxy>(proxy));
}

// Moves the collider to where its transform is now. Inside a body the place is worked out from
// both transforms and not from Bullet's pose, so it does not matter which of the two is synced
// first.
void PhysicsWorld::PlaceCollider(ColliderProxy& proxy) {
    btTransform pose;
    ReadPose(*proxy.collider->transform(), pose);
    pose = pose * btTransform(btQuaternion::getIdentity(), ToBt(proxy.center));
    if (BodyProxy* body = proxy.body) {
        btTransform bodyPose;
        ReadPose(*body->rigidbody->transform(), bodyPose);
        const int index = ChildIndex(*body->compound, proxy.shape.get());
        // `true` makes the compound recompute its bounds, which the update of the body's box then
        // uses.
        body->compound->updateChildTransform(index, (bodyPose * body->offset).inverse() * pose, true);
        world->updateSingleAabb(body->body.get());
        return;
    }
    proxy.object->setWorldTransform(pose);
    proxy.object->setInterpolationWorldTransform(pose);
    world->updateSingleAabb(proxy.object.get());
}

// A collider out of the world is offered again, as the change may let it in. One whose shape can
// be resized in place keeps its serial, so running contacts go on as stay. Otherwise it is removed
// and added, and its contacts begin again with an enter.
void PhysicsWorld::ColliderChanged(Collider& collider) {
    ColliderProxy* proxy = collider.proxy;
    if (!proxy) {
        AddCollider(collider);
        return;
    }
    const Vector3 scale = AbsScale(*collider.transform());
    // A switch between trigger and solid cannot be done in place, because it changes whether the
    // shape stands alone and with which flags.
    if (proxy->trigger == collider.isTrigger() && detail::ResizeShape(*proxy->shape, collider, scale)) {
        proxy->scale = scale;
        proxy->center = detail::ScaledCenter(collider, scale);
        PlaceCollider(*proxy);
        if (proxy->body) {
            BodyMassChanged(*proxy->body);
        }
        return;
    }
    RemoveCollider(collider);
    AddCollider(collider);
}

// ---- Bodies ----

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.proxy || !InWorldCandidate(rigidbody)) return;
    std::unique_ptr<BodyProxy> owned = bodyPool.Take();
    BodyProxy& proxy = *owned;
    proxy.rigidbody = &rigidbody;
    proxy.compound = std::make_unique<btCompoundShape>(false);
    // The unit inertia only fills the slot: BodyMassChanged sets the real mass and inertia.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, &emptyShape, btVector3(1, 1, 1));
    proxy.body = std::make_unique<btRigidBody>(info);
    proxy.body->setUserPointer(&proxy);
    proxy.body->setUserIndex(detail::kBodyObject);
    proxy.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    proxy.depth = DepthOf(rigidbody.transform());
    btTransform pose;
    ReadPose(*rigidbody.transform(), pose);
    proxy.body->setWorldTransform(pose);
    proxy.body->setInterpolationWorldTransform(pose);
    // Inserted behind the bodies of equal depth: a 1 goes after the second 1 in 0, 1, 1, 3.
    // WriteBack depends on this order.
    auto at = std::upper_bound(bodies.begin(), bodies.end(), proxy.depth,
                               [](int depth, const auto& other) { return depth < other->depth; });
    bodies.insert(at, std::move(owned));
    // Must be set before the colliders and wheels are looked at, since FindAttachedBody passes
    // over a body without a proxy.
    rigidbody.proxy = &proxy;
    rigidbody.transform()->SetWatched(true);
    BodySettingsChanged(rigidbody);

    // Colliders, wheels and joints that were waiting for this body, or belonged to one above it.
    colliderScratch.clear();
    rigidbody.gameObject()->GetComponentsInChildren(colliderScratch);
    for (Collider* collider : colliderScratch) {
        // Takes only colliders that have this body as their nearest and are still tied to another
        // or to none. Those of a body further down stay with it.
        if (collider->proxy && FindAttachedBody(*collider) == &rigidbody && collider->proxy->attached != &rigidbody) {
            RemoveCollider(*collider);
            AddCollider(*collider);
        }
    }
    wheelScratch.clear();
    rigidbody.gameObject()->GetComponentsInChildren(wheelScratch);
    for (WheelCollider* wheel : wheelScratch) {
        if (InWorldCandidate(*wheel)) {
            // Does nothing for a wheel without a proxy, so new and known wheels take the same
            // path. AddWheel then finds the nearest body.
            RemoveWheel(*wheel);
            AddWheel(*wheel);
        }
    }
    for (auto& joint : joints) {
        // Joints without a constraint are still waiting for a body. One that lacks its other body
        // goes on waiting.
        if (!joint->constraint) BuildJoint(*joint->joint);
    }
    BodyMassChanged(proxy);
}

// Takes the body out and finds a new place for what hung on it. Joints keep their proxies and wait
// without a constraint; wheels and colliders are removed first and added again once the body is
// gone.
void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    BodyProxy* proxy = rigidbody.proxy;
    if (!proxy) return;
    // Dropping a joint takes it off this body's list.
    while (!proxy->joints.empty()) DropJoint(*proxy->joints.back());
    std::vector<WheelCollider*>& wheels = wheelScratch;
    wheels.clear();
    // A copy is needed because RemoveWheel erases from the body's own list.
    for (WheelProxy* wheel : proxy->wheels) wheels.push_back(wheel->wheel);
    for (WheelCollider* wheel : wheels) RemoveWheel(*wheel);
    std::vector<Collider*>& colliders = colliderScratch;
    colliders.clear();
    rigidbody.gameObject()->GetComponentsInChildren(colliders, true);
    // Goes by `attached`, so triggers and triangle surfaces that stand alone but belong to this
    // body are included.
    std::erase_if(colliders, [&](Collider* c) { return !c->proxy || c->proxy->attached != &rigidbody; });
    for (Collider* collider : colliders) RemoveCollider(*collider);
    if (proxy->inWorld) world->removeRigidBody(proxy->body.get());
    // Cleared before the colliders and wheels are added again, or FindAttachedBody would return
    // this body.
    rigidbody.proxy = nullptr;
    const auto owned = std::find_if(bodies.begin(), bodies.end(), [&](const auto& b) { return b.get() == proxy; });
    // The vehicle is put aside before the proxy goes to its pool, so that PrepareVehicle can use
    // its memory for another body.
    if (proxy->vehicle) spareVehicles.push_back({std::move(proxy->wheelRays), std::move(proxy->vehicle)});
    bodyPool.Give(std::move(*owned));
    bodies.erase(owned);
    // What the body held now stands alone, or joins a body further up.
    for (Collider* collider : colliders) AddCollider(*collider);
    for (WheelCollider* wheel : wheels) AddWheel(*wheel);
}

// Applies kinematic state, drag, constraints and gravity. Bullet files a body as static, kinematic
// or dynamic at the moment it is added, so the body is taken out first and added again with the
// new settings.
void PhysicsWorld::BodySettingsChanged(Rigidbody& rigidbody) {
    BodyProxy* proxy = rigidbody.proxy;
    if (!proxy) return;
    btRigidBody& body = *proxy->body;
    const bool wasInWorld = proxy->inWorld;
    if (wasInWorld) world->removeRigidBody(&body);

    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rigidbody.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // A kinematic body is not put to sleep, so Bullet keeps following its moves.
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        // The plain setter does not leave DISABLE_DEACTIVATION, which the body may still have from
        // being kinematic.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.setCollisionFlags(flags);

    // Drag removes drag × step of the speed each step.
    const float step = Time::fixedDeltaTime();
    auto damping = [step](float drag) {
        if (drag <= 0 || step <= 0) return 0.0f;
        // Bullet multiplies the speed by (1 - damping) to the power of the step, so the root is
        // taken here. Drag 1 with a step of 0.02 gives 1 - 0.98^50, about 0.636, and one step then
        // leaves 0.98 of the speed. A drag times step of 1 or more stops the body at once.
        return 1.0f - std::pow(std::max(0.0f, 1.0f - drag * step), 1.0f / step);
    };
    body.setDamping(damping(rigidbody.drag()), damping(rigidbody.angularDrag()));

    const int c = rigidbody.constraints();
    // A factor of 0 takes all effect from pushes along that axis, and 1 leaves them whole.
    body.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));

    // The mass goes first: a body added while it still has the mass 0 of a kinematic one is
    // filed as static and never moves again.
    proxy->inWorld = false;
    // With `inWorld` false this leaves the broadphase alone, where the body has no entry at the
    // moment.
    BodyMassChanged(*proxy);
    world->addRigidBody(&body);
    proxy->inWorld = true;
    // Comes after the add, because addRigidBody gives the world's gravity to a dynamic body whose
    // flags do not forbid it.
    ApplyGravity(rigidbody);
}

// Gravity needs no new place in the world: the body keeps its pairs, and wakes to fall.
void PhysicsWorld::BodyGravityChanged(Rigidbody& rigidbody) {
    if (!rigidbody.proxy) return;
    ApplyGravity(rigidbody);
    if (rigidbody.useGravity() && !rigidbody.isKinematic()) rigidbody.proxy->body->activate(true);
}

void PhysicsWorld::ApplyGravity(Rigidbody& rigidbody) {
    btRigidBody& body = *rigidbody.proxy->body;
    if (rigidbody.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world->getGravity());
    } else {
        // Without the flag Bullet would hand the world's gravity back whenever the body is added
        // again.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

// Recomputes the centre of mass and moves the body's frame there without moving the object, then
// chooses the shape and sets mass and inertia. Runs whenever colliders, mass or settings change,
// in the world or out of it.
void PhysicsWorld::BodyMassChanged(BodyProxy& proxy) {
    Rigidbody& rigidbody = *proxy.rigidbody;
    btRigidBody& body = *proxy.body;
    Vector3 center = rigidbody.customCenter;
    if (!rigidbody.customCenterOfMass) {
        // Volume-weighted centre of the colliders, in the transform's space.
        btVector3 sum(0, 0, 0);
        btScalar total = 0;
        for (int i = 0; i < proxy.compound->getNumChildShapes(); ++i) {
            const btScalar volume = detail::Volume(*proxy.compound->getChildShape(i));
            // Child places are in the old body frame, and the old offset brings them into the
            // transform's space. A volume of 1 at x 0 and one of 3 at x 4 give a centre of 12 / 4
            // = 3.
            sum += proxy.offset * proxy.compound->getChildTransform(i).getOrigin() * volume;
            total += volume;
        }
        // Without colliders, or with shapes of no volume, the centre falls back to the transform's
        // origin.
        center = total > 0 ? ToVector3(sum / total) : Vector3::zero;
    }
    const btTransform offset(ToBt(rigidbody.inertiaRotation), ToBt(center));
    // The children keep their place in the transform's space while the body's frame moves.
    const btTransform toNew = offset.inverse() * proxy.offset;
    for (int i = 0; i < proxy.compound->getNumChildShapes(); ++i) {
        // `false` puts off the bounds, which are computed once after the loop.
        proxy.compound->updateChildTransform(i, toNew * proxy.compound->getChildTransform(i), false);
    }
    proxy.compound->recalculateLocalAabb();
    // Goes back to the transform's pose by the old offset and on to the new frame by the new one.
    // This must happen before `proxy.offset` is overwritten below.
    const btTransform moved = body.getWorldTransform() * proxy.offset.inverse() * offset;
    body.setWorldTransform(moved);
    body.setInterpolationWorldTransform(moved);
    proxy.offset = offset;

    btCollisionShape* shape = proxy.colliders.empty() ? static_cast<btCollisionShape*>(&emptyShape) : proxy.compound.get();
    if (body.getCollisionShape() != shape) {
        body.setCollisionShape(shape);
        if (proxy.inWorld && body.getBroadphaseHandle()) {
            // Cached pairs hold collision algorithms made for the old shape. Cleaning them makes
            // Bullet create fitting ones.
            world->getPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), dispatcher.get());
        }
    }

    btVector3 inertia(0, 0, 0);
    if (rigidbody.customInertia) {
        inertia = ToBt(rigidbody.customInertiaTensor);
    } else if (proxy.colliders.empty()) {
        // The inertia of a solid cube of side 1: mass * (1 + 1) / 12, so mass 6 gives 1 about each
        // axis.
        inertia = btVector3(1, 1, 1) * (rigidbody.mass() / 6);
    } else {
        proxy.compound->calculateLocalInertia(rigidbody.mass(), inertia);
    }
    // Kept here as well, since a kinematic body has no inertia on Bullet's side.
    proxy.inertia = inertia;
    if (rigidbody.isKinematic()) {
        // Mass 0 means to Bullet that no force or impact moves the body.
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        body.setMassProps(rigidbody.mass(), inertia);
    }
    body.updateInertiaTensor();
    if (proxy.inWorld) world->updateSingleAabb(&body);
    // The wheels' mounting points are given in the body frame, which may just have moved, and
    // their springs depend on the mass.
    if (proxy.vehicle) TuneWheels(proxy);
}

// ---- Joints ----

namespace {

// A frame at `origin` whose column `primaryColumn` is `primary` and the next one `secondary`.
btTransform JointFrame(Vector3 origin, Vector3 primary, Vector3 secondary, int primaryColumn) {
    // Takes from `secondary` the part that lies along `primary`, so the two axes become square to
    // each other even if the caller's are not.
    const btVector3 a = ToBt(primary.normalized());
    btVector3 b = ToBt(secondary) - a * a.dot(ToBt(secondary));
    // The two were parallel, or `secondary` was zero, so any direction square to `primary` serves.
    if (b.length2() < 1e-8f) {
        btVector3 unused;
        btPlaneSpace1(a, b, unused);
    }
    b.normalize();
    const btVector3 c = a.cross(b);
    btVector3 columns[3];
    columns[primaryColumn] = a;
    // Filling the columns in a circle keeps the frame right-handed: with column 2 for `a`, `b`
    // goes to column 0 and `c` to column 1.
    columns[(primaryColumn + 1) % 3] = b;
    columns[(primaryColumn + 2) % 3] = c;
    // The constructor takes rows, so the three columns are written across.
    btMatrix3x3 basis(columns[0].x(), columns[1].x(), columns[2].x(),
                      columns[0].y(), columns[1].y(), columns[2].y(),
                      columns[0].z(), columns[1].z(), columns[2].z());
    return btTransform(basis, ToBt(origin));
}

}  // namespace

// The joint is listed even if its bodies are not in the world yet. It then has a proxy without a
// constraint, and AddBody tries again for it.
void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint.proxy || !InWorldCandidate(joint)) return;
    std::unique_ptr<JointProxy> proxy = jointPool.Take();
    proxy->joint = &joint;
    joint.proxy = proxy.get();
    joints.push_back(std::move(proxy));
    BuildJoint(joint);
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    JointProxy* proxy = joint.proxy;
    if (!proxy) return;
    DropJoint(*proxy);
    joint.proxy = nullptr;
    const auto owned = std::find_if(joints.begin(), joints.end(), [&](const auto& j) { return j.get() == proxy; });
    jointPool.Give(std::move(*owned));
    joints.erase(owned);
}

// Undoes what BuildJoint did but keeps the joint's proxy, so the joint can be built again later.
// May be called on a joint that was not built. The constraint leaves the world before it is
// destroyed.
void PhysicsWorld::DropJoint(JointProxy& proxy) {
    if (proxy.constraint) world->removeConstraint(proxy.constraint.get());
    proxy.constraint.reset();
    if (proxy.bodyA) std::erase(proxy.bodyA->joints, &proxy);
    if (proxy.bodyB) std::erase(proxy.bodyB->joints, &proxy);
    proxy.bodyA = proxy.bodyB = nullptr;
}

// Makes the Bullet constraint from the joint's present values and the bodies' present poses. Both
// bodies get the same world frame, each in its own coordinates, so the pose at this moment is the
// one without strain.
void PhysicsWorld::BuildJoint(Joint& joint) {
    JointProxy& proxy = *joint.proxy;
    // Makes a repeated call harmless: no constraint or list entry is left double.
    DropJoint(proxy);
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    // Null ties the joint to a fixed place in the world, which is why each kind below has a form
    // with one body.
    Rigidbody* other = joint.connectedBody();
    // Waits until both bodies are in the world.
    if (!own || !own->proxy || (other && !other->proxy)) return;
    BodyProxy* a = own->proxy;
    BodyProxy* b = other ? other->proxy : nullptr;

    const Transform& t = *joint.transform();
    const Vector3 anchor = t.TransformPoint(joint.anchor());
    const Vector3 axis = t.TransformDirection(joint.axis());
    btRigidBody& bodyA = *a->body;
    std::unique_ptr<btTypedConstraint> constraint;
    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint)) {
        // Bullet's hinge turns about the frames' Z axis.
        const btTransform world = JointFrame(anchor, axis, t.TransformDirection(Vector3::up), 2);
        const btTransform frameA = bodyA.getWorldTransform().inverse() * world;
        std::unique_ptr<btHingeConstraint> c;
        if (b) {
            c = std::make_unique<btHingeConstraint>(bodyA, *b->body, frameA, b->body->getWorldTransform().inverse() * world);
        } else {
            c = std::make_unique<btHingeConstraint>(bodyA, frameA);
        }
        if (hinge->useLimits()) c->setLimit(hinge->limits().min * Mathf::Deg2Rad, hinge->limits().max * Mathf::Deg2Rad);
        constraint = std::move(c);
    } else if (auto* character = dynamic_cast<CharacterJoint*>(&joint)) {
        // The cone's twist runs along X and is symmetric: centre the frame between the twist limits.
        const btTransform world = JointFrame(anchor, axis, t.TransformDirection(character->swingAxis()), 0);
        const float low = character->lowTwistLimit() * Mathf::Deg2Rad;
        const float high = character->highTwistLimit() * Mathf::Deg2Rad;
        btTransform frameA = bodyA.getWorldTransform().inverse() * world;
        // Limits of -20 and 70 have their middle at 25 and reach 45 to each side. A's frame is
        // turned by 25 here, and the limit below gets the 45.
        frameA.setBasis(frameA.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), (low + high) * 0.5f)));
        std::unique_ptr<btConeTwistConstraint> c;
        if (b) {
            c = std::make_unique<btConeTwistConstraint>(bodyA, *b->body, frameA, b->body->getWorldTransform().inverse() * world);
        } else {
            c = std::make_unique<btConeTwistConstraint>(bodyA, frameA);
        }
        // A high twist limit below the low one gives a span of 0 and not a negative one.
        c->setLimit(character->swing1Limit() * Mathf::Deg2Rad, character->swing2Limit() * Mathf::Deg2Rad,
                    std::max(0.0f, (high - low) * 0.5f));
        constraint = std::move(c);
    } else {
        const btTransform world = JointFrame(anchor, axis, t.TransformDirection(Vector3::up), 0);
        const btTransform frameA = bodyA.getWorldTransform().inverse() * world;
        std::unique_ptr<btGeneric6DofSpring2Constraint> c;
        if (b) {
            c = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, *b->body, frameA, b->body->getWorldTransform().inverse() * world);
        } else {
            c = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, frameA);
        }
        // Bullet reads a lower limit above the upper one as no limit, hence the pairs of 1 and -1.
        if (auto* spring = dynamic_cast<SpringJoint*>(&joint)) {
            // Free to move and turn; springs pull the anchors together.
            c->setLinearLowerLimit(btVector3(1, 1, 1));
            c->setLinearUpperLimit(btVector3(-1, -1, -1));
            c->setAngularLowerLimit(btVector3(1, 1, 1));
            c->setAngularUpperLimit(btVector3(-1, -1, -1));
            for (int i = 0; i < 3; ++i) {
                c->enableSpring(i, true);
                c->setStiffness(i, spring->spring());
                c->setDamping(i, spring->damper());
            }
            // Takes the present position as the springs' rest. Both frames come from one world
            // anchor, so the springs pull towards anchors that coincide.
            c->setEquilibriumPoint();
        }
        constraint = std::move(c);
    }
    // `true` turns off collisions between the two bodies the joint links.
    world->addConstraint(constraint.get(), true);
    proxy.constraint = std::move(constraint);
    proxy.bodyA = a;
    proxy.bodyB = b;
    // Entered with both bodies, so that RemoveBody finds the joint from either end.
    a->joints.push_back(&proxy);
    if (b) b->joints.push_back(&proxy);
}

// ---- Wheels ----

void PhysicsWorld::AddWheel(WheelCollider& wheel) {
    // A wheel without a body above it keeps a proxy all the same and does nothing until AddBody
    // adds it again.
    if (wheel.proxy || !InWorldCandidate(wheel)) return;
    // The wheel's raw pointer holds the proxy from here until RemoveWheel gives it back to the
    // pool.
    WheelProxy* proxy = wheelPool.Take().release();
    proxy->wheel = &wheel;
    wheel.proxy = proxy;
    Rigidbody* rigidbody = FindAttachedBody(wheel);
    if (!rigidbody) return;
    proxy->body = rigidbody->proxy;
    proxy->body->wheels.push_back(proxy);
    RebuildVehicle(*proxy->body);
}

void PhysicsWorld::RemoveWheel(WheelCollider& wheel) {
    WheelProxy* proxy = wheel.proxy;
    if (!proxy) return;
    wheel.proxy = nullptr;
    if (BodyProxy* body = proxy->body) {
        // The indices of the wheels behind this one are now off by one, and RebuildVehicle numbers
        // them again.
        std::erase(body->wheels, proxy);
        RebuildVehicle(*body);
    }
    wheelPool.Give(std::unique_ptr<WheelProxy>(proxy));
}

// Only retunes, since the number of wheels is the same. A wheel without a body has nothing to tune
// and is passed over.
void PhysicsWorld::WheelChanged(WheelCollider& wheel) {
    if (wheel.proxy && wheel.proxy->body && wheel.proxy->body->vehicle) TuneWheels(*wheel.proxy->body);
}

// A body keeps its wheeled vehicle while its wheels come and go (a pooled car switches its
// wheels on and off with every use), so that a change of wheels allocates nothing.
void PhysicsWorld::PrepareVehicle(BodyProxy& body, std::size_t wheels) {
    btRaycastVehicle::btVehicleTuning tuning;
    if (spareVehicles.empty()) {
        body.wheelRays = std::make_unique<detail::WheelRays>(*world, *body.body);
        body.vehicle = std::make_unique<detail::WheeledBody>(tuning, body.body.get(), body.wheelRays.get());
    } else {
        // Bullet's vehicle cannot change its chassis, so it is made again in the same memory.
        SpareVehicle spare = std::move(spareVehicles.back());
        spareVehicles.pop_back();
        // Both arrays are moved out before their owners are destroyed and moved back in
        // afterwards, so their memory is used again.
        std::vector<Collider*> ground = std::move(spare.rays->ground);
        std::vector<btScalar> preload = std::move(spare.vehicle->preload);
        // The vehicle holds a pointer to the rays, so it is destroyed first and made last. The
        // unique_ptrs keep owning the memory throughout, and each must hold a live object again
        // before `spare` goes out of scope.
        std::destroy_at(spare.vehicle.get());
        std::destroy_at(spare.rays.get());
        std::construct_at(spare.rays.get(), *world, *body.body);
        std::construct_at(spare.vehicle.get(), tuning, body.body.get(), spare.rays.get());
        spare.rays->ground = std::move(ground);
        spare.vehicle->preload = std::move(preload);
        body.wheelRays = std::move(spare.rays);
        body.vehicle = std::move(spare.vehicle);
    }
    // Right is X, up is Y and forward is Z.
    body.vehicle->setCoordinateSystem(0, 1, 2);
    body.vehicle->m_wheelInfo.reserve(static_cast<int>(wheels));
    body.wheelRays->ground.reserve(wheels);
    body.vehicle->preload.reserve(wheels);
    body.wheels.reserve(wheels);
}

// Lays out the vehicle's wheels afresh. The wheel list, Bullet's wheel infos, `ground` and
// `preload` share one index, so they are refilled together. A vehicle without wheels is left as it
// is for when wheels return.
void PhysicsWorld::RebuildVehicle(BodyProxy& body) {
    if (body.wheels.empty()) return;
    if (!body.vehicle) PrepareVehicle(body, body.wheels.size());
    btRaycastVehicle::btVehicleTuning tuning;
    body.wheelRays->ground.assign(body.wheels.size(), nullptr);
    body.vehicle->m_wheelInfo.resize(0);
    body.vehicle->preload.assign(body.wheels.size(), 0);
    for (std::size_t i = 0; i < body.wheels.size(); ++i) {
        body.wheels[i]->index = static_cast<int>(i);
        // These numbers only hold the place: TuneWheels overwrites position, directions, rest
        // length and radius straight after.
        body.vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.1f, 0.5f, tuning, false);
    }
    TuneWheels(body);
}

// Writes the wheel components' settings into Bullet's wheel infos, in the body's frame. Expects a
// vehicle and valid wheel indices, as RebuildVehicle leaves them.
void PhysicsWorld::TuneWheels(BodyProxy& body) {
    btTransform pose;
    ReadPose(*body.rigidbody->transform(), pose);
    const btTransform toBody = (pose * body.offset).inverse();
    // The transpose of a rotation is its inverse: it turns directions from the transform's axes to
    // those of the body's frame.
    const btMatrix3x3 axes = body.offset.getBasis().transpose();
    // Divided by below, so it must not be 0.
    const float chassisMass = std::max(body.rigidbody->mass(), 0.001f);
    const float weight = chassisMass * world->getGravity().length();
    for (WheelProxy* proxy : body.wheels) {
        const WheelCollider& wheel = *proxy->wheel;
        btWheelInfo& info = body.vehicle->getWheelInfo(proxy->index);
        info.m_chassisConnectionPointCS = toBody * ToBt(wheel.transform()->TransformPoint(wheel.center()));
        info.m_wheelDirectionCS = axes * btVector3(0, -1, 0);
        info.m_wheelAxleCS = axes * btVector3(-1, 0, 0);
        const JointSpring spring = wheel.suspensionSpring();
        // Bullet's spring rests fully extended, so its ray spans the whole travel; the preload
        // moves the rest under the wheel's share of the weight to the target position.
        const float travel = wheel.suspensionDistance();
        info.m_suspensionRestLength1 = travel;
        // Bullet wants this one length in centimetres.
        info.m_maxSuspensionTravelCm = travel * 100;
        // A mass of 1200 on four wheels puts 1200 * 9.81 / 4 = 2943 on each. A spring of 20000
        // with travel 0.2 and target 0.5 carries 20000 * 0.2 * 0.5 = 2000 at the target, so the
        // preload adds the missing 943.
        body.vehicle->preload[static_cast<std::size_t>(proxy->index)] =
            weight / static_cast<float>(body.wheels.size()) - spring.spring * travel * Mathf::Clamp01(spring.targetPosition);
        info.m_wheelsRadius = wheel.radius();
        // Bullet scales the suspension by the chassis mass.
        info.m_suspensionStiffness = spring.spring / chassisMass;
        info.m_wheelsDampingCompression = spring.damper / chassisMass;
        info.m_wheelsDampingRelaxation = spring.damper / chassisMass;
        const WheelFrictionCurve forward = wheel.forwardFriction();
        const WheelFrictionCurve sideways = wheel.sidewaysFriction();
        // Bullet has a single grip value per wheel, so the two directions are averaged: 1 forward
        // and 1.2 sideways give 1.1.
        info.m_frictionSlip = (forward.extremumValue * forward.stiffness + sideways.extremumValue * sideways.stiffness) * 0.5f;
        // High enough that the limit plays no part in practice.
        info.m_maxSuspensionForce = 1e9f;
        // At 1 the sideways force acts at the height of the contact point, so the body leans in
        // curves with the full lever.
        info.m_rollInfluence = 1;
    }
}

// ---- Layers ----

void PhysicsWorld::SetLayerCollision(int layer1, int layer2, bool collide) {
    // Nothing to do when the pair is already set this way, which spares the walk through all pairs
    // or objects.
    if (matrix.Collides(layer1, layer2) == collide) return;
    matrix.Ignore(layer1, layer2, !collide);
    if (!collide) {
        // Drop the pairs the matrix now refuses.
        struct Refused final : btOverlapCallback {
            const btOverlapFilterCallback* filter;
            bool processOverlap(btBroadphasePair& pair) override {
                // True makes Bullet remove the pair. Asking the filter itself keeps this in line
                // with the rules for new pairs.
                return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
            }
        } refused;
        refused.filter = filter.get();
        // The contact manifold goes with the pair, so colliders that were touching get an exit at
        // the next step.
        world->getPairCache()->processAllOverlappingPairs(&refused, dispatcher.get());
        return;
    }
    // Pairs are only found when bounds change: touch every object so allowed pairs appear.
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        btVector3 min, max;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
        // The forced form is needed because these bounds may not have changed, and the ordinary
        // update would then search for nothing.
        broadphase->setAabbForceUpdate(object->getBroadphaseHandle(), min, max, dispatcher.get());
    }
}

}  // namespace engine
