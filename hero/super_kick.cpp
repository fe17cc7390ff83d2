/*
 * Runs a kick from target search to impact. Each physics step looks into the volume, refreshes the
 * grounded and distance flags and counts down the cooldown; each frame combines those flags into
 * the button's state and reads the press. A press starts the animation and schedules Kick by name,
 * which strikes whatever `lastTarget` holds at that later moment. The static `isInKickState` spans
 * the time between the two, so every way out of a kick has to clear it.
 */
#include "hero/super_kick.h"

#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/strike_reaction.h"
#include "hero/transformer.h"
#include "input/controls.h"

#include <algorithm>

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::Player;

namespace Game::Character {

ENGINE_TYPE(SuperKick, Behaviour)

void SuperKick::Describe(TypeBuilder<SuperKick>& t) {
    t.Field("SuperKickButton", &SuperKick::SuperKickButton);
    t.Field("MainRigidbody", &SuperKick::MainRigidbody);
    t.Field("GroundLayerMask", &SuperKick::GroundLayerMask);
    t.Field("TimeOffsetForAnimation", &SuperKick::TimeOffsetForAnimation);
    t.Field("kickDamage", &SuperKick::kickDamage);
    t.Field("HorizontalPushForce", &SuperKick::HorizontalPushForce);
    t.Field("VerticalPushForce", &SuperKick::VerticalPushForce);
    t.Field("IgnoreMass", &SuperKick::IgnoreMass);
    t.Field("staminaForKick", &SuperKick::staminaForKick);
    t.Field("multipliers", &SuperKick::multipliers);
    t.Field("debug", &SuperKick::debug);
    // Registered under this name because Update schedules it through Invoke("Kick"); the two
    // strings must match.
    t.Method("Kick", &SuperKick::Kick);
}

void SuperKick::Start() {
    animationController = GetComponentInParent<AnimationController>();
    // The hero this volume belongs to: right after a switch the manager may still name the old one.
    player = GetComponentInParent<Player>();
    volume = GetComponent<BoxCollider>();
    // The volume sees what its layer meets.
    const int layer = gameObject()->layer();
    volumeMask = 0;
    for (int other = 0; other < 32; ++other) {
        // One bit per layer: if layer 3 may collide with this one, 8 is added to the mask.
        if (!Physics::GetIgnoreLayerCollision(layer, other)) volumeMask |= 1 << other;
    }
}

bool SuperKick::TargetGone() const {
    const GameObject* target = lastTarget.Get();
    return !target || !target->activeInHierarchy();
}

void SuperKick::DropTarget() {
    isAbleToKick = false;
    lastTarget = nullptr;
}

void SuperKick::LookIntoVolume() {
    const BoxCollider* box = volume.Get();
    if (!box) return;
    const Transform* own = transform();
    const Transform* hero = own->root();
    const Vector3 scale = own->lossyScale();
    // The query takes half extents in world units: a size of 2 at scale 1.5 gives 1.5.
    const Vector3 half(box->size().x * scale.x / 2, box->size().y * scale.y / 2, box->size().z * scale.z / 2);
    const int count = Physics::OverlapBoxNonAlloc(own->TransformPoint(box->center()), half, inside, own->rotation(), volumeMask);
    // Only the first `count` entries belong to this query; those after them may be left from
    // earlier steps.
    const auto found = std::span<Collider*>(inside.data(), static_cast<std::size_t>(count));
    if (isAbleToKick) {
        // A held target is kept while any collider of its object is still inside, so the order of
        // the results cannot make the target jump between objects.
        const bool stays = std::any_of(found.begin(), found.end(),
                                       [this](const Collider* c) { return c->gameObject() == lastTarget.Get(); });
        if (stays) return;
        // `lastTarget` is not cleared here, so a kick already scheduled can still find it unless
        // the loop below picks another object.
        isAbleToKick = false;
        isInKickState = false;
    }
    for (Collider* other : found) {
        // Skips every collider under the hero's root, or the hero could become its own target.
        if (other->transform()->IsChildOf(hero)) continue;
        isAbleToKick = true;
        lastTarget = other->gameObject();
        hitPosition = other->transform()->position();
        return;
    }
}

void SuperKick::FixedUpdate() {
    // Goes first so that the checks below judge this step's target.
    LookIntoVolume();
    const Player* hero = player.Get();
    isGrounded = animationController && animationController->AnimOnGround() && hero && !hero->IsSwiming;
    if (isAbleToKick) {
        if (TargetGone()) {
            DropTarget();
        } else {
            distance = Vector3::Distance(transform()->position(), lastTarget->transform()->position());
            isEnoughClose = distance <= KickReach;
            // The distance runs between transform positions, so a large object can touch the
            // volume and still be dropped.
            if (!isEnoughClose) DropTarget();
        }
    }
    // Runs on below zero without a floor; KickConditions asks for a strictly negative value, so
    // the first physics step already opens the kick.
    kickTimer -= Time::fixedDeltaTime();
}

bool SuperKick::KickConditions() const {
    const Player* hero = player.Get();
    if (!isAbleToKick || !isGrounded || !isEnoughStamina || !isEnoughClose || kickTimer >= 0) return false;
    if (!hero || !hero->isActiveAndEnabled() || hero->MoveToCar) return false;
    const auto* transformer = hero->GetComponent<::Transformer>();
    // A hero without a transformer may kick; one in the middle of a transformation may not.
    return !transformer || !transformer->transformating;
}

void SuperKick::Update() {
    const bool ready = KickConditions();
    if (SuperKickButton) SuperKickButton->SetActive(ready);
    Player* hero = player.Get();
    if (ready && Controls::GetButtonDown("SuperKick")) {
        // The cooldown counts from the press, not from the impact, so it includes the animation
        // offset.
        kickTimer = KickCooldown;
        isInKickState = true;
        if (animationController && animationController->MainAnimator) animationController->MainAnimator->SetTrigger("DoAbility");
        Invoke("Kick", TimeOffsetForAnimation);
        // `hero` cannot be null here, because KickConditions has already required it.
        hero->stats.stamina.SetAmount(-static_cast<float>(staminaForKick));
    }
    // Refreshed after the press is handled, so `ready` works with the previous frame's answer and
    // is false on the very first frame.
    isEnoughStamina = hero && hero->stats.stamina.Current >= static_cast<float>(staminaForKick);
}

void SuperKick::Reset() {
    isAbleToKick = false;
    isInKickState = false;
    if (SuperKickButton) SuperKickButton->SetActive(false);
}

Strike SuperKick::MakeStrike() {
    // The strike points into this component's fields and must not outlive it. `pushAway` and
    // `vehicleDamage` keep their defaults, so the kick shoves forward and leaves vehicles unhurt.
    Strike strike = StrikeOf(*this, kickDamage, player.Get(), transform(), transform()->position());
    strike.plainParentUsesNone = true;
    return strike;
}

void SuperKick::Kick() {
    // Checked again because the target can vanish between the press and the impact.
    if (TargetGone()) {
        isInKickState = false;
        return;
    }
    StrikeObject(*lastTarget, MakeStrike());
    // Every kick ends here, whatever it struck.
    isInKickState = false;
}

void SuperKick::Push(Rigidbody* r, float multiplier) {
    if (r) PushBody(*r, multiplier, r->position(), MakeStrike());
    isInKickState = false;
}

}  // namespace Game::Character
