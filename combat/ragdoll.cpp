/*
 * Lets a ragdoll stand in for a knocked-down body until the body gets up or dies. Init copies
 * health, defence and faction into the status, registers it and starts the polling routine. That
 * routine, or the status's OnDie, leads to DeInitRagdoll, which either wakes the body or passes
 * the death on to it. CurrentState guards this end, so it takes effect once per Init. The drowning
 * component works apart from this and only pulls the hips down.
 */
#include "combat/ragdoll_drowning.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"

#include "camera/camera_manager.h"
#include "core/pool_manager.h"
#include "hero/entity_manager.h"
#include "hero/human.h"
#include "hero/ragdoll_helper.h"
#include "platform/physics.h"

#include <cstddef>

using namespace engine;
using Game::Character::CharacterController::HitEntity;
using Game::Character::CharacterController::Human;
using Game::Character::CharacterController::RagdollHelper;
using Game::Character::Extras::EntityManager;

namespace Game::Enemy {

namespace {
// Room for the bones of a humanoid ragdoll.
constexpr std::size_t kBoneRoom = 16;
}  // namespace

RagdollWakeUper::RagdollWakeUper() {
    bones.reserve(kBoneRoom);
    foundBones.reserve(kBoneRoom);
    // Made and dropped unstarted: the frame's block waits for the first start.
    [[maybe_unused]] Routine unstarted = CheckWakeUpAbility();
}

// The root must not be null, since its HitEntity is read below. Calling this again for a reused
// ragdoll is fine: the status is found again and the bones and the routine are replaced.
void RagdollWakeUper::Init(GameObject* root, float maxHp, float currentHp,
                           const Character::CharacterController::Defence& newDefence,
                           Character::CharacterController::Faction newFaction) {
    rootObject = root;
    canWakeUp = true;
    // Set before the routine starts, because its loop runs only in this state.
    CurrentState = RagdollState::Ragdolled;
    if (!status) status = GetComponent<RagdollStatus>();
    if (!status) status = gameObject()->AddComponent<RagdollStatus>();
    status->wakeUper = this;
    status->Initialization(false);
    status->Health.Setup(currentHp, maxHp);
    status->Defence.Set(newDefence);
    status->Faction = newFaction;
    EntityManager::Instance().RegisterLivingRagdoll(status.Get());

    const bool isHero = EntityManager::Instance().Player() == root->GetComponent<HitEntity>();
    // The hero may get up while moving a little faster: at 0.2 a bone passes the hero's limit of
    // 0.3 but not the 0.1 of the others.
    canNotWakeUpSpeed = isHero ? RagdollStatus::CanNotWakeUpSpeedPlayer : RagdollStatus::CanNotWakeUpSpeedNpc;
    bones.clear();
    const auto* helper = GetComponentInParent<RagdollHelper>();
    foundBones.clear();
    GameObject* skeleton = helper ? helper->gameObject() : gameObject();
    // An inactive skeleton leaves the list empty, and BonesAreStill then answers true.
    if (skeleton->activeInHierarchy()) skeleton->GetComponentsInChildren(foundBones);
    for (Rigidbody* bone : foundBones) bones.emplace_back(bone);
    // Without this, a second Init would leave two checks polling the same ragdoll.
    StopAllCoroutines();
    StartCoroutine(CheckWakeUpAbility());
}

// Looks first after one second, then once a second. Bones that settle 2.4 s after the start are
// therefore noticed at about 3 s. A ragdoll ended in the meantime changes CurrentState, and the
// loop runs out.
Routine RagdollWakeUper::CheckWakeUpAbility() {
    co_await WaitForSeconds(RagdollStatus::BeginCheckWakeUpAbilityTime);
    while (CurrentState == RagdollState::Ragdolled) {
        if (canWakeUp && BonesAreStill()) {
            DeInitRagdoll(false, true, false);
            co_return;
        }
        co_await WaitForSeconds(RagdollStatus::CheckWakeUpAbilityPeriod);
    }
}

bool RagdollWakeUper::BonesAreStill() const {
    for (const Ref<Rigidbody>& bone : bones) {
        // A bone exactly at the limit counts as still, and a destroyed one is skipped.
        if (bone && bone->velocity().magnitude() > canNotWakeUpSpeed) return false;
    }
    return true;
}

void RagdollWakeUper::DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly) {
    if (CurrentState == RagdollState::Animated) return;
    // Changed before anything else is called, so that a call coming back through a death handler
    // stops at the check above.
    CurrentState = RagdollState::Animated;
    EntityManager::Instance().UnregisterRagdoll(status.Get());
    // Fetched before rootObject is cleared; the rest of the method works on this pointer.
    GameObject* body = rootObject.Get();
    HitEntity* entity = body ? body->GetComponent<HitEntity>() : nullptr;
    rootObject = nullptr;
    if (!body || !entity) return;

    if (mainObjectDead) {
        if (callOnDieEvent) {
            // The last hitter is handed over before OnDie, so that the body's death handling can
            // already read it.
            entity->LastHitOwner = status->LastHitOwner;
            entity->Health.Setup(0, 0);
            entity->OnDie();
        }
        return;
    }

    // Back on its feet where the ragdoll lies, with the health the ragdoll kept.
    const Vector3 at = transform()->position();
    entity->Health.Setup(status->Health.Current, 0);
    // Moved while still inactive, so the body does not appear for a moment where it was knocked
    // down.
    body->transform()->SetPosition(at);
    body->SetActive(true);
    const bool isHero = EntityManager::Instance().Player() == entity;
    // Other kinds of entity are left alone here; the cast gives null for them.
    if (auto* human = dynamic_cast<Human*>(entity)) human->ClearCurrentRagdoll();
    if (isHero) {
        if (CameraManager* cameras = CameraManager::Instance()) {
            if (cameras->GetCurrentCameraMode() != cameras->ActivateModeOnStart.Get()) cameras->ResetCameraMode();
            cameras->SetCameraTarget(body->transform());
            if (CameraMode* mode = cameras->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
        }
    }
}

void RagdollWakeUper::Describe(TypeBuilder<RagdollWakeUper>& t) {}

// The body's own death runs inside DeInitRagdoll, which gets the flags for a dead body whose OnDie
// is still to be called.
void RagdollStatus::OnDie() {
    if (Dead) return;
    HitEntity::OnDie();
    if (wakeUper) wakeUper->DeInitRagdoll(true, true, false);
}

void RagdollStatus::Describe(TypeBuilder<RagdollStatus>& t) {}

void RagdollDrowning::Init(Transform* newHips, float hight) {
    hips = newHips;
    surface = hight;
}

void RagdollDrowning::FixedUpdate() {
    if (!hips) return;
    Rigidbody* body = hips->GetComponent<Rigidbody>();
    // The pull ends SinkDepth below the surface: with a surface at 10 and a depth of 2, it would
    // stop at y = 8.
    if (!body || hips->position().y <= surface - SinkDepth) return;
    // Sink at a steady pace instead of floating on the surface.
    Vector3 v = body->velocity();
    // Only slower sinking is changed: -0.2 becomes -1, while -3 stays, and the sideways motion is
    // kept.
    if (v.y > -1.0f) body->SetVelocity({v.x, -1.0f, v.z});
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::RagdollWakeUper, engine::Behaviour)
ENGINE_TYPE(Game::Enemy::RagdollStatus, Game::Character::CharacterController::HitEntity)
ENGINE_TYPE(Game::Enemy::RagdollDrowning, engine::Behaviour)
