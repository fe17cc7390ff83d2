/*
 * Keeps a loose body close to its parent transform and to the speed of a main body. Start records
 * the rest distance, and Update first limits the speed difference, then checks the stretch against
 * that distance. Without a body or a parent, Update does nothing.
 */
#include "vehicles/rigid_body_slow_down.h"

using namespace engine;

namespace Game::Vehicle {

void RigidBodySlowDown::Start() {
    rigidbody = GetComponent<Rigidbody>();
    parrantTransform = transform()->parent();
    if (parrantTransform) StartDistanceToParant = Vector3::Distance(transform()->position(), parrantTransform->position());
}

void RigidBodySlowDown::Update() {
    if (!rigidbody || !parrantTransform) return;
    if (MainRigidbody && (rigidbody->velocity() - MainRigidbody->velocity()).magnitude() > MaxSpeed) {
        rigidbody->SetVelocity(MainRigidbody->velocity());
    }
    // The body's own position: a move made since the last physics step is not on the transform yet.
    const Vector3 parent = parrantTransform->position();
    const Vector3 part = rigidbody->position();
    distanceToParrant = Vector3::Distance(part, parent);
    // With a starting distance of 2 the limit is 3: a part at 3.5 is put back at 2, not at 3, in
    // the same direction from the parent.
    if (distanceToParrant <= MaxStretch * StartDistanceToParant) return;
    rigidbody->Sleep();
    const Vector3 back = parent + (part - parent).normalized() * StartDistanceToParant;
    rigidbody->SetPosition(back);
    transform()->SetPosition(back);
    rigidbody->WakeUp();
}

void RigidBodySlowDown::Describe(TypeBuilder<RigidBodySlowDown>& t) {
    t.Field("MaxSpeed", &RigidBodySlowDown::MaxSpeed);
    t.Field("MainRigidbody", &RigidBodySlowDown::MainRigidbody);
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::RigidBodySlowDown, engine::Behaviour)
