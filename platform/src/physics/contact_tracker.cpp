/*
 * Compares the contact manifolds of the step just taken with the pairs remembered from earlier
 * steps and sends the difference as enter, stay and exit messages. Update first collects manifolds
 * into pairs, events and contact points, then turns pairs that were not met again into exits, and
 * sends only after that. An event names its contact points by offset and count into one shared
 * array, so its points have to stay side by side there. Messages travel as a plain function with
 * an untyped argument, and the physics_testing functions at the end use the same route without a
 * tracker.
 */
#include "platform/src/physics/contact_tracker.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/src/physics/access.h"
#include "platform/src/physics/bullet_math.h"
#include "platform/src/physics/physics_world.h"

#include <algorithm>

namespace engine::detail {

namespace {

// Points closer than this count as touching; triggers need an overlap.
constexpr float kContactOffset = 0.01f;
// Pairs the tracker holds room for from the start.
constexpr std::size_t kPairsKept = 1024;

// `arg` is handed on untyped, so the caller must pass the struct that `message` casts it to. The
// component count is read again on each turn of the loop.
void SendToObject(GameObject& object, void (*message)(Behaviour&, const void*), const void* arg) {
    // By index: a message may add components.
    static const TypeInfo& behaviourType = TypeInfo::Of<Behaviour>();
    for (int i = 0; i < object.componentCount(); ++i) {
        Component* component = object.GetComponentAt(i);
        // The type record answers for registered types without a cast; others need one.
        Behaviour* behaviour = component->type().IsA(behaviourType) ? static_cast<Behaviour*>(component)
                                                                   : dynamic_cast<Behaviour*>(component);
        if (behaviour) Contain(behaviour, [&] { message(*behaviour, arg); });
    }
}

// Reads the velocity that PhysicsWorld::ApplyPending stored before the solver ran, so messages
// report the speed of approach and not what the impact left. Gives zero without a body or when the
// body is out of the world.
Vector3 VelocityOf(const Ref<Rigidbody>& body) {
    const Rigidbody* rigidbody = body.Get();
    const BodyProxy* proxy = rigidbody ? PhysicsAccess::Proxy(*rigidbody) : nullptr;
    return proxy ? ToVector3(proxy->velocityBefore) : Vector3::zero;
}

// A collider gets a new serial each time it is added to the world, so one that was removed and
// added again fails this test although the component is the same.
bool StillInWorld(const Ref<Collider>& collider, std::uint32_t serial) {
    const Collider* c = collider.Get();
    const ColliderProxy* proxy = c ? PhysicsAccess::Proxy(*c) : nullptr;
    return proxy && proxy->serial == serial;
}

}  // namespace

// The receiver's own object hears first, then the body's. When both are one object the second
// round is skipped, or its behaviours would get the message twice.
void SendToReceivers(Component& receiver, Rigidbody* body, void (*message)(Behaviour&, const void*), const void* arg) {
    GameObject* object = receiver.gameObject();
    SendToObject(*object, message, arg);
    if (body && body->gameObject() != object) SendToObject(*body->gameObject(), message, arg);
}

ContactTracker::ContactTracker() {
    pairs.reserve(kPairsKept);
    spare.reserve(kPairsKept);
    // Nodes made now: a step that meets more pairs than any before takes one of these.
    for (std::uint64_t key = 0; key < kPairsKept; ++key) spare.push_back(pairs.extract(pairs.try_emplace(key).first));
    events.reserve(1024);
    points.reserve(4096);
    flipped.reserve(64);
}

void ContactTracker::Update(btDispatcher& dispatcher) {
    // One increment ages the whole map: a pair last met at stamp 7 counts as lost at stamp 8
    // unless AddManifold sets it to 8 below.
    ++stamp;
    events.clear();
    points.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) AddManifold(*dispatcher.getManifoldByIndexInternal(i));

    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& pair = it->second;
        if (pair.stamp == stamp) {
            ++it;
            continue;
        }
        // A pair whose collider left the world, or was added anew, ends without a message.
        if (StillInWorld(pair.a, pair.serialA) && StillInWorld(pair.b, pair.serialB)) {
            // No contact count is set, so it stays 0 and Send hands out an empty span with an
            // exit.
            Event exit;
            exit.phase = Phase::Exit;
            exit.trigger = pair.trigger;
            exit.a = pair.a;
            exit.b = pair.b;
            exit.bodyA = pair.bodyA;
            exit.bodyB = pair.bodyB;
            exit.velocityA = VelocityOf(pair.bodyA);
            exit.velocityB = VelocityOf(pair.bodyB);
            events.push_back(exit);
        }
        // Keep the node: pairs come and go every step, and reusing nodes keeps the step free of allocations.
        auto next = std::next(it);
        // Extracting invalidates only the iterator of the node taken out, which is why `next` is
        // fetched before.
        spare.push_back(pairs.extract(it));
        it = next;
    }

    // Messages may change the world (disable, move, add); everything they need was copied out.
    for (const Event& event : events) Send(event);
}

// Makes or extends one event from one manifold. Nothing is recorded when there are no points, when
// a side has no collider, or when no point is within reach.
void ContactTracker::AddManifold(const btPersistentManifold& manifold) {
    const int pointCount = manifold.getNumContacts();
    if (pointCount == 0) return;
    // The child indices of the first point choose the colliders for the whole manifold.
    const btManifoldPoint& first = manifold.getContactPoint(0);
    ColliderProxy* a = PhysicsWorld::ColliderOf(manifold.getBody0(), first.m_index0);
    ColliderProxy* b = PhysicsWorld::ColliderOf(manifold.getBody1(), first.m_index1);
    if (!a || !b) return;
    const bool trigger = a->trigger || b->trigger;
    // Distance is negative on overlap: a gap of 0.005 counts as touching for a collision but not
    // for a trigger, while -0.002 counts for both.
    const float reach = trigger ? 0.0f : kContactOffset;

    const std::uint32_t firstPoint = static_cast<std::uint32_t>(points.size());
    btVector3 impulse(0, 0, 0);
    int overlapping = 0;
    for (int i = 0; i < pointCount; ++i) {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        if (p.getDistance() > reach) continue;
        ++overlapping;
        if (trigger) continue;
        // The normal points from B to A, so the sum is what A received. Only the push along the
        // normal is in it, not friction.
        impulse += p.m_normalWorldOnB * p.getAppliedImpulse();
        ContactPoint contact;
        contact.point = ToVector3((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        contact.normal = ToVector3(p.m_normalWorldOnB);
        contact.thisCollider = a->collider;
        contact.otherCollider = b->collider;
        contact.separation = p.getDistance();
        points.push_back(contact);
    }
    if (overlapping == 0) return;
    // Stays 0 for triggers, which store no points.
    const std::uint32_t touching = static_cast<std::uint32_t>(points.size()) - firstPoint;

    // One pair per two colliders, the lower serial first.
    ColliderProxy* low = a->serial < b->serial ? a : b;
    ColliderProxy* high = low == a ? b : a;
    // Serials 3 and 7 give 0x0000000300000007 whichever of the two Bullet lists first.
    const std::uint64_t key = (static_cast<std::uint64_t>(low->serial) << 32) | high->serial;
    auto it = pairs.find(key);
    const bool fresh = it == pairs.end();
    if (fresh) {
        if (spare.empty()) {
            it = pairs.try_emplace(key).first;
        } else {
            auto node = std::move(spare.back());
            spare.pop_back();
            // A node outside the map may be given a new key. Its value still holds the pair that
            // ended, so it is reset before use.
            node.key() = key;
            node.mapped() = Pair();
            it = pairs.insert(std::move(node)).position;
        }
    }
    Pair& pair = it->second;
    if (!fresh && pair.stamp == stamp) {
        // A second manifold of the same two colliders (a mesh, a compound): add to its event.
        Event& event = events[static_cast<std::size_t>(pair.event)];
        // Bullet may list the two colliders the other way round here. The event's A is the
        // reference, so the impulse, the normals and the collider fields are turned to match it.
        const bool sameOrder = event.a.Get() == a->collider;
        event.impulse += ToVector3(sameOrder ? impulse : -impulse);
        for (std::uint32_t i = firstPoint; i < points.size(); ++i) {
            if (!sameOrder) {
                std::swap(points[i].thisCollider, points[i].otherCollider);
                points[i].normal = -points[i].normal;
            }
        }
        // Points of one event must stay together: move these next to the event's own.
        std::rotate(points.begin() + event.firstContact + event.contactCount, points.begin() + firstPoint, points.end());
        // Say this event holds points 0-1, a later one 2-4, and the new ones are 5-6. The rotation
        // puts the new ones at 2-3 and the later ones at 4-6, so the later event's start goes from
        // 2 to 4.
        for (Event& later : events) {
            if (later.firstContact > event.firstContact) later.firstContact += touching;
        }
        event.contactCount += touching;
        return;
    }
    // Kept from the first meeting on, because an exit has no manifold left to take them from.
    if (fresh) {
        pair.a = a->collider;
        pair.b = b->collider;
        pair.serialA = a->serial;
        pair.serialB = b->serial;
        pair.bodyA = a->attached;
        pair.bodyB = b->attached;
        pair.trigger = trigger;
    }
    pair.stamp = stamp;
    // An index into this step's events. It means nothing once Update clears them, so it is read
    // only after the stamp was found to be current.
    pair.event = static_cast<std::int32_t>(events.size());

    Event event;
    event.phase = fresh ? Phase::Enter : Phase::Stay;
    event.trigger = trigger;
    event.a = a->collider;
    event.b = b->collider;
    event.bodyA = a->attached;
    event.bodyB = b->attached;
    event.velocityA = VelocityOf(event.bodyA);
    event.velocityB = VelocityOf(event.bodyB);
    event.impulse = ToVector3(impulse);
    event.firstContact = firstPoint;
    event.contactCount = touching;
    events.push_back(event);
}

namespace {

// What a trigger message needs, read back by CallTrigger from the untyped pointer. It lives on the
// sender's stack for the length of the call.
struct TriggerCall {
    physics_testing::Phase phase;
    Collider* other;
};

void CallTrigger(Behaviour& b, const void* arg) {
    const auto& call = *static_cast<const TriggerCall*>(arg);
    switch (call.phase) {
        case physics_testing::Phase::Enter: b.OnTriggerEnter(call.other); break;
        case physics_testing::Phase::Stay: b.OnTriggerStay(call.other); break;
        case physics_testing::Phase::Exit: b.OnTriggerExit(call.other); break;
    }
}

struct CollisionCall {
    physics_testing::Phase phase;
    const Collision* collision;
};

void CallCollision(Behaviour& b, const void* arg) {
    const auto& call = *static_cast<const CollisionCall*>(arg);
    switch (call.phase) {
        case physics_testing::Phase::Enter: b.OnCollisionEnter(*call.collision); break;
        case physics_testing::Phase::Stay: b.OnCollisionStay(*call.collision); break;
        case physics_testing::Phase::Exit: b.OnCollisionExit(*call.collision); break;
    }
}

}  // namespace

// Colliders are looked up only now, since the messages of an earlier event may have destroyed one;
// the event is then dropped.
void ContactTracker::Send(const Event& event) {
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    if (!a || !b) return;
    Rigidbody* bodyA = event.bodyA.Get();
    Rigidbody* bodyB = event.bodyB.Get();
    if (event.trigger) {
        TriggerCall toA{event.phase, b};
        SendToReceivers(*a, bodyA, &CallTrigger, &toA);
        // A's behaviours have just run and may have destroyed either collider.
        if (!event.a || !event.b) return;
        TriggerCall toB{event.phase, a};
        SendToReceivers(*b, bodyB, &CallTrigger, &toB);
        return;
    }

    Collision onA;
    onA.collider = b;
    onA.gameObject = b->gameObject();
    onA.rigidbody = bodyB;
    onA.transform = bodyB ? bodyB->transform() : b->transform();
    // Velocity of the other side as seen from the receiver: if A moves at 5 along X into a resting
    // B, A gets -5 and B gets 5.
    onA.relativeVelocity = event.velocityB - event.velocityA;
    onA.impulse = event.impulse;
    onA.contactCount = static_cast<int>(event.contactCount);
    // Looks straight into the tracker's array, which the next Update clears, so a receiver that
    // wants to keep the points must copy them.
    onA.contacts = std::span<const ContactPoint>(points.data() + event.firstContact, event.contactCount);
    CollisionCall callA{event.phase, &onA};
    SendToReceivers(*a, bodyA, &CallCollision, &callA);
    if (!event.a || !event.b) return;

    // B sees the same points with normals and collider fields turned round. The buffer is shared
    // by all sends and overwritten by the next collision.
    flipped.clear();
    for (const ContactPoint& p : onA.contacts) {
        ContactPoint q = p;
        q.normal = -p.normal;
        std::swap(q.thisCollider, q.otherCollider);
        flipped.push_back(q);
    }
    Collision onB;
    onB.collider = a;
    onB.gameObject = a->gameObject();
    onB.rigidbody = bodyA;
    onB.transform = bodyA ? bodyA->transform() : a->transform();
    onB.relativeVelocity = event.velocityA - event.velocityB;
    onB.impulse = -event.impulse;
    onB.contactCount = onA.contactCount;
    onB.contacts = std::span<const ContactPoint>(flipped.data(), flipped.size());
    CollisionCall callB{event.phase, &onB};
    SendToReceivers(*b, bodyB, &CallCollision, &callB);
}

}  // namespace engine::detail

namespace engine::physics_testing {

// Delivers a message as a step would, to the receiver's object and to that of the body at or above
// it, with no simulation and no pair recorded.
void SendCollision(Component& receiver, Phase phase, const Collision& collision) {
    detail::CollisionCall call{phase, &collision};
    detail::SendToReceivers(receiver, receiver.GetComponentInParent<Rigidbody>(), &detail::CallCollision, &call);
}

void SendTrigger(Component& receiver, Phase phase, Collider* other) {
    detail::TriggerCall call{phase, other};
    detail::SendToReceivers(receiver, receiver.GetComponentInParent<Rigidbody>(), &detail::CallTrigger, &call);
}

}  // namespace engine::physics_testing
