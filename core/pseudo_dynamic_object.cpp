#include "core/pseudo_dynamic_object.h"

#include "platform/animation.h"

#include "platform/text.h"

using namespace engine;

namespace Game::GlobalComponent {

void PseudoDynamicObject::Awake() {
    initialPosition = transform()->position();
    initialRotation = transform()->rotation();
    // Only a convex mesh can move as a rigid body.
    if (auto* mesh = GetComponent<MeshCollider>()) mesh->SetConvex(true);
}

void PseudoDynamicObject::OnDisable() {
    // A prop switched off on its own stays where it lies; a stashed sector puts it back.
    if (!gameObject()->activeInHierarchy() && body) Restore();
}

void PseudoDynamicObject::OnCollisionEnter(const Collision& collision) {
    if (dynamic || !collision.rigidbody) return;
    const float impulse = collision.impulse.magnitude();
    if (IsDebug) Debug::Log("PDO collision impule = " + engine::FormatFloat(impulse), this);
    if (impulse < StayImpulse) return;
    // The contact stopped the hitter on a prop that was static; it goes on as it came.
    collision.rigidbody->SetVelocity(collision.relativeVelocity);
    ReplaceOnDynamic(Vector3::zero, Vector3::zero);
}

void PseudoDynamicObject::ReplaceOnDynamic(Vector3 force, Vector3 direction) {
    SetAnimated(false);
    if (!dynamic) {
        Rigidbody* added = gameObject()->AddComponent<Rigidbody>();
        // Marked only with a body: a mark without one would ignore every hit and never be restored.
        if (!added) return;
        body = added;
        dynamic = true;
        added->SetMass(static_cast<float>(BodyMass));
        StartCoroutine(ClampSpeed());
    }
    body->AddForce(force, ForceMode::Impulse);
    body->AddTorque(direction, ForceMode::Impulse);
}

Routine PseudoDynamicObject::ClampSpeed() {
    float left = RigidbodyClampSpeedPeriod;
    while (left > 0) {
        co_await WaitForEndOfFrame();
        left -= Time::deltaTime();
        if (!dynamic || !body) continue;
        const Vector3 velocity = body->velocity();
        if (velocity.magnitude() > MaxVelocity) body->SetVelocity(velocity.normalized() * MaxVelocity);
    }
}

void PseudoDynamicObject::SetAnimated(bool on) {
    if (!isAnimated) return;
    if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(on);
}

void PseudoDynamicObject::Restore() {
    DestroyImmediate(body.Get());
    body = nullptr;
    dynamic = false;
    transform()->SetPositionAndRotation(initialPosition, initialRotation);
    SetAnimated(true);
    StopAllCoroutines();
}

void PseudoDynamicObject::Describe(TypeBuilder<PseudoDynamicObject>& t) {
    t.Field("BodyMass", &PseudoDynamicObject::BodyMass);
    t.Field("StayImpulse", &PseudoDynamicObject::StayImpulse);
    t.Field("MaxVelocity", &PseudoDynamicObject::MaxVelocity);
    t.Field("isAnimated", &PseudoDynamicObject::isAnimated);
    t.Field("IsDebug", &PseudoDynamicObject::IsDebug);
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::PseudoDynamicObject, engine::Behaviour)
