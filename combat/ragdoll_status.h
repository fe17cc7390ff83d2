// The damageable entity of a lying ragdoll: it carries the health, defence and faction of the body
// it stands in for, gives every main bone a damage receiver, forwards the damage it applies and
// its death to that body, and checks once a second whether the ragdoll lies still enough to get up.
#pragma once

#include "combat/ragdoll_wake_uper.h"
#include "hero/hit_entity.h"

#include <array>
#include <string_view>
#include <vector>

class CharacterWaterSensor;

namespace Game::Enemy {

class RagdollDamageReciever;

class RagdollStatus : public Character::CharacterController::HitEntity {
public:
    // Bone speeds above which a lying ragdoll cannot get up yet.
    static constexpr float CanNotWakeUpSpeedPlayer = 0.3f;
    static constexpr float CanNotWakeUpSpeedNpc = 0.1f;
    static constexpr float BeginCheckWakeUpAbilityTime = 1;
    static constexpr float CheckWakeUpAbilityPeriod = 1;
    static constexpr float HeadDamageMultiplier = 5;
    static constexpr float DefaultDamageMultiplier = 1;
    static constexpr float ToSpecificBodyForceCounter = 1.5f;
    // The bones that take hits, in two skeleton naming schemes.
    static constexpr std::array<std::string_view, 14> SourcedBonesNames = {
        "hips", "head", "chest", "upper_arm.L", "upper_arm.R", "shin.L", "shin.R",
        "mixamorig:Hips", "mixamorig:Head", "mixamorig:Spine2", "mixamorig:LeftArm", "mixamorig:RightArm",
        "mixamorig:LeftLeg", "mixamorig:RightLeg"};

    engine::Ref<RagdollWakeUper> wakeUper;
    // A sensor hung on the chest bone while the ragdoll lies.
    engine::Ref<engine::GameObject> BoneSource;
    // Tells the lying body when it lies deep enough in water to drown.
    engine::Ref<CharacterWaterSensor> WaterSensor;

    RagdollStatus();

    // The still-check: from a second after the knock-down, once a second, a ragdoll whose bones
    // all lie still starts to get up; one that cannot is helped (TryWakeup). A timer, not a
    // routine: a routine's frame may have to be allocated at the knock-down.
    void Update() override;
    void Init(float maxHp, float currentHp, const Character::CharacterController::Defence& newDefence,
              engine::GameObject* rootObject, Character::CharacterController::Faction newFaction);
    // (Re)starts the still-check; the get-up ends it.
    void CheckWakeUpAbility();
    void StopWakeUpCheck();
    // Every bone's body changes velocity by `force`, the hit bone's by half as much again.
    void ApplyForce(engine::Rigidbody* appliedBodyPart, engine::Vector3 force);
    void DeInit();
    // False before Init and after DeInit: a hit then has nothing left to reach.
    bool IsInitialized() const { return mainRootObject.Get() != nullptr; }
    engine::GameObject* MainRootObject() const { return mainRootObject.Get(); }
    const std::vector<engine::Ref<RagdollDamageReciever>>& DamageRecievers() const { return damageRecievers; }

    void OnHit(Character::CharacterController::DamageType damageType, HitEntity* owner, float damage,
               engine::Vector3 hitPos, engine::Vector3 hitVector, float defenceReduction) override;
    void OnDie() override;
    // A lying body in deep water drowns at once and lies still where it sank.
    void Drowning(float waterDepth, float drowningDamageCounter) override;

    static void Describe(engine::TypeBuilder<RagdollStatus>& t);

private:
    bool BonesAreStill() const;

    std::vector<engine::Ref<RagdollDamageReciever>> damageRecievers;
    float canNotWakeUpSpeed = CanNotWakeUpSpeedNpc;
    engine::Ref<engine::GameObject> mainRootObject;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    std::vector<engine::Rigidbody*> foundBodies;
    // Game time of the next still-check; below 0 while none is due.
    float nextCheckTime = -1;
};

}  // namespace Game::Enemy
