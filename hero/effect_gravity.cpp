/*
 * A timed pull around the object's own position: physics steps draw bodies towards it, and at
 * intervals the colliders close by go to the controller's IESlamSkill. It stays idle until
 * controller is set.
 */
#include "hero/effect_gravity.h"

#include "hero/player_controller.h"

#include <algorithm>
#include <span>

using namespace engine;

ENGINE_TYPE(EffectGravity, Behaviour)

void EffectGravity::Describe(TypeBuilder<EffectGravity>& t) { t.Field("layerCanAttack", &EffectGravity::layerCanAttack); }

void EffectGravity::Awake() { pulled.reserve(ColliderRoom); }

void EffectGravity::FixedUpdate() {
    if (!controller) return;
    Pull();
    sinceStrike += Time::fixedDeltaTime();
    if (sinceStrike >= StrikeInterval) {
        // Keeps the time left over, so strikes hold their average rate when the interval is not a
        // whole number of steps.
        sinceStrike -= StrikeInterval;
        StrikeNear();
    }
    life -= Time::fixedDeltaTime();
    if (life <= 0) {
        // Any later step now returns at once, even if the object still exists.
        controller = nullptr;
        Destroy(gameObject());
    }
}

void EffectGravity::Pull() {
    const Vector3 centre = transform()->position();
    const int count = Physics::OverlapSphereNonAlloc(centre, PullRadius, found, layerCanAttack);
    pulled.clear();
    for (int i = 0; i < count; ++i) {
        Collider* collider = found[static_cast<std::size_t>(i)];
        if (collider->CompareTag(PlayerController::TAG_PLAYER)) continue;
        Rigidbody* body = collider->GetComponentInParent<Rigidbody>();
        if (!body || body->CompareTag(PlayerController::TAG_PLAYER)) continue;
        // A body of many colliders is pulled once.
        if (std::find(pulled.begin(), pulled.end(), body) != pulled.end()) continue;
        pulled.push_back(body);
        // The direction is normalized, so the force is as strong at the rim as near the centre.
        body->AddForce((centre - body->position()).normalized() * PullForce, ForceMode::Force);
    }
}

void EffectGravity::StrikeNear() {
    const int count = Physics::OverlapSphereNonAlloc(transform()->position(), StrikeRadius, found, layerCanAttack);
    // The buffer is shared with Pull, so the span covers only this query's hits.
    controller->IESlamSkill(std::span<Collider* const>(found.data(), static_cast<std::size_t>(count)));
}
