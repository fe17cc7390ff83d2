/*
 * Runs the lying ragdoll as a damageable entity between Init and DeInit. Init gathers the bodies
 * under the root and ties the receivers on the main bones to this status. Their hits arrive in
 * OnHit, where the base class applies the damage and the real loss goes on to the wake-uper.
 * Update polls for stillness and tells the wake-uper to get up or to help. A hit or a death can
 * end the ragdoll in the middle of a call, so code after such a call checks Dead or IsInitialized
 * again.
 */
#include "combat/ragdoll_status.h"

#include "combat/ragdoll_damage_reciever.h"
#include "core/pool_manager.h"
#include "hero/character_water_sensor.h"
#include "hero/entity_manager.h"

#include <algorithm>
#include <cstddef>

using namespace engine;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::HitEntity;
using Game::Character::Extras::EntityManager;
using Game::GlobalComponent::PoolManager;

namespace Game::Enemy {

namespace {
// Room for the bones of a humanoid ragdoll.
constexpr std::size_t kBoneRoom = 16;

// The whole name must match, including case: "upper_arm.L" is found, "upper_arm" is not.
bool IsSourcedBone(std::string_view name) {
    return std::find(RagdollStatus::SourcedBonesNames.begin(), RagdollStatus::SourcedBonesNames.end(), name) !=
           RagdollStatus::SourcedBonesNames.end();
}

bool IsHeadBone(std::string_view name) { return name == "head" || name == "mixamorig:Head"; }
bool IsChestBone(std::string_view name) { return name == "chest" || name == "mixamorig:Spine2"; }
}  // namespace

// Reserves the lists up front, so a knock-down with up to 16 bodies does not have to grow them.
RagdollStatus::RagdollStatus() {
    damageRecievers.reserve(kBoneRoom);
    rigidbodies.reserve(kBoneRoom);
    foundBodies.reserve(kBoneRoom);
}

void RagdollStatus::Init(float maxHp, float currentHp, const Character::CharacterController::Defence& newDefence,
                         GameObject* rootObject, Character::CharacterController::Faction newFaction) {
    mainRootObject = rootObject;
    EntityManager::Instance().RegisterLivingRagdoll(this);
    // Needed before the speed limit is chosen below, which asks the wake-uper whether this is the
    // hero.
    if (!wakeUper) wakeUper = GetComponent<RagdollWakeUper>();
    Health.Setup(currentHp, maxHp);
    // A ragdoll used again after a death would otherwise ignore every hit, since OnHit returns
    // while Dead is set.
    Dead = false;
    LastDamageType = DamageType::Instant;
    Defence.Set(newDefence);
    Faction = newFaction;

    canNotWakeUpSpeed = wakeUper && wakeUper->IsPlayer() ? CanNotWakeUpSpeedPlayer : CanNotWakeUpSpeedNpc;
    rigidbodies.clear();
    if (WaterSensor) WaterSensor->Init(this);
    foundBodies.clear();
    if (rootObject) rootObject->GetComponentsInChildren(foundBodies);
    damageRecievers.clear();
    Transform* root = rootObject ? rootObject->transform() : nullptr;
    for (Rigidbody* body : foundBodies) {
        // Every body is kept for ApplyForce, including those of bones that get no receiver and so
        // take no hits.
        rigidbodies.emplace_back(body);
        GameObject* bone = body->gameObject();
        if (!IsSourcedBone(bone->name())) continue;
        // DeInit leaves receivers on their bones, so a second knock-down finds them here instead
        // of adding duplicates.
        auto* reciever = bone->GetComponent<RagdollDamageReciever>();
        if (!reciever) reciever = bone->AddComponent<RagdollDamageReciever>();
        damageRecievers.emplace_back(reciever);
        reciever->RdStatus = this;
        reciever->Faction = newFaction;
        reciever->SetNPCShootVectorOffset(Vector3::zero);
        // Lets the receiver recognise and ignore contacts with its own ragdoll.
        reciever->rootParent = root;
        reciever->DamageMultiplier = IsHeadBone(bone->name()) ? HeadDamageMultiplier : DefaultDamageMultiplier;
        if (!IsChestBone(bone->name()) || !BoneSource) continue;
        PoolManager* pools = PoolManager::TryInstance();
        GameObject* sensor = pools ? pools->GetFromPool(BoneSource.Get()) : nullptr;
        if (!sensor) break;
        // The parent comes first, because the local position and rotation set next are relative to
        // it.
        sensor->transform()->SetParent(bone->transform());
        sensor->transform()->SetLocalPosition(Vector3::zero);
        sensor->transform()->SetLocalRotation(Quaternion::identity);
        // Remembered so that the receiver's DeInit can give the sensor back.
        reciever->RecieverSensor = sensor;
    }
}

void RagdollStatus::CheckWakeUpAbility() {
    if (!gameObject()->activeInHierarchy()) return;
    // Calling this again pushes the check back: armed at 10 s and again at 10.5 s, it first looks
    // at 11.5 s.
    nextCheckTime = Time::time() + BeginCheckWakeUpAbilityTime;
}

void RagdollStatus::StopWakeUpCheck() { nextCheckTime = -1; }

void RagdollStatus::Update() {
    if (nextCheckTime < 0 || Time::time() < nextCheckTime) return;
    RagdollWakeUper* owner = wakeUper.Get();
    // A dead or ended ragdoll has nobody to get up, so the timer is switched off instead of being
    // tested each frame.
    if (!owner || Dead || !IsInitialized()) {
        StopWakeUpCheck();
        return;
    }
    if (BonesAreStill()) {
        // Stopped before the wake-uper is told, so a check armed during that call is not wiped out
        // afterwards.
        StopWakeUpCheck();
        owner->SetRagdollWakeUpStatus(true);
        return;
    }
    // Due again first: the help may end the ragdoll, which stops the check.
    nextCheckTime = Time::time() + CheckWakeUpAbilityPeriod;
    owner->TryWakeup();
}

// An empty list counts as still, and so does a receiver that no longer exists.
bool RagdollStatus::BonesAreStill() const {
    for (const Ref<RagdollDamageReciever>& reciever : damageRecievers) {
        if (reciever && reciever->Magnitude() > canNotWakeUpSpeed) return false;
    }
    return true;
}

void RagdollStatus::ApplyForce(Rigidbody* appliedBodyPart, Vector3 force) {
    for (const Ref<Rigidbody>& body : rigidbodies) {
        if (!body) continue;
        // VelocityChange leaves mass out, so light and heavy bones gain the same speed: a push of
        // 0.5 adds 0.5 to each body and 0.75 to the one that was hit. A null body part matches
        // none, and all get the plain push.
        body->AddForce(body.Get() == appliedBodyPart ? force * ToSpecificBodyForceCounter : force, ForceMode::VelocityChange);
    }
}

void RagdollStatus::DeInit() {
    StopWakeUpCheck();
    // The receivers stay on their bones, idle, for the next knock-down of this ragdoll.
    for (const Ref<RagdollDamageReciever>& reciever : damageRecievers) {
        if (!reciever) continue;
        reciever->DeInit();
        // A late hit or contact on the bone finds no status and returns at once.
        reciever->RdStatus = nullptr;
    }
    damageRecievers.clear();
    rigidbodies.clear();
    // From here on IsInitialized is false, which is how calls still running further up notice the
    // end.
    mainRootObject = nullptr;
    EntityManager::Instance().UnregisterRagdoll(this);
}

void RagdollStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos, Vector3 hitVector,
                          float defenceReduction) {
    if (Dead) return;
    HitEntity* origin = wakeUper ? wakeUper->OriginHitEntity() : nullptr;
    if (origin) {
        // Passed on before the damage is applied, because a lethal hit may run the body's death
        // inside the base call.
        origin->KilledByAbillity = KilledByAbillity;
        // The body's immortality holds while it lies too.
        Immortal = origin->Immortal;
    }
    // The difference is taken around the base call: if health goes from 80 to 65, the body loses
    // 15, whatever the raw damage was.
    const float before = Health.Current;
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    // A lethal hit has ended the ragdoll: nothing of it is left to change.
    if (Dead || !IsInitialized() || !wakeUper) return;
    // What this status lost is what the body loses: its defence and immortality applied once.
    wakeUper->OnHealthChange(before - Health.Current);
}

void RagdollStatus::OnDie() {
    if (Dead) return;
    // Set before the body's death is run, so that a call coming back here returns at the check
    // above.
    Dead = true;
    RagdollWakeUper* owner = wakeUper.Get();
    HitEntity* origin = owner ? owner->OriginHitEntity() : nullptr;
    if (origin) {
        origin->KilledByAbillity = KilledByAbillity;
        // The body dies with the ragdoll's last hitter as its killer.
        origin->Die(LastHitOwner.Get());
    }
    // The hero's own death ends its ragdoll as the dead's (no second death call); when that
    // step already ran, this does nothing.
    if (owner) owner->DeInitRagdoll(true, !owner->IsPlayer(), false);
}

// The wake-uper hears of the water first, while the link to the body still stands; after that the
// ragdoll itself dies, unless that call has already killed it.
void RagdollStatus::Drowning(float waterDepth, float) {
    if (!IsInitialized()) return;
    if (wakeUper) wakeUper->Drowning(waterDepth);
    if (Dead) return;
    // Still now, while the bodies are known: the death ends the ragdoll and forgets them.
    for (const Ref<Rigidbody>& body : rigidbodies) {
        if (body) body->SetVelocity(Vector3::zero);
    }
    OnDie();
}

void RagdollStatus::Describe(TypeBuilder<RagdollStatus>& t) {
    // Both links may be left empty in a template: Init then hangs no chest sensor and starts no
    // water sensor.
    t.Field("BoneSource", &RagdollStatus::BoneSource);
    t.Field("WaterSensor", &RagdollStatus::WaterSensor);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::RagdollStatus, Game::Character::CharacterController::HitEntity)
