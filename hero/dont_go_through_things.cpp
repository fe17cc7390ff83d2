#include "hero/dont_go_through_things.h"

#include <span>

using namespace engine;
using Game::Character::CharacterController::AnimationController;

ENGINE_TYPE(DontGoThroughThings, Behaviour)

void DontGoThroughThings::Describe(TypeBuilder<DontGoThroughThings>& t) {
    t.Field("sendTriggerMessage", &DontGoThroughThings::sendTriggerMessage);
    t.Field("layerMask", &DontGoThroughThings::layerMask);
    t.Field("skinWidth", &DontGoThroughThings::skinWidth);
}

void DontGoThroughThings::SetPrevPostion(Vector3 newPosition) { previousPosition = newPosition + offset; }

void DontGoThroughThings::SetPrevPostion() { SetPrevPostion(transform()->position()); }

void DontGoThroughThings::Start() {
    offset = {0.0f, 1.0f, 0.0f};
    myRigidbody = GetComponent<Rigidbody>();
    myCollider = GetComponent<Collider>();
    controller = GetComponent<AnimationController>();
    previousPosition = myRigidbody->position() + offset;
    const Vector3 extents = myCollider->bounds().extents;
    minimumExtent = Mathf::Min(Mathf::Min(extents.x, extents.y), extents.z);
    partialExtent = minimumExtent * (1.0f - skinWidth);
    previousTime = Time::fixedTime();
}

void DontGoThroughThings::FixedUpdate() {
    const float now = Time::fixedTime();
    const Vector3 move = myRigidbody->position() + offset - previousPosition;
    const float distance = move.magnitude();
    if (!controller->AnimOnGround() && now - previousTime < kMaxStepGap && distance > 0.0f) {
        const int count = Physics::RaycastNonAlloc(previousPosition, move, std::span(hits), distance, layerMask);
        if (const RaycastHit* hit = NearestForeignHit(count)) {
            if (hit->collider->isTrigger()) {
                ReportTrigger(*hit->collider);
            } else {
                // The body goes to the tracked point's path without taking the offset off, so it
                // ends that much higher: on a roof this keeps it standing on top.
                const Vector3 inFront = hit->point - move / distance * partialExtent;
                // The transform as well: a turn of the body later in this step would otherwise put
                // the body back where its transform still is.
                myRigidbody->SetPosition(inFront);
                transform()->SetPosition(inFront);
                myRigidbody->SetVelocity(Vector3::ClampMagnitude(myRigidbody->velocity(), kSpeedAfterHit));
                ++corrections;
            }
        }
    }
    previousTime = now;
    previousPosition = myRigidbody->position() + offset;
}

const RaycastHit* DontGoThroughThings::NearestForeignHit(int count) const {
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = hits[static_cast<std::size_t>(i)];
        if (hit.collider->attachedRigidbody() != myRigidbody.Get()) return &hit;
    }
    return nullptr;
}

void DontGoThroughThings::ReportTrigger(Collider& trigger) {
    GameObject* target = trigger.gameObject();
    // By index: a receiver may add components.
    for (int i = 0; i < target->componentCount(); ++i) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(target->GetComponentAt(i))) {
            behaviour->OnTriggerEnter(myCollider.Get());
        }
    }
}
