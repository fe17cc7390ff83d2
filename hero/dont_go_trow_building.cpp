#include "hero/dont_go_trow_building.h"

#include "core/constants.h"
#include "hero/dont_go_through_things.h"

using namespace engine;

ENGINE_TYPE(DontGoTrowBuilding, Behaviour)

void DontGoTrowBuilding::Describe(TypeBuilder<DontGoTrowBuilding>&) {}

namespace {

// The ground counts by the collider on the hit transform (a body's transform may carry none).
bool OnLayer(const RaycastHit& hit, int layer) {
    const Collider* collider = hit.transform->GetComponent<Collider>();
    return collider && collider->gameObject()->layer() == layer;
}

}  // namespace

void DontGoTrowBuilding::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag(Constants::PLAYER)) return;
    Transform* hero = other->transform();
    Vector3 point = hero->position();
    RaycastHit hit;
    bool onGround = false;
    for (int i = 0; i < kMaxTries && !onGround; ++i) {
        const auto distance = static_cast<float>(Random::Range(kMinStep, kMaxStep + 1));
        const float angle = Random::Range(0.0f, 2.0f * Mathf::PI);
        point += Vector3(Mathf::Cos(angle) * distance, 0.0f, Mathf::Sin(angle) * distance);
        if (!Physics::Raycast(point + Vector3::up * kCastHeight, Vector3::down, hit)) return;
        onGround = OnLayer(hit, kGroundLayer);
    }
    const Vector3 landing = hit.point + Vector3::up * kLandingHeight;
    // Told first: the jump out through the walls is not a pass-through to undo.
    if (auto* guard = other->GetComponent<DontGoThroughThings>()) guard->SetPrevPostion(landing);
    hero->SetPosition(landing);
}
