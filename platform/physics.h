// Rigid-body physics on Bullet: bodies, colliders and triggers, joints, wheels, queries, and the
// contact and trigger messages.
//
// The world is stepped by the engine's loop after the components' FixedUpdate, with the fixed
// step; then come the messages: OnCollisionEnter/Stay/Exit and OnTriggerEnter/Stay/Exit, to
// every behaviour (enabled or not) on the collider's object and on its body's object. Stay is
// sent every step a pair still touches. Disabling, deactivating or destroying a collider sends
// no exit; enabling it again inside sends a new enter. Collision messages need a non-kinematic
// body in the pair; trigger messages need a body on either side (kinematic or not), and two
// triggers meet when one has a body.
//
// Transforms of bodies and colliders are watched: a moved transform moves its body before the
// next query or step, and bodies write their poses back after each step.
//
// Layers: `collisionMatrix` in content/settings/project.json lists, per layer, the layers it does
// not touch; the relation is symmetric, and layers are named or numbered:
//     "collisionMatrix": {"AmbiantSound": ["Default", "Water"], "12": ["12"]}
// `IgnoreLayerCollision` changes it at run time.
//
// Queries: a ray that starts inside a collider does not report it, and a sweep does not report
// what it overlaps at the start. "All" forms give one hit per collider, nearest first; buffer
// forms keep the nearest that fit. Overlaps give one entry per collider. Triggers are hit when
// `queriesHitTriggers` says so (true by default) unless the call says otherwise.
#pragma once

#include "platform/engine/layers.h"
#include "platform/math.h"
#include "platform/math/ray.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joints.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physic_material.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"

#include <limits>
#include <span>
#include <vector>

namespace engine {

class Behaviour;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The body's transform when the collider has one, else the collider's.
    Transform* transform = nullptr;
};

class Physics {
public:
    static constexpr int DefaultRaycastLayers = LayerMask::kDefaultRaycastLayers;
    static constexpr int AllLayers = LayerMask::kAllLayers;
    static constexpr int IgnoreRaycastLayer = 1 << LayerMask::kIgnoreRaycast;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(Vector3 value);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The number of hits written to `results`.
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                               float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Sweeps: the hit distance is how far the shape moved before touching.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> results,
                                  float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The number of colliders written to `results`.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity, int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                  Quaternion orientation = Quaternion::identity, int layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The capsule around the segment from `point0` to `point1`.
    static std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask = AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings the world up to date with moved transforms now (queries and steps do it themselves).
    static void SyncTransforms();
    // One step of `step` seconds and its messages, outside the frame loop.
    static void Simulate(float step);
};

// For tests of game code: delivers a message to every behaviour on the receiver's object and its
// body's object, as a step would, without simulating.
namespace physics_testing {
enum class Phase { Enter, Stay, Exit };
void SendCollision(Component& receiver, Phase phase, const Collision& collision);
void SendTrigger(Component& receiver, Phase phase, Collider* other);
}  // namespace physics_testing

}  // namespace engine
