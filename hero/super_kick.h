// The hero's kick power. A trigger volume in front of the hero holds the first thing that stays in
// it; while the hero stands, has the stamina and the target is near, the kick button shows, and a
// press kicks the target half a second later (the shared strike reaction, with a forward shove).
#pragma once

#include "combat/explosion.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::Character::CharacterController {
class AnimationController;
class Player;
}  // namespace Game::Character::CharacterController

namespace Game::Character {

struct Strike;

class SuperKick : public engine::Behaviour {
public:
    // A target farther than this is dropped.
    static constexpr float KickReach = 5;
    // Seconds before the next kick may start.
    static constexpr float KickCooldown = 3;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    bool KickConditions() const;
    // Drops the held target, ends a kick under way and hides the button.
    void Reset();
    // The kick itself, called by name after the press.
    void Kick();
    void Push(engine::Rigidbody* r, float multiplier);

    static void Describe(engine::TypeBuilder<SuperKick>& t);

    engine::Ref<engine::GameObject> SuperKickButton;
    engine::Ref<engine::Rigidbody> MainRigidbody;
    int GroundLayerMask = 0;
    float TimeOffsetForAnimation = 0.5f;
    float kickDamage = 100;
    float HorizontalPushForce = 700;
    float VerticalPushForce = 250;
    bool IgnoreMass = true;
    int staminaForKick = 50;
    Effects::ForceMultipliers multipliers;
    bool debug = false;
    engine::Ref<engine::GameObject> lastTarget;
    engine::Vector3 hitPosition;
    float distance = 0;
    float currentMultipler = 0;
    float kickTimer = 0;
    bool isAbleToKick = false;
    bool isGrounded = false;
    bool isEnoughStamina = false;
    bool isEnoughClose = false;
    engine::Ref<CharacterController::AnimationController> animationController;
    engine::Ref<CharacterController::Player> player;

    // A kick is under way somewhere; getting into vehicles waits for it.
    static inline bool isInKickState = false;

private:
    // A pooled or switched-off target sends no exit: it is gone all the same.
    bool TargetGone() const;
    void DropTarget();
    Strike MakeStrike();
};

}  // namespace Game::Character
