// The hero's kick power. A volume in front of the hero (the box of its object, switched off: it is
// looked into each physics step, so it makes no contact pairs) holds the first thing inside it; while the hero stands, has the stamina and the target is near, the kick button shows, and a
// press kicks the target half a second later (the shared strike reaction, with a forward shove).
#pragma once

#include "combat/explosion.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <array>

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

    // Things the volume sees at once; more are not looked at.
    static constexpr std::size_t VolumeRoom = 64;

private:
    // A pooled or switched-off target sends no exit: it is gone all the same.
    bool TargetGone() const;
    void DropTarget();
    // What is inside the volume now: the first thing becomes the target, a target gone out is let go.
    void LookIntoVolume();
    Strike MakeStrike();

    engine::Ref<engine::BoxCollider> volume;
    int volumeMask = 0;
    std::array<engine::Collider*, VolumeRoom> inside{};
};

}  // namespace Game::Character
