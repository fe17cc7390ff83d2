/*
 * Switches a trigger volume on for a time and tracks the colliders inside it. Activate enables the
 * trigger, fills the list with an overlap query and starts the effects; the enter and exit
 * callbacks then keep the list current until FixedUpdate finds the duration over or the object is
 * disabled. The growing kind sets its sphere back to the starting radius on activation and changes
 * it at each fixed step while the area is active and the radius lies within the limits.
 */
#include "combat/effect_area.h"

#include "hero/hit_entity.h"

#include <algorithm>

using namespace engine;
using Game::Character::CharacterController::HitEntity;

void EffectArea::Awake() {
    if (!TriggerCollider) TriggerCollider = GetComponent<Collider>();
    if (TriggerCollider) {
        TriggerCollider->SetIsTrigger(true);
        // The trigger stays off until Activate, so it reports nobody while the area is idle.
        TriggerCollider->SetEnabled(false);
    }
    if (VisualEffects) {
        VisualEffects->EffectDuration = EffectDuration;
        VisualEffects->StartEffect();
    }
}

void EffectArea::OnEnable() {
    // Awake must have run by now: it disables the collider, and after this call it would leave a
    // permanent area active with its trigger off.
    if (IsPermanent()) Activate();
}

void EffectArea::OnDisable() {
    Deactivate();
}

void EffectArea::FixedUpdate() {
    // Activated at 10 s with a duration of 5, the area ends at the first fixed step at or after 15
    // s.
    if (effectIsActive && !IsPermanent() && Time::time() - activationTime >= EffectDuration) Deactivate();
}

void EffectArea::Activate(HitEntity* initiator) {
    // Stored before the activation so that overrides can read it, and replaced even when the area
    // is already running.
    areaInitiator = initiator;
    Activate();
}

void EffectArea::Activate() {
    if (effectIsActive) return;
    effectIsActive = true;
    activationTime = Time::time();
    if (TriggerCollider) {
        TriggerCollider->SetEnabled(true);
        // Takes in those who already stand inside. The Listed test keeps a collider from entering
        // twice when OnTriggerEnter reports it too.
        for (Collider* inside : CheckTrigger(TriggerCollider.Get())) {
            if (!Ignored(*inside) && !Listed(*inside)) affectedColliders.emplace_back(inside);
        }
    }
    StartEffect();
    if (VisualEffects) VisualEffects->StartEffect();
}

void EffectArea::Deactivate() {
    if (!effectIsActive) return;
    if (TriggerCollider) TriggerCollider->SetEnabled(false);
    affectedColliders.clear();
    effectIsActive = false;
    // An override of StopEffect runs with the list already empty and IsActive false.
    StopEffect();
    if (VisualEffects) VisualEffects->StopEffect();
}

void EffectArea::StartEffect() {
    if (!DebugLog) return;
    for (const Ref<Collider>& collider : affectedColliders) {
        if (collider) Debug::Log(name() + " affects " + collider->gameObject()->name(), this);
    }
}

void EffectArea::OnTriggerEnter(Collider* other) {
    if (other && OnAffectedLayer(*other) && !Ignored(*other) && !Listed(*other)) affectedColliders.emplace_back(other);
}

void EffectArea::OnTriggerExit(Collider* other) {
    if (!other || !OnAffectedLayer(*other)) return;
    // Ignored isn't asked here, so a collider that was put on the ignore list after it entered can
    // still leave.
    std::erase_if(affectedColliders, [other](const Ref<Collider>& c) { return c.Get() == other; });
}

std::vector<Collider*> EffectArea::CheckTrigger(Collider* sensor) {
    const Vector3 position = transform()->position();
    if (auto* sphere = dynamic_cast<SphereCollider*>(sensor)) {
        return Physics::OverlapSphere(position + sphere->center(), sphere->radius(), AffectedLayers);
    }
    if (auto* box = dynamic_cast<BoxCollider*>(sensor)) {
        const Vector3 scale = box->transform()->lossyScale();
        // The query wants half sizes: a size of 2 at a scale of 3 gives 3 to each side.
        const Vector3 halfExtents = Vector3::Scale(box->size(), scale) * 0.5f;
        return Physics::OverlapBox(position + box->center(), halfExtents, transform()->rotation(), AffectedLayers);
    }
    if (auto* capsule = dynamic_cast<CapsuleCollider*>(sensor)) {
        const Vector3 axes[] = {Vector3::right, Vector3::up, Vector3::forward};
        // From the centre to the middle of each end cap. Height 4 and radius 1 give an offset of
        // 1, and the caps then reach 2 from the centre.
        const Vector3 axis = axes[capsule->direction()] * (capsule->height() / 2 - capsule->radius());
        const Vector3 centre = position + capsule->center();
        return Physics::OverlapCapsule(centre + axis, centre - axis, capsule->radius(), AffectedLayers);
    }
    // Other shapes, and a null sensor, are treated as a sphere of radius 1.
    return Physics::OverlapSphere(position, 1, AffectedLayers);
}

void EffectArea::SetIgnorable(std::span<Collider* const> colliders) {
    // Replaces the former list; colliders already counted as affected stay so until they exit or
    // the area ends.
    ignoreColliders.assign(colliders.begin(), colliders.end());
}

bool EffectArea::OnAffectedLayer(const Collider& collider) const {
    // AffectedLayers holds one bit per layer: layer 3 is tested with the value 8, and a mask of 0
    // matches nothing.
    return (AffectedLayers & (1 << collider.gameObject()->layer())) != 0;
}

bool EffectArea::Ignored(const Collider& collider) const {
    return std::any_of(ignoreColliders.begin(), ignoreColliders.end(),
                       [&collider](const Ref<Collider>& c) { return c.Get() == &collider; });
}

bool EffectArea::Listed(const Collider& collider) const {
    return std::any_of(affectedColliders.begin(), affectedColliders.end(),
                       [&collider](const Ref<Collider>& c) { return c.Get() == &collider; });
}

void EffectGrowingArea::Awake() {
    EffectArea::Awake();
    // Null when the trigger is not a sphere; SetRadius then changes the number alone and the
    // collider keeps its size.
    sphereTriggerCollider = dynamic_cast<SphereCollider*>(TriggerCollider.Get());
    defaultRadius = StartFromMin ? MinRadius : MaxRadius;
    SetRadius(defaultRadius);
}

void EffectGrowingArea::Activate() {
    // The radius must be set before the base call, whose overlap query reads it from the sphere.
    // On a running area the base call returns early, yet the radius still starts over.
    SetRadius(defaultRadius);
    EffectArea::Activate();
}

void EffectGrowingArea::FixedUpdate() {
    EffectArea::FixedUpdate();
    // The limits are tested before the step, so growth ends once one has been passed: with a
    // maximum of 5 and steps of 0.2, a radius of 4.9 goes to 5.1 and stays there until the next
    // activation.
    if (!effectIsActive || GrowPerSecond == 0 || currRadius < MinRadius || currRadius > MaxRadius) return;
    SetRadius(currRadius + GrowPerSecond * Time::fixedDeltaTime());
}

void EffectGrowingArea::SetRadius(float radius) {
    currRadius = radius;
    if (sphereTriggerCollider) sphereTriggerCollider->SetRadius(radius);
}

void EffectArea::Describe(TypeBuilder<EffectArea>& t) {
    t.Field("DebugLog", &EffectArea::DebugLog);
    t.Field("TriggerCollider", &EffectArea::TriggerCollider);
    t.Field("EffectDuration", &EffectArea::EffectDuration);
    t.Field("AffectedLayers", &EffectArea::AffectedLayers);
    t.Field("VisualEffects", &EffectArea::VisualEffects);
}

void EffectGrowingArea::Describe(TypeBuilder<EffectGrowingArea>& t) {
    t.Field("MinRadius", &EffectGrowingArea::MinRadius);
    t.Field("MaxRadius", &EffectGrowingArea::MaxRadius);
    t.Field("GrowPerSecond", &EffectGrowingArea::GrowPerSecond);
    t.Field("StartFromMin", &EffectGrowingArea::StartFromMin);
}

ENGINE_TYPE(EffectArea, engine::Behaviour)
ENGINE_TYPE(EffectGrowingArea, EffectArea)
