/*
 * Drives a knocked-down body through the states Ragdolled, BlendToAnim and Animated, and gives it
 * back at the end. Init has to come first in each use, because it binds the body, the status and
 * the list of bones that the later steps walk. SetRagdollWakeUpStatus records where the bones lie,
 * LateUpdate fades from that record into the clip, and the deadline set when the fade ends leads
 * to DeInitRagdoll. A set mainObject also marks the copy as in use: once the hand-back clears it,
 * calls to wake up, pass on damage or hand back return early.
 */
#include "combat/ragdoll_wake_uper.h"

#include "camera/camera_manager.h"
#include "combat/humanoid_status_npc.h"
#include "combat/ragdoll_drowning.h"
#include "combat/ragdoll_mark.h"
#include "combat/ragdoll_status.h"
#include "core/pool_manager.h"
#include "hero/animation_controller.h"
#include "hero/entity_manager.h"
#include "hero/human.h"
#include "hero/player.h"
#include "hero/ragdoll_helper.h"

#include <cstddef>
#include <limits>

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::Defence;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::HitEntity;
using Game::Character::CharacterController::Human;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::RagdollHelper;
using Game::Character::Extras::EntityManager;
using Game::GlobalComponent::PoolManager;

namespace Game::Enemy {

namespace {
// Room for the transforms of a humanoid ragdoll.
constexpr std::size_t kBodyPartRoom = 64;
// The ground probe starts this far above the point it looks below.
constexpr float kProbeRaise = 0.2f;
// A body axis shorter than this across the ground gives no direction to turn to.
constexpr float kShortestAxis = 0.05f;
// A stuck hero's limbs turn this share of the way back to their rest rotation.
constexpr float kStraightenShare = 0.5f;

const int kGetUpFromChest = Animator::StringToHash("GetUpFromChest");
const int kGetUpFromBack = Animator::StringToHash("GetUpFromBack");
}  // namespace

// Init clears and refills both lists, which keeps this storage. A rig with more than 64 transforms
// still works, as the vectors simply grow.
RagdollWakeUper::RagdollWakeUper() {
    bodyParts.reserve(kBodyPartRoom);
    foundParts.reserve(kBodyPartRoom);
}

// The number is shared by all copies, so the lookup is skipped once one of them has found the
// layer. While it stays -1, TryWakeup leaves out its push.
void RagdollWakeUper::Awake() {
    if (BigDynamicLayerNumber == -1) BigDynamicLayerNumber = LayerMask::NameToLayer("BigDynamic");
}

// False once the hand-back has cleared mainHuman, so DeInitRagdoll has to ask before it clears the
// references.
bool RagdollWakeUper::IsPlayer() const {
    return mainHuman && EntityManager::Instance().Player() == mainHuman.Get();
}

// Binds a copy to a new body. The root must be known before the status is initialised with its
// object and before the bones below it are gathered.
void RagdollWakeUper::Init(GameObject* rootObject, float maxHp, float currentHp, const Defence& newDefence,
                           Faction newFaction) {
    anim = GetComponentInParent<Animator>();
    if (Animator* a = anim.Get()) {
        // The pose the ragdoll was just given is the pose the get-up clip ends in.
        a->SetRuntimeAnimatorController(WakeUpAnimController);
        a->Rebind();
        // The animator stays off while the body lies; otherwise it would write a pose over what
        // physics does to the bones.
        a->SetEnabled(false);
        rootTransform = a->transform();
    } else {
        // Without an animator the root is the helper found in the parents or, failing that, the
        // top of the hierarchy.
        const auto* helper = GetComponentInParent<RagdollHelper>();
        rootTransform = helper ? helper->transform() : transform()->root();
    }

    mainObject = rootObject;
    mainHitEntity = rootObject ? rootObject->GetComponent<HitEntity>() : nullptr;
    // A cast gives null when the entity is not of that type or is missing, so these two references
    // also serve later as the test for which kind of body this is.
    mainHuman = dynamic_cast<Human*>(mainHitEntity.Get());
    humanoidNPC = dynamic_cast<HumanoidStatusNPC*>(mainHitEntity.Get());
    // Stays 0 for a body of neither kind, and DeInitRagdoll then schedules no removal after death.
    ragDollDestroyTime = mainHuman ? mainHuman->DestroyTime : humanoidNPC ? humanoidNPC->RagdollDestroyTime : 0;
    CurrentState = RagdollState::Ragdolled;
    rdEndTime = -100;
    replaceTime = -1;

    if (!status) status = GetComponent<RagdollStatus>();
    if (!status) status = gameObject()->AddComponent<RagdollStatus>();
    status->wakeUper = this;
    status->Init(maxHp, currentHp, newDefence, rootTransform->gameObject(), newFaction);
    status->CheckWakeUpAbility();
    knockdownTime = Time::time();

    bodyParts.clear();
    foundParts.clear();
    rootTransform->gameObject()->GetComponentsInChildren(foundParts);
    for (Transform* part : foundParts) {
        // Transforms with this tag stay out of the list, so the blend, the kinematic switch and
        // the straightening of limbs do not handle them.
        if (!part->CompareTag("Untweakable")) bodyParts.push_back({part, part->position(), part->rotation()});
    }
}

// Null without an animator or when the rig lacks the bone. Callers have to test for it.
Transform* RagdollWakeUper::Bone(HumanBodyBones bone) const {
    return anim ? anim->GetBoneTransform(bone) : nullptr;
}

// Both bones are needed: feet at (0, 0, 0) and (0.4, 0, 0.2) give (0.2, 0, 0.1), but if one is
// missing this object's own position stands in.
Vector3 RagdollWakeUper::FeetMidpoint(HumanBodyBones left, HumanBodyBones right) const {
    const Transform* l = Bone(left);
    const Transform* r = Bone(right);
    if (l && r) return (l->position() + r->position()) * 0.5f;
    return transform()->position();
}

// Calls that do not fit the state are ignored: false acts only on a standing body, true only on a
// lying one that still has a body bound.
void RagdollWakeUper::SetRagdollWakeUpStatus(bool wakeUp) {
    if (!wakeUp) {
        if (CurrentState == RagdollState::Animated) KnockDown();
        return;
    }
    if (CurrentState != RagdollState::Ragdolled || !mainObject) return;
    if (status) status->StopWakeUpCheck();
    rdEndTime = Time::time();
    if (anim) anim->SetEnabled(true);
    CurrentState = RagdollState::BlendToAnim;
    SetBonesKinematic(true);
    // This snapshot has to be taken now, while the bones still hold the lying pose. From the
    // animator's next evaluation on they hold the clip's pose, and the lying one exists only here.
    for (BodyPart& part : bodyParts) {
        if (!part.transform) continue;
        part.StoredPosition = part.transform->position();
        part.StoredRotation = part.transform->rotation();
    }
    rdFeetPosition = FeetMidpoint(HumanBodyBones::LeftToes, HumanBodyBones::RightToes);
    const Transform* head = Bone(HumanBodyBones::Head);
    const Transform* hips = Bone(HumanBodyBones::Hips);
    rdHeadPosition = head ? head->position() : transform()->position();
    rdHipPosition = hips ? hips->position() : transform()->position();
    // The sign of the hips' forward height picks the clip: -0.8 means the chest clip, 0.3 the back
    // clip. Exactly 0 and missing hips count as face down.
    const bool faceDown = !hips || hips->forward().y <= 0;
    if (anim) anim->SetBool(faceDown ? kGetUpFromChest : kGetUpFromBack, true);
    // Only the length is kept here. The countdown itself starts when the blend is over.
    currentReplaceTime = faceDown ? WakeUpFromChestAnimLength : WakeUpFromBackAnimationLength;
    knockdownTime = Time::time();
}

// The pending hand-back is dropped along with the animated pose, and the animator goes off before
// the bones are released so that the two do not compete for them.
void RagdollWakeUper::KnockDown() {
    replaceTime = -1;
    if (anim) anim->SetEnabled(false);
    CurrentState = RagdollState::Ragdolled;
    SetBonesKinematic(false);
    // Restarts the wait in TryWakeup, which acts only when more than 10 seconds have passed since
    // this time.
    knockdownTime = Time::time();
    if (status) status->CheckWakeUpAbility();
}

void RagdollWakeUper::SetBonesKinematic(bool kinematic) {
    for (const BodyPart& part : bodyParts) {
        Rigidbody* body = part.transform ? part.transform->GetComponent<Rigidbody>() : nullptr;
        // A body that never stood keeps its motion.
        if (!body || body->isKinematic() == kinematic) continue;
        body->SetIsKinematic(kinematic);
        if (!kinematic) {
            // Cleared after the switch, since a kinematic body does not take a velocity. The
            // released bone then drops from rest.
            body->SetVelocity(Vector3::zero);
            body->SetAngularVelocity(Vector3::zero);
        }
    }
}

// A standing body waits for its deadline, a rising one is blended, and a lying one is left to
// physics.
void RagdollWakeUper::LateUpdate() {
    if (CurrentState == RagdollState::Animated && replaceTime >= 0 && Time::time() >= replaceTime) {
        // The body is alive and the hand-back is not instant, so it is placed at the ragdoll's
        // root rather than at its hips. The die-event argument has no effect on this path.
        DeInitRagdoll(false, true, false);
        return;
    }
    if (CurrentState != RagdollState::BlendToAnim) return;
    // Time since the end of the 0.05 s lead-in. With BlendTime 0.5, 0.03 s after the start gives
    // -0.02 and a blend of 1, 0.30 s gives 0.25 and a blend of 0.5, and from 0.55 s on the blend
    // is 0.
    const float since = Time::time() - rdEndTime - getUpTransTime;
    // The root is moved only during the lead-in, while the blend is 1 and the bones are put back
    // to their stored pose, so the shift does not show.
    if (since <= 0) Reseat();
    float blend = since > 0 ? 0.0f : 1.0f;
    // A BlendTime of 0 skips the division, and the blend drops from 1 to 0 as soon as the lead-in
    // is over.
    if (BlendTime > 0) blend = Mathf::Clamp01(1 - since / BlendTime);
    BlendBones(blend);
    if (blend > 0) return;

    // Keeps the heading and drops any tilt, so (10, 90, 5) becomes (0, 90, 0) and the body stands
    // upright.
    if (rootTransform) rootTransform->SetRotation(Quaternion::Euler(0, rootTransform->eulerAngles().y, 0));
    if (anim) {
        // Both flags are cleared because the next get-up may start from the other side and sets
        // only its own.
        anim->SetBool(kGetUpFromChest, false);
        anim->SetBool(kGetUpFromBack, false);
    }
    CurrentState = RagdollState::Animated;
    ReplaceOnNpcWithDelay();
}

// Lines the animated body up with the lying one in three steps: hips over hips, root down to the
// ground, then a turn so that head and feet point the same way. Without a root or hips nothing
// moves.
void RagdollWakeUper::Reseat() {
    Transform* root = rootTransform.Get();
    const Transform* hips = Bone(HumanBodyBones::Hips);
    if (!root || !hips) return;
    // Stored hips at (5, 0.3, 2), animated hips at (1, 1, 2) and a root at (1, 0, 2) give (5,
    // -0.7, 2). The probe then starts at height 0.5 and supplies the final height.
    Vector3 newRoot = root->position() + (rdHipPosition - hips->position());
    // Our clips carry no pose: the animated hips stand a hips-height above the root, so the
    // probe starts above the lying hips, not at the root that sinks below the ground.
    const Vector3 from{newRoot.x, Mathf::Max(newRoot.y, rdHipPosition.y) + kProbeRaise, newRoot.z};
    const int hits = Physics::RaycastNonAlloc(from, Vector3::down, groundHits, Physics::kInfinity, RayLayerMask);
    // The hits come in no fixed order, so the highest point is searched for. If the ragdoll's own
    // parts are all that was hit, this stays at minus infinity and the height is kept.
    float ground = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < hits; ++i) {
        const RaycastHit& hit = groundHits[static_cast<std::size_t>(i)];
        // Without this test the body would be stood on its own limbs.
        if (hit.transform && hit.transform->IsChildOf(root)) continue;
        ground = Mathf::Max(ground, hit.point.y);
    }
    // Nothing below keeps the height rather than dropping the body out of the world.
    if (hits > 0 && ground > -std::numeric_limits<float>::infinity()) newRoot.y = ground;
    root->SetPosition(newRoot);

    const Transform* head = Bone(HumanBodyBones::Head);
    if (!head) return;
    Vector3 stored = rdHeadPosition - rdFeetPosition;
    Vector3 animated = head->position() - FeetMidpoint(HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot);
    // Only the heading matters for the turn, so the height difference between head and feet is
    // removed from both axes.
    stored.y = 0;
    animated.y = 0;
    if (stored.magnitude() < kShortestAxis || animated.magnitude() < kShortestAxis) return;
    // An animated axis of (0, 0, 1) and a stored one of (1, 0, 0) make a quarter turn about the
    // vertical.
    root->SetRotation(root->rotation() * Quaternion::FromToRotation(animated.normalized(), stored.normalized()));
}

// A blend of 1 restores the stored pose and 0 leaves the clip's pose as it is. World rotations are
// set, so a parent has to come before its children in the list, or its turn would carry along a
// child already placed.
void RagdollWakeUper::BlendBones(float blend) {
    const Transform* hips = Bone(HumanBodyBones::Hips);
    for (const BodyPart& part : bodyParts) {
        Transform* t = part.transform.Get();
        // The root is placed by Reseat; pulling it back to its stored rotation would undo that.
        if (!t || t == rootTransform.Get()) continue;
        // Only the hips are moved. The other bones hang from them at fixed lengths, so turning
        // them is enough.
        if (t == hips) t->SetPosition(Vector3::Lerp(t->position(), part.StoredPosition, blend));
        t->SetRotation(Quaternion::Slerp(t->rotation(), part.StoredRotation, blend));
    }
}

// Counts from the end of the blend: at time 20 with a length of 1.8 the hand-back is due in the
// first frame at or after 21.8.
void RagdollWakeUper::ReplaceOnNpcWithDelay() { replaceTime = Time::time() + currentReplaceTime; }

// Serves the hero only. knockdownTime is not renewed here, so once the wait is over each call
// pushes and hurts again, while the straightening keeps its own 3 second interval.
void RagdollWakeUper::TryWakeup() {
    if (!IsPlayer()) return;
    const float now = Time::time();
    if (now - knockdownTime <= ForceWakeupTime) return;
    const Vector3 at = transform()->position();
    // A negative layer number cannot be shifted into a mask, so the push depends on the layer
    // having been found.
    if (BigDynamicLayerNumber >= 0) {
        const int found = Physics::OverlapSphereNonAlloc(at, PushRigidbodiesRadius, pushed, 1 << BigDynamicLayerNumber);
        for (int i = 0; i < found; ++i) {
            Collider* collider = pushed[static_cast<std::size_t>(i)];
            Rigidbody* body = collider->attachedRigidbody();
            if (!body) body = collider->GetComponentInParent<Rigidbody>();
            if (!body) continue;
            // A body with several colliders is pushed once.
            bool seen = false;
            for (int j = 0; j < i && !seen; ++j) seen = pushed[static_cast<std::size_t>(j)]->attachedRigidbody() == body;
            if (!seen) body->AddExplosionForce(PushForce, at, PushRigidbodiesRadius);
        }
    }
    if (status) status->OnHit(DamageType::Instant, nullptr, PeriodicDamage, at, Vector3::zero, 0);
    // That hit may have been the last.
    if (!mainObject || now - resistTime <= ResistTimeout) return;
    for (const BodyPart& part : bodyParts) {
        Transform* t = part.transform.Get();
        if (!t || !t->GetComponent<Rigidbody>()) continue;
        // Each pass halves the remaining turn: a joint bent by 80 degrees goes to 40, and to 20 on
        // the next pass.
        t->SetLocalRotation(Quaternion::Slerp(t->localRotation(), Quaternion::identity, kStraightenShare));
    }
    resistTime = now;
}

// A human's own health follows at once, so a loss of 15 becomes Change(-15). An NPC gets its
// health back only at the hand-back; here a hit merely knocks it down if it was standing.
void RagdollWakeUper::OnHealthChange(float amount) {
    if (!mainObject) return;
    if (Human* human = mainHuman.Get()) {
        human->Health.Change(-amount);
        return;
    }
    if (humanoidNPC && CurrentState == RagdollState::Animated) KnockDown();
}

void RagdollWakeUper::Drowning(float waterDepth) {
    if (!humanoidNPC) return;
    // A standing body is dropped first, so its bones are loose before the floating starts.
    SetRagdollWakeUpStatus(false);
    Transform* hips = Bone(HumanBodyBones::Hips);
    if (!hips) hips = transform()->parent();
    if (!hips) return;
    // A floater already on the hips is used again, so repeated calls do not stack several on one
    // body.
    auto* floating = hips->GetComponent<RagdollDrowning>();
    if (!floating) floating = hips->gameObject()->AddComponent<RagdollDrowning>();
    // The ragdoll is pooled, so the floater has to go before the next use. The weak reference lets
    // the callback do nothing if the floater is already gone.
    if (PoolManager* pools = PoolManager::TryInstance()) {
        pools->AddBeforeReturnEvent(gameObject(), {this, "RagdollWakeUper.Drowning", [floating = Ref<RagdollDrowning>(floating)](GameObject*) {
                                                       if (floating) Destroy(floating.Get());
                                                   }});
    }
    floating->Init(hips, waterDepth);
}

void RagdollWakeUper::SetupRagdollMark(GameObject* objectForAttaching) {
    if (objectForAttaching && !objectForAttaching->GetComponent<RagdollMark>()) {
        objectForAttaching->AddComponent<RagdollMark>();
    }
}

// Places the body, shuts the ragdoll down, and then either revives the body or settles its death.
// The steps that read the bones or the status come before those that release them.
void RagdollWakeUper::DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly) {
    GameObject* body = mainObject.Get();
    if (!body) return;
    const Transform* hips = Bone(HumanBodyBones::Hips);
    const Transform* root = rootTransform.Get();
    // While physics moves the bones the root need not follow them, so a dead or instant hand-back
    // uses the hips as the place where the body really lies.
    const bool atHips = (mainObjectDead || instantly) && hips;
    body->transform()->SetPosition(atHips ? hips->position() : (root ? root->position() : transform()->position()));
    if (root) body->transform()->SetRotation(root->rotation());

    replaceTime = -1;
    // Init does not touch the kinematic flags. Bones left kinematic here would be frozen when the
    // copy is used again.
    SetBonesKinematic(false);
    if (anim) {
        anim->SetRuntimeAnimatorController(nullptr);
        anim->SetEnabled(false);
    }
    // Read before DeInit, so that shutting the status down cannot change the value handed back.
    const float health = status ? status->Health.Current : 0;
    if (status) status->DeInit();
    // The locals keep what is still needed while the members are cleared. A second DeInitRagdoll
    // call made from the die event or the pool then finds no mainObject and returns at once.
    HitEntity* entity = mainHitEntity.Get();
    Human* human = mainHuman.Get();
    const bool hero = IsPlayer();
    const bool npc = humanoidNPC.Get() != nullptr;
    mainObject = nullptr;
    mainHitEntity = nullptr;
    mainHuman = nullptr;
    humanoidNPC = nullptr;
    PoolManager* pools = PoolManager::TryInstance();

    if (!mainObjectDead) {
        if (entity) entity->Health.Current = health;
        if (human) {
            human->ClearCurrentRagdoll();
            if (hero) {
                // The view may have followed the ragdoll, so it is set back to the start mode and
                // aimed at the body that takes over.
                if (CameraManager* cameras = CameraManager::Instance()) {
                    if (cameras->GetCurrentCameraMode() != cameras->ActivateModeOnStart.Get()) cameras->ResetCameraMode();
                    cameras->SetCameraTarget(body->transform());
                    if (CameraMode* mode = cameras->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
                }
                if (auto* player = dynamic_cast<Player*>(human)) player->ResetRotation();
                human->SetEnabled(true);
                AnimationController* controller = human->animController;
                if (!controller) controller = human->GetComponent<AnimationController>();
                if (controller) controller->ResetCollisionNormal();
            }
            human->CheckReloadOnWakeUp();
        } else if (npc && pools && root) {
            pools->ReturnToPool(root->gameObject());
        }
        body->SetActive(true);
    } else {
        if (callOnDieEvent && entity) entity->OnDieEventCaller();
        // A human gets a deadline, an NPC a delay: at time 100 with 8 seconds the first receives
        // 108 and the second 8. With 0 nothing is scheduled.
        if (ragDollDestroyTime > 0) {
            if (human) {
                human->SetDestroyRagdollTime(Time::time() + ragDollDestroyTime);
            } else if (npc && pools && root) {
                pools->ReturnToPoolWithDelay(root->gameObject(), ragDollDestroyTime);
            }
        }
    }

    SetupRagdollMark(transform()->parent() ? transform()->parent()->gameObject() : nullptr);
    // Comes last because the lines above still use this object's transform and parent.
    if (pools) pools->ReturnToPool(gameObject());
}

// The strings stand apart from the member names, so renaming a member does not rename its
// registered field.
void RagdollWakeUper::Describe(TypeBuilder<RagdollWakeUper>& t) {
    t.Field("BlendTime", &RagdollWakeUper::BlendTime);
    t.Field("RayLayerMask", &RagdollWakeUper::RayLayerMask);
    t.Field("WakeUpAnimController", &RagdollWakeUper::WakeUpAnimController);
    t.Field("WakeUpFromChestAnimLength", &RagdollWakeUper::WakeUpFromChestAnimLength);
    t.Field("WakeUpFromBackAnimationLength", &RagdollWakeUper::WakeUpFromBackAnimationLength);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::RagdollWakeUper, engine::Behaviour)
