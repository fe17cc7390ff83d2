// Turns the step's contact manifolds into enter, stay and exit messages.
//
// A pair is two colliders, each as it entered the world (its serial): a collider that leaves the
// world drops its pairs silently, and one that comes back starts new pairs with an enter.
#pragma once

#include "platform/engine/object.h"
#include "platform/physics.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class btDispatcher;
class btPersistentManifold;
class btCollisionObject;

namespace engine {
class Behaviour;
}

namespace engine::detail {

struct ColliderProxy;

// Calls `message` on every behaviour of the receiver's object and of its body's object.
void SendToReceivers(Component& receiver, Rigidbody* body, void (*message)(Behaviour&, const void*), const void* arg);

class ContactTracker {
public:
    ContactTracker();
    // Reads the manifolds of the step just taken, then sends the messages.
    void Update(btDispatcher& dispatcher);
    std::size_t pairCount() const { return pairs.size(); }

private:
    using Phase = physics_testing::Phase;
    struct Pair {
        std::uint32_t stamp = 0;
        Ref<Collider> a;
        Ref<Collider> b;
        std::uint32_t serialA = 0;
        std::uint32_t serialB = 0;
        Ref<Rigidbody> bodyA;
        Ref<Rigidbody> bodyB;
        bool trigger = false;
        std::int32_t event = -1;
    };
    struct Event {
        Phase phase = Phase::Enter;
        bool trigger = false;
        Ref<Collider> a;
        Ref<Collider> b;
        Ref<Rigidbody> bodyA;
        Ref<Rigidbody> bodyB;
        Vector3 velocityA;
        Vector3 velocityB;
        // On A; B gets the opposite.
        Vector3 impulse;
        std::uint32_t firstContact = 0;
        std::uint32_t contactCount = 0;
    };

    void AddManifold(const btPersistentManifold& manifold);
    void Send(const Event& event);

    std::unordered_map<std::uint64_t, Pair> pairs;
    std::vector<std::unordered_map<std::uint64_t, Pair>::node_type> spare;
    std::vector<Event> events;
    std::vector<ContactPoint> points;
    std::vector<ContactPoint> flipped;
    std::uint32_t stamp = 0;
};

}  // namespace engine::detail
