// A damageable entity with a humanoid body: the base of the hero.
//
// Strong collisions, a sudden horizontal speed and death swap the animated body for a ragdoll
// that carries its health, defence and faction while it lies; the ragdoll's wake-up object puts
// the body back on its feet. The body also swims, drowns, plays footsteps, drops pickups when it
// dies and alarms nearby NPCs when it is hit.
#pragma once

#include "combat/weapon_enums.h"
#include "core/initable.h"
#include "core/slow_update_proc.h"
#include "hero/attack_state.h"
#include "hero/hit_entity.h"
#include "platform/audio.h"

#include <memory>
#include <vector>

namespace Game::Enemy {
class RagdollDrowning;
}
namespace Game::Weapons {
class WeaponController;
}

namespace Game::Character::CharacterController {

class AnimationController;

class Human : public HitEntity, public IInitable {
public:
    static constexpr float OnBackCollisionRelativeForceCouter = 2;
    static constexpr float OnBigDynamicCollisionForceCounter = 3;
    static constexpr float OnCollisionDamageCounter = 1;
    static constexpr float VelocityReduction = 5;
    static constexpr float VelocityTreshold = 35;
    static constexpr float AlarmShoutRange = 20;
    static constexpr float MinVelocityToFall = 22;
    static constexpr float CheckSpeedTime = 2;
    static constexpr float lowInputMultiplier = 4;
    static constexpr int MinPlayerHealthToHealthPack = 50;

    // Resolved by name when the first body wakes; -1 until then.
    static inline int chatacterLayerNumber = -1;
    static inline int bigDynamicLayerNumber = -1;

    Human();

    engine::GameObject* specificRagdoll() const { return specificRagdollRef.Get(); }
    void SetspecificRagdoll(engine::GameObject* value) { specificRagdollRef = value; }
    bool Remote() const { return remote; }
    void SetRemote(bool value) { remote = value; }

    engine::Ref<engine::AudioSource> AudioSource;
    std::vector<engine::Ref<engine::AudioClip>> footsteps;
    std::vector<engine::Ref<engine::AudioClip>> SwimSplashes;
    bool IsSwiming = false;
    bool IsDrowning = false;
    float SwimOffset = -1.6f;
    float SwimLerpMult = 5;
    float DamagePerDrow = 10;
    engine::Ref<engine::GameObject> Ragdoll;
    engine::Ref<engine::GameObject> PickupPrefab;
    engine::Ref<engine::GameObject> RagdollWakeUper;
    float DestroyTime = 0;
    int LayerNumber = 12;
    engine::Ref<engine::GameObject> rootModel;
    bool IsTransformer = false;
    float OnCollisionKnockingTreshold = 10;

    engine::GameObject* CurrentRagdoll() const { return currentRagdoll.Get(); }
    engine::GameObject* GetCurrentRagdoll() const { return currentRagdoll.Get(); }

    // Counted: nested sources of immunity combine; false never takes the count below 0.
    bool RDCollInvul() const { return rdCollInvulCount > 0; }
    void SetRDCollInvul(bool value);
    bool RDExpInvul() const { return rdExpInvulCount > 0; }
    void SetRDExpInvul(bool value);
    bool RDFullInvul() const { return RDCollInvul() && RDExpInvul(); }
    void SetRDFullInvul(bool value);

    void Initialization(bool setUpHealth) override;
    void Init() override;
    void DeInit() override;
    virtual engine::Rigidbody* MainRigidbody();
    void SetRootModel(engine::GameObject* model) { rootModel = model; }

    // Refilled each physics step by the hero from the weapon in hand: what the body plays and
    // whether the weapon may strike or fire now.
    const AttackState& UpdateAttackState(bool attack);
    // The weapon controller records the request; the animation carries it out at its mark.
    void Attack();
    void Attack(HitEntity* victim);
    void Attack(engine::Vector3 direction);
    void Aim(bool aim);
    // After getting up an empty cartridge is full again at once.
    void CheckReloadOnWakeUp();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Drowning(float waterHight, float drowningDamageMult) override;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos,
               engine::Vector3 hitVector, float defenceReduction) override;
    void OnDie() override;

    // The locomotion's move amounts, and whether the body stands on ground or in water.
    virtual void Footsteps(float forwardAmount, float strafeAmount, bool onGroundOrInWater);
    // One step toward the swim height below the water surface.
    virtual void Swim(float waterHeight);
    virtual void OnDieSpecific();
    virtual void ReplaceOnRagdoll(bool canWakeUp, bool isDrowning);
    virtual void ReplaceOnRagdoll(bool canWakeUp, engine::Vector3 forceVector, bool isDrowning);
    virtual void ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& initRagdoll, bool isDrowning);
    virtual void OnCollisionSpecific(const engine::Collision& collision);
    virtual void VelocityCheck();

    void ClearCurrentRagdoll();
    // A body lying as a ragdoll is handed back at once, without the get-up (before a hero switch).
    void ResetRagdoll();
    // The game time at which a dead body's ragdoll is cleared.
    void SetDestroyRagdollTime(float time) { DestroyRagdollTime = time; }
    void CopyTransformRecurse(engine::Transform* model, engine::GameObject* ragdoll);
    engine::Transform* GetRagdollHips() const;
    engine::Transform* GetHips();
    static engine::Transform* GetHipsTransform(engine::GameObject* model);
    engine::Transform* GetMetarig();

    static void Describe(engine::TypeBuilder<Human>& t);

    // Set by the body's locomotion and weapon kit when they initialise.
    AnimationController* animController = nullptr;
    Weapons::WeaponController* weaponController = nullptr;
    AttackState attackState;

protected:
    void SlowUpdate();
    void FillWakeUperPool();
    bool IsHero() const;
    // The ragdoll to swap in: the current one, a pooled damage-specific one, or the body's own.
    engine::GameObject* TakeRagdoll();

    engine::Ref<engine::GameObject> specificRagdollRef;
    bool remote = false;
    engine::Ref<engine::GameObject> currentRagdoll;
    // The body's own ragdoll copy, made from Ragdoll on first need and reused.
    engine::Ref<engine::GameObject> defaultRagdoll;
    // Set at swap time: only a pooled copy goes back to the pool.
    bool currentRagdollPooled = false;
    engine::Ref<Enemy::RagdollDrowning> ragdollDrowning;
    float DestroyRagdollTime = 0;
    // The water surface of the last swim or drowning step; a drowned ragdoll sinks below it.
    float waterSurfaceHeight = 0;
    int rdCollInvulCount = 0;
    int rdExpInvulCount = 0;
    float timeToClipEnd = 0;
    int footstepIndex = 0;
    int SplashIndex = 0;
    std::unique_ptr<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    engine::Vector3 lastPosition;
    engine::Vector3 velocityDamage;
    // The ragdoll parts that take velocityDamage once the ragdoll is active.
    std::vector<engine::Ref<engine::Rigidbody>> partsToPush;
    float checkSpeedTimer = 0;
    engine::Ref<engine::Rigidbody> mainRigidbody;
    engine::Ref<engine::Transform> metarig;
    engine::Ref<engine::Transform> hips;
};

}  // namespace Game::Character::CharacterController
