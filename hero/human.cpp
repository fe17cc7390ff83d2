/*
 * Turns a damageable entity into a walking, armed body that can be knocked down. Attacks and
 * aiming go to the weapon controller; damage goes through the base class and then raises an alarm.
 * Knock-downs from collisions, from excessive speed and from death meet in ReplaceOnRagdoll, which
 * switches the body off, poses a ragdoll in its place and, if the body may get up again, sets up a
 * wake-up component. The shared state is currentRagdoll: while it is set, that same ragdoll is
 * reused, and ClearCurrentRagdoll must release it before another can be chosen.
 */
#include "hero/human.h"

#include "camera/camera_manager.h"
#include "combat/melee_weapon.h"
#include "combat/ragdoll_drowning.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "core/pool_manager.h"
#include "hero/animation_controller.h"
#include "hero/entity_manager.h"
#include "hero/player_die_manager.h"
#include "hero/player_manager.h"
#include "hero/ragdoll_helper.h"
#include "platform/animation.h"

using namespace engine;
using Game::Character::Extras::EntityManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::SlowUpdateProc;

namespace Game::Character::CharacterController {

namespace {

// The speed check that knocks a body down runs this often.
constexpr float kSpeedCheckPeriod = 1;
// Wake-up components made ready in the pool for each body kind.
constexpr int kWakeUperPoolCopies = 2;
// Footsteps: a full-speed stride plays the clips at this rate; at or below the slow stride
// they slow to the slow rate, and at or below the silent stride none play.
constexpr float kFootstepRate = 2;
constexpr float kSlowStride = 0.6f;
constexpr float kSlowStrideRate = 0.25f;
constexpr float kSilentStride = 0.1f;
// A contact whose relative velocity points this far along the body's forward came from behind.
constexpr float kFromBehindDot = 0.2f;

Transform* FindPath(Transform* root, std::string_view path) {
    return root ? root->Find(path) : nullptr;
}

// Protection is counted so that several sources can overlap: after two grants and one release the
// count is still 1. A surplus release stops at 0 and so can't cancel a later grant.
void CountInvul(int& count, bool value) {
    count = value ? count + 1 : std::max(0, count - 1);
}

}  // namespace

Human::Human() = default;

void Human::SetRDCollInvul(bool value) { CountInvul(rdCollInvulCount, value); }
void Human::SetRDExpInvul(bool value) { CountInvul(rdExpInvulCount, value); }
void Human::SetRDFullInvul(bool value) {
    SetRDCollInvul(value);
    SetRDExpInvul(value);
}

bool Human::IsHero() const {
    return EntityManager::Instance().Player() == this;
}

void Human::Initialization(bool setUpHealth) {
    HitEntity::Initialization(setUpHealth);
    if (!rootModel) {
        const Animator* own = GetComponent<Animator>();
        for (Animator* animator : gameObject()->GetComponentsInChildren<Animator>(true)) {
            // The search includes this object, so its own animator is passed over. If several
            // others exist, the last one found becomes the model root.
            if (animator != own) rootModel = animator->gameObject();
        }
    }
    AudioSource = GetComponent<engine::AudioSource>();
    if (!AudioSource) AudioSource = gameObject()->AddComponent<engine::AudioSource>();
}

// Unlike Initialization, this neither resets LastDamageType nor looks for the model and the audio
// source, so it relies on those having been set up before.
void Human::Init() {
    Health.Setup();
    DiedEvent.Clear();
    Dead = false;
    EntityManager::Instance().Register(this);
}

void Human::DeInit() {
    ClearCurrentRagdoll();
}

Rigidbody* Human::MainRigidbody() {
    if (!mainRigidbody) mainRigidbody = GetComponent<Rigidbody>();
    return mainRigidbody.Get();
}

// Rebuilds the shared attackState from its defaults on each call, so the returned reference
// changes with the next call. The ranged weapon type is filled in even when attack is false, while
// the other values then keep their defaults.
const AttackState& Human::UpdateAttackState(bool attack) {
    attackState.MeleeAttackState = MeleeAttackState::None;
    attackState.RangedAttackState = RangedAttackState::None;
    attackState.RangedWeaponType = Weapons::RangedWeaponType::None;
    attackState.MeleeWeaponType = Weapons::MeleeWeaponType::Hand;
    attackState.Aim = false;
    attackState.CanAttack = false;
    Weapons::Weapon* weapon = weaponController ? weaponController->CurrentWeapon() : nullptr;
    auto* ranged = dynamic_cast<Weapons::RangedWeapon*>(weapon);
    if (ranged) attackState.RangedWeaponType = ranged->RangedWeaponType;
    if (!attack) return attackState;
    if (ranged) {
        attackState.Aim = true;
        attackState.RangedAttackState = ranged->GetRangedAttackState();
        // Shoot is the one ranged state that permits the attack; in the others the body still
        // aims.
        attackState.CanAttack = attackState.RangedAttackState == RangedAttackState::Shoot;
        return attackState;
    }
    auto* melee = dynamic_cast<Weapons::MeleeWeapon*>(weapon);
    if (!melee) return attackState;
    attackState.MeleeWeaponType = melee->MeleeType;
    // During the cooldown the body keeps aiming but can't strike: Idle, Aim true, CanAttack false.
    // A weapon that reports Idle by itself further down leaves Aim false.
    if (melee->IsOnCooldown()) {
        attackState.MeleeAttackState = MeleeAttackState::Idle;
        attackState.Aim = true;
        return attackState;
    }
    attackState.MeleeAttackState = melee->GetMeleeAttackState();
    if (attackState.MeleeAttackState == MeleeAttackState::None || attackState.MeleeAttackState == MeleeAttackState::Idle) {
        return attackState;
    }
    attackState.CanAttack = true;
    attackState.Aim = true;
    return attackState;
}

void Human::Attack() {
    if (weaponController) weaponController->Attack();
}

void Human::Attack(HitEntity* victim) {
    if (weaponController) weaponController->Attack(victim);
}

void Human::Attack(Vector3 direction) {
    if (weaponController) weaponController->Attack(direction);
}

void Human::Aim(bool aim) {
    if (!weaponController) return;
    if (aim) {
        weaponController->Aim();
    } else {
        weaponController->Hold();
    }
}

void Human::CheckReloadOnWakeUp() {
    if (weaponController) weaponController->CheckReloadOnWakeUp();
}

// Runs in place of the base Awake, so the duplicate check has to be made here too.
void Human::Awake() {
    WarnOnDuplicateDefence();
    if (!weaponController) weaponController = GetComponent<Weapons::WeaponController>();
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, kSpeedCheckPeriod);
    lastPosition = transform()->position();
    // A value of -1 marks a layer that hasn't been looked up yet; a number already set is kept.
    if (chatacterLayerNumber == -1) chatacterLayerNumber = LayerMask::NameToLayer("Character");
    if (bigDynamicLayerNumber == -1) bigDynamicLayerNumber = LayerMask::NameToLayer("BigDynamic");
    // Room for every part of the ragdoll, so that a knock-down lists them without allocating.
    if (Ragdoll) partsToPush.reserve(Ragdoll->GetComponentsInChildren<Rigidbody>(true).size());
    FillWakeUperPool();
}

// The pool manager may wake after this human (the city's hero stands before the managers); by
// Start every object of the scene woke, so the first knock-down finds its copies made.
void Human::Start() {
    FillWakeUperPool();
    // The wake-up copy joins the hero's ragdoll at the knock-down: room for it there now.
    if (!RagdollWakeUper || !IsHero()) return;
    PlayerManager* manager = PlayerManager::Instance();
    GameObject* ragdoll = manager ? manager->PlayerRagdoll() : nullptr;
    if (!ragdoll) return;
    Transform* hips = GetHipsTransform(ragdoll);
    (hips ? hips : ragdoll->transform())->ReserveChildren(1);
}

void Human::FillWakeUperPool() {
    if (!RagdollWakeUper) return;
    if (PoolManager* pools = PoolManager::TryInstance()) pools->InitPoolingPrefab(RagdollWakeUper.Get(), kWakeUperPoolCopies);
}

// A body switched on in a new place would seem to have raced there. The position is therefore
// taken afresh, and the speed check pauses for CheckSpeedTime.
void Human::OnEnable() {
    lastPosition = transform()->position();
    checkSpeedTimer = CheckSpeedTime;
}

void Human::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
    if (animController && animController->SurfaceSensor) IsInWater = animController->SurfaceSensor->InWater();
    // Zero means that no removal is planned; ReplaceOnRagdoll sets the time for a body that stays
    // down.
    if (DestroyRagdollTime != 0 && Time::time() >= DestroyRagdollTime) {
        ClearCurrentRagdoll();
        DestroyRagdollTime = 0;
    }
}

void Human::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos, Vector3 hitVector,
                  float defenceReduction) {
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    // Comes after the base has applied the damage, so a fatal hit raises the alarm as well. Damage
    // without an owner, such as drowning and collisions, raises none.
    if (owner) EntityManager::Instance().OverallAlarm(owner, this, transform()->position(), AlarmShoutRange);
}

void Human::Drowning(float waterHight, float drowningDamageMult) {
    if (Dead) return;
    // Stored before the hit, because a fatal one builds the ragdoll inside OnHit, and its drowning
    // component is started with this height.
    waterSurfaceHeight = waterHight;
    // Scaled by the frame time: called every frame with a DamagePerDrow of 10 and a multiplier of
    // 2, this deals 20 a second before defence.
    OnHit(DamageType::Water, nullptr, DamagePerDrow * drowningDamageMult * Time::deltaTime(), Vector3::zero,
          Vector3::zero, 0);
}

void Human::Swim(float waterHeight) {
    waterSurfaceHeight = waterHeight;
    Transform* t = transform();
    const Vector3 p = t->position();
    // Eases the height and leaves x and z alone. With a SwimLerpMult of 5 and a frame of 0.02 s,
    // each call closes a tenth of the remaining gap.
    t->SetPosition(Vector3::Lerp(p, {p.x, waterHeight + SwimOffset, p.z}, SwimLerpMult * Time::deltaTime()));
}

void Human::Footsteps(float forwardAmount, float strafeAmount, bool onGroundOrInWater) {
    if (!onGroundOrInWater || !AudioSource) return;
    float a = kFootstepRate * std::max(std::abs(forwardAmount), std::abs(strafeAmount));
    // A stride of 0.25 gives 0.5, which is slowed to 0.125 and still heard. A stride of 0.1 gives
    // 0.2, then 0.05, and is silent.
    if (a <= kSlowStride) a *= kSlowStrideRate;
    if (a <= kSilentStride) return;
    // A body without step sounds stays silent instead of reading past the list.
    if (footsteps.empty()) return;
    if (!AudioSource->isPlaying()) {
        // Keeps the index inside the list even if the list has become shorter since the last step.
        footstepIndex %= static_cast<int>(footsteps.size());
        AudioClip* clip = footsteps[static_cast<std::size_t>(footstepIndex)].Get();
        if (!clip) return;
        AudioSource->SetClip(clip);
        timeToClipEnd = clip->length();
        AudioSource->Play();
        return;
    }
    // The countdown runs at the stride rate, not in real time: at full stride the rate is 2, so a
    // clip of 1 s is used up after 0.5 s and the next step sounds.
    timeToClipEnd -= a * Time::deltaTime();
    if (timeToClipEnd > 0) return;
    footstepIndex = (footstepIndex + 1) % static_cast<int>(footsteps.size());
    SplashIndex = SwimSplashes.empty() ? 0 : (SplashIndex + 1) % static_cast<int>(SwimSplashes.size());
    // The next interval is measured by the clip set on the source, not by the one-shot played
    // below.
    timeToClipEnd = AudioSource->clip() ? AudioSource->clip()->length() : 0;
    AudioClip* shot = nullptr;
    if (IsInWater) {
        if (!SwimSplashes.empty()) shot = SwimSplashes[static_cast<std::size_t>(SplashIndex)].Get();
    } else {
        shot = footsteps[static_cast<std::size_t>(footstepIndex)].Get();
    }
    if (shot) AudioSource->PlayOneShot(shot);
}

// A body without a wake-up prefab, or one in water, ignores collisions. The strength is the
// relative speed along the contact normal, and both factors can apply: a speed of 10 with factors
// of 2 and 1.5 counts as 30, which is compared with the threshold and then dealt as damage.
void Human::OnCollisionEnter(const Collision& collision) {
    if (!RagdollWakeUper || IsInWater || collision.contactCount == 0) return;
    const ContactPoint& contact = collision.GetContact(0);
    float v = Vector3::Dot(collision.relativeVelocity, contact.normal);
    if (collision.gameObject && collision.gameObject->layer() == bigDynamicLayerNumber && !IsHero()) {
        v *= OnBigDynamicCollisionForceCounter;
    }
    // The velocity is normalised, so the limit is a cosine: directions within about 78 degrees of
    // the body's forward count as from behind.
    if (Vector3::Dot(transform()->forward(), collision.relativeVelocity.normalized()) > kFromBehindDot) {
        v *= OnBackCollisionRelativeForceCouter;
    }
    if (std::abs(v) < OnCollisionKnockingTreshold) return;
    // The strength is the damage whichever way the contact normal points.
    OnHit(DamageType::Collision, nullptr, std::abs(v), contact.point, contact.normal.normalized(), 0);
    OnCollisionSpecific(collision);
}

// The damage has been dealt by now. A collision that killed finds Dead set here, so the body isn't
// replaced a second time by a ragdoll that may wake up.
void Human::OnCollisionSpecific(const Collision& collision) {
    if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
}

void Human::SlowUpdate() {
    VelocityCheck();
}

void Human::VelocityCheck() {
    const Vector3 position = transform()->position();
    // Height is left out, so a straight fall doesn't count as speed. Going from (0, 5, 0) to (3,
    // 0, 4) in 1 s gives 5 units a second.
    const float d = Vector3::Distance({lastPosition.x, 0, lastPosition.z}, {position.x, 0, position.z});
    const float t = slowUpdateProc->DeltaTime();
    lastPosition = position;
    // The position was refreshed above, so ground covered during the pause isn't counted once the
    // pause is over.
    if (checkSpeedTimer > 0) {
        checkSpeedTimer -= t;
        return;
    }
    // The test of t comes first and keeps the division away from zero.
    if (t > 0 && d / t > MinVelocityToFall && !RDCollInvul()) ReplaceOnRagdoll(true, false);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) {
    GameObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, Vector3 forceVector, bool isDrowning) {
    // Through this overload a transformer can get just the ragdoll that stays down.
    if (IsTransformer && canWakeUp) return;
    GameObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
    if (!ragdoll) return;
    Transform* ragdollHips = GetHipsTransform(ragdoll);
    // GetHipsTransform looks in the helper and under "metarig"; these two fallbacks cover
    // templates whose hips hang directly below the root.
    if (!ragdollHips) ragdollHips = FindPath(ragdoll->transform(), "hips");
    if (!ragdollHips) ragdollHips = FindPath(ragdoll->transform(), "mixamorig:Hips");
    // A template without hips takes no push.
    if (Rigidbody* body = ragdollHips ? ragdollHips->GetComponent<Rigidbody>() : nullptr) {
        // By now the parts are live and carry the velocity of the last hit, so this impulse comes
        // on top of it.
        body->AddForce(forceVector, ForceMode::Impulse);
    }
}

// Picks in this order: the ragdoll in use, the special one from the pool, the hero's ready copy,
// and last an own copy that is made once and kept. currentRagdollPooled tells ClearCurrentRagdoll
// whether the choice goes back to the pool or is merely switched off.
GameObject* Human::TakeRagdoll() {
    // Returns before the flag is reset, so the flag keeps describing the ragdoll in use.
    if (currentRagdoll) return currentRagdoll.Get();
    currentRagdollPooled = false;
    if (GameObject* special = specificRagdoll()) {
        // Without a pool manager the special ragdoll is passed over and the search goes on below.
        if (PoolManager* pools = PoolManager::TryInstance()) {
            currentRagdollPooled = true;
            return pools->GetFromPool(special);
        }
    }
    // The scene's hero lies down as the copy its manager keeps ready; a body without one makes its own.
    if (IsHero()) {
        if (PlayerManager* manager = PlayerManager::Instance()) {
            if (GameObject* ragdoll = manager->PlayerRagdoll()) return ragdoll;
        }
    }
    if (!defaultRagdoll && Ragdoll) defaultRagdoll = Instantiate(Ragdoll.Get());
    return defaultRagdoll.Get();
}

// Swaps the active body for a posed ragdoll and hands it back in initRagdoll. If no ragdoll can be
// had, initRagdoll stays null and the body remains active as it was.
void Human::ReplaceOnRagdoll(bool canWakeUp, GameObject*& initRagdoll, bool isDrowning) {
    initRagdoll = nullptr;
    // A body that stays down may lie as the special ragdoll of what killed it.
    if (!canWakeUp && !IsTransformer) {
        const PlayerDieManager* deaths = PlayerDieManager::Instance();
        // Passing null also matters: it drops a special ragdoll chosen for an earlier death.
        SetspecificRagdoll(deaths ? deaths->GetSpecificRagdoll(LastDamageType) : nullptr);
    }
    GameObject* ragdoll = TakeRagdoll();
    if (!ragdoll) return;
    currentRagdoll = ragdoll;
    Transform* body = transform();
    ragdoll->transform()->SetPositionAndRotation(body->position(), body->rotation());

    // The cap limits how hard the ragdoll is thrown. With a VelocityTreshold of 50 and a
    // VelocityReduction of 10, a hit of 200 counts as 50 and the parts move at 5 times
    // LastHitVector. LastDamage itself keeps the capped value.
    LastDamage = std::min(LastDamage, VelocityTreshold);
    velocityDamage = LastHitVector * (LastDamage / VelocityReduction);

    ragdoll->SetActive(false);
    // CopyTransformRecurse appends to this list, so parts of an earlier ragdoll would be pushed
    // again if it weren't emptied.
    partsToPush.clear();
    CopyTransformRecurse(rootModel ? rootModel->transform() : body, ragdoll);
    ragdoll->SetActive(true);
    // A body switched off keeps no velocity, so the parts are pushed once they are live again.
    for (const Ref<Rigidbody>& part : partsToPush) {
        if (part) part->SetVelocity(velocityDamage);
    }
    // The ragdoll becomes a sibling of the body, not its child, so switching the body off below
    // doesn't switch the ragdoll off too.
    ragdoll->transform()->SetParent(body->parent());
    initRagdoll = ragdoll;

    gameObject()->SetActive(false);
    if (mainRigidbody) {
        mainRigidbody = GetComponent<Rigidbody>();
        if (mainRigidbody) mainRigidbody->SetVelocity(Vector3::zero);
    }
    if (animController) animController->Reset();

    // Reads currentRagdoll, so it has to come after the assignment above.
    Transform* ragdollHips = GetRagdollHips();
    if (isDrowning && ragdollHips) {
        ragdollDrowning = ragdoll->AddComponent<Enemy::RagdollDrowning>();
        ragdollDrowning->Init(ragdollHips, waterSurfaceHeight);
    }

    // Null for everyone but the hero, so other bodies never move the camera.
    CameraManager* cameras = IsHero() ? CameraManager::Instance() : nullptr;
    if (!canWakeUp) {
        if (cameras) {
            cameras->SetCameraTarget(ragdollHips);
            cameras->SetMode(::Type::Dead);
        }
        // With a DestroyTime of 10 at time 30 the removal is due at 40. A DestroyTime of zero or
        // less plans none.
        if (DestroyTime > 0) DestroyRagdollTime = Time::time() + DestroyTime;
        return;
    }
    if (cameras) {
        cameras->SetCameraTarget(ragdollHips);
        if (CameraMode* mode = cameras->GetCurrentCameraMode()) mode->SetCameraConfigMode("Ragdoll");
    }

    if (!RagdollWakeUper) return;
    // Inactive children are searched as well, so a ragdoll used before gets its old wake-up
    // component back instead of a second one.
    auto* wakeUper = ragdoll->GetComponentInChildren<Enemy::RagdollWakeUper>(true);
    if (!wakeUper) {
        PoolManager* pools = PoolManager::TryInstance();
        GameObject* copy = pools ? pools->GetFromPool(RagdollWakeUper.Get()) : nullptr;
        wakeUper = copy ? copy->GetComponent<Enemy::RagdollWakeUper>() : nullptr;
        if (!wakeUper) return;
        // The hips are preferred as the parent because they move with the falling body, while the
        // ragdoll's root may stay behind.
        copy->transform()->SetParent(ragdollHips ? ragdollHips : ragdoll->transform());
        copy->transform()->SetLocalPosition(Vector3::zero);
    }
    // Collision damage is dealt before the replacement, so the health handed over here already
    // includes it.
    wakeUper->Init(gameObject(), Health.Max, Health.Current, Defence, Faction);
}

// Walks the ragdoll's tree and pairs its children with the model's by name. Each parent is placed
// before its children, since moving it later would carry them along. A part without a partner is
// skipped with everything below it: it keeps its own pose and layer and isn't listed for the push.
void Human::CopyTransformRecurse(Transform* model, GameObject* ragdoll) {
    Transform* target = ragdoll->transform();
    target->SetPositionAndRotation(model->position(), model->rotation());
    target->SetLocalScale(model->localScale());
    ragdoll->SetLayer(LayerNumber);
    if (Rigidbody* body = ragdoll->GetComponent<Rigidbody>()) partsToPush.emplace_back(body);
    for (int i = 0; i < target->childCount(); ++i) {
        Transform* child = target->GetChild(i);
        if (Transform* source = model->Find(child->gameObject()->name())) {
            // A partner must sit directly below the current model part, so that both trees are
            // walked level by level.
            if (source->parent() == model) CopyTransformRecurse(source, child->gameObject());
        }
    }
}

void Human::ResetRagdoll() {
    GameObject* ragdoll = currentRagdoll.Get();
    auto* wakeUper = ragdoll ? ragdoll->GetComponentInChildren<Enemy::RagdollWakeUper>() : nullptr;
    if (wakeUper) wakeUper->DeInitRagdoll(Dead, false, true);
}

void Human::ClearCurrentRagdoll() {
    GameObject* ragdoll = currentRagdoll.Get();
    if (!ragdoll) return;
    // The drowning component belongs to this one fall; left in place, it would still be there when
    // the ragdoll is reused.
    if (ragdollDrowning) Destroy(ragdollDrowning.Get());
    ragdollDrowning = nullptr;
    // Emptied before the ragdoll is put away, so a repeated call finds nothing to do.
    currentRagdoll = nullptr;
    // A pooled ragdoll is returned and the special choice forgotten with it. The hero's copy or
    // the body's own is kept switched off, ready for the next TakeRagdoll.
    if (currentRagdollPooled) {
        SetspecificRagdoll(nullptr);
        if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(ragdoll);
    } else {
        ragdoll->SetActive(false);
    }
    currentRagdollPooled = false;
}

// The helper's explicit reference wins over the search by bone name. The result is null if neither
// finds the hips, and callers must allow for that.
Transform* Human::GetHipsTransform(GameObject* model) {
    if (!model) return nullptr;
    if (auto* helper = model->GetComponent<RagdollHelper>(); helper && helper->hips) return helper->hips.Get();
    if (Transform* t = FindPath(model->transform(), "metarig/hips")) return t;
    return FindPath(model->transform(), "metarig/mixamorig:Hips");
}

Transform* Human::GetRagdollHips() const {
    return GetHipsTransform(currentRagdoll.Get());
}

Transform* Human::GetHips() {
    if (!hips) hips = GetHipsTransform(rootModel.Get());
    return hips.Get();
}

// Looks for the helper on the body itself, whereas GetHipsTransform looks on the model it is
// given. The result is cached, and a failed search is repeated on the next call.
Transform* Human::GetMetarig() {
    if (!metarig) {
        auto* helper = GetComponent<RagdollHelper>();
        if (helper && helper->metaRig) metarig = helper->metaRig;
        else metarig = FindPath(rootModel ? rootModel->transform() : nullptr, "metarig");
    }
    return metarig.Get();
}

void Human::OnDie() {
    // The base goes first: it reports the death with the body's position, which has to be read
    // before OnDieSpecific returns the body to the pool.
    HitEntity::OnDie();
    // A body dying inside a pool holder is being put away, not killed in the world.
    if (!GetComponentInParent<PoolManager>()) OnDieSpecific();
}

void Human::OnDieSpecific() {
    // A body already lying as a ragdoll keeps it. Otherwise the ragdoll must be made before the
    // body goes to the pool, because its place, pose and parent are read from the body.
    if (!currentRagdoll) ReplaceOnRagdoll(false, IsInWater);
    if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(gameObject());
}

void Human::Describe(TypeBuilder<Human>& t) {
    // Bound through its getter and setter, so writing it runs SetRemote.
    t.Property("Remote", &Human::Remote, &Human::SetRemote);
    t.Field("AudioSource", &Human::AudioSource);
    t.Field("footsteps", &Human::footsteps);
    t.Field("SwimSplashes", &Human::SwimSplashes);
    t.Field("SwimOffset", &Human::SwimOffset);
    t.Field("SwimLerpMult", &Human::SwimLerpMult);
    t.Field("DamagePerDrow", &Human::DamagePerDrow);
    t.Field("Ragdoll", &Human::Ragdoll);
    t.Field("PickupPrefab", &Human::PickupPrefab);
    t.Field("RagdollWakeUper", &Human::RagdollWakeUper);
    t.Field("DestroyTime", &Human::DestroyTime);
    t.Field("LayerNumber", &Human::LayerNumber);
    t.Field("rootModel", &Human::rootModel);
    t.Field("IsTransformer", &Human::IsTransformer);
    t.Field("OnCollisionKnockingTreshold", &Human::OnCollisionKnockingTreshold);
}

}  // namespace Game::Character::CharacterController

// HitEntity is named as the base; its own Describe lists the inherited fields that are left out
// above.
ENGINE_TYPE(Game::Character::CharacterController::Human, Game::Character::CharacterController::HitEntity)
