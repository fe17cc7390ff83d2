// The wake-up object of a knocked-down humanoid's ragdoll. Its status carries the body's health,
// defence and faction while it lies; once every bone lies still the ragdoll's own animator plays
// a get-up clip (from the chest when the body lies face down, else from the back), the bones
// blend from where they lie into that clip, and after the clip the body is handed back where
// the ragdoll stands, unless it died meanwhile.
//
// The blend runs in LateUpdate, after the animator wrote this frame's pose. While the body gets
// up or stands the bones' rigid bodies are kinematic, so physics does not pull at the pose.
#pragma once

#include "hero/defence.h"
#include "hero/faction.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <array>
#include <vector>

namespace Game::Character::CharacterController {
class HitEntity;
class Human;
}  // namespace Game::Character::CharacterController

namespace Game::Enemy {

class RagdollStatus;
class HumanoidStatusNPC;

enum class RagdollState {
    Animated = 0,
    Ragdolled = 1,
    BlendToAnim = 2,
};

class RagdollWakeUper : public engine::Behaviour {
public:
    struct BodyPart {
        engine::Ref<engine::Transform> transform;
        engine::Vector3 StoredPosition;
        engine::Quaternion StoredRotation;
    };

    static constexpr float getUpTransTime = 0.05f;
    static constexpr float ForceWakeupTime = 10;
    static constexpr float PushRigidbodiesRadius = 10;
    static constexpr float PushForce = 500;
    static constexpr float PeriodicDamage = 10;
    static constexpr float ResistTimeout = 3;
    // Resolved by name when the first copy wakes; -1 until then.
    static inline int BigDynamicLayerNumber = -1;

    float BlendTime = 0.5f;
    int RayLayerMask = 0;
    engine::RuntimeAnimatorController* WakeUpAnimController = nullptr;
    float WakeUpFromChestAnimLength = 0;
    float WakeUpFromBackAnimationLength = 0;
    RagdollState CurrentState = RagdollState::Ragdolled;

    // Pooled copies are made at load: the knock-down that takes one finds its lists sized.
    RagdollWakeUper();

    void Awake() override;
    void LateUpdate() override;

    void Init(engine::GameObject* rootObject, float maxHp, float currentHp,
              const Character::CharacterController::Defence& newDefence,
              Character::CharacterController::Faction newFaction);
    // True starts the get-up of a lying ragdoll; false knocks a standing one down again.
    void SetRagdollWakeUpStatus(bool wakeUp);
    // Does nothing once the body was handed back.
    void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly);
    // Health the ragdoll's status lost, for the body it stands for.
    void OnHealthChange(float amount);
    // A hero that cannot get up is pushed free after a while and its limbs straighten.
    void TryWakeup();
    // An NPC's ragdoll in water stays down and floats at that height while it lies.
    void Drowning(float waterDepth);

    bool IsPlayer() const;
    Character::CharacterController::HitEntity* OriginHitEntity() const { return mainHitEntity.Get(); }
    engine::GameObject* RootObject() const { return mainObject.Get(); }
    static void SetupRagdollMark(engine::GameObject* objectForAttaching);

    engine::Animator* Anim() const { return anim.Get(); }
    float CurrentReplaceTime() const { return currentReplaceTime; }

    static void Describe(engine::TypeBuilder<RagdollWakeUper>& t);

    // The ragdoll's status, beside this component.
    engine::Ref<RagdollStatus> status;

private:
    // Hands the body back once the get-up clip has played (DeInitRagdoll from LateUpdate).
    void ReplaceOnNpcWithDelay();
    // Back to Ragdolled from a standing body: the still-check runs again.
    void KnockDown();
    void Reseat();
    void BlendBones(float blend);
    void SetBonesKinematic(bool kinematic);
    engine::Transform* Bone(engine::HumanBodyBones bone) const;
    engine::Vector3 FeetMidpoint(engine::HumanBodyBones left, engine::HumanBodyBones right) const;

    float rdEndTime = -100;
    engine::Vector3 rdHipPosition;
    engine::Vector3 rdHeadPosition;
    engine::Vector3 rdFeetPosition;
    std::vector<BodyPart> bodyParts;
    std::vector<engine::Transform*> foundParts;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> rootTransform;
    engine::Ref<engine::GameObject> mainObject;
    engine::Ref<Character::CharacterController::HitEntity> mainHitEntity;
    engine::Ref<Character::CharacterController::Human> mainHuman;
    engine::Ref<HumanoidStatusNPC> humanoidNPC;
    float currentReplaceTime = 0;
    float ragDollDestroyTime = 0;
    float knockdownTime = 0;
    float resistTime = 0;
    // Game time of the hand-back; below 0 while none is due.
    float replaceTime = -1;
    // The ground probe of the re-seat and the push of a stuck hero write into these.
    std::array<engine::RaycastHit, 16> groundHits{};
    std::array<engine::Collider*, 32> pushed{};
};

}  // namespace Game::Enemy
