#include "combat/ragdoll_drowning.h"

#include "combat/ragdoll_wake_uper.h"
#include "core/pool_manager.h"
#include "hero/player_manager.h"

using namespace engine;
using Game::Character::CharacterController::PlayerManager;
using Game::GlobalComponent::PoolManager;

namespace Game::Enemy {

void RagdollDrowning::Init(Transform* newHips, float hight) {
    waterHight = hight;
    isInit = true;
    hips = newHips ? newHips->GetComponent<Rigidbody>() : nullptr;
    if (Rigidbody* body = hips.Get()) body->SetVelocity(Vector3::zero);
}

void RagdollDrowning::OnDisable() { isInit = false; }

void RagdollDrowning::FixedUpdate() {
    if (!isInit) return;
    // Without a hero there is nobody to lose sight of it.
    const PlayerManager* watcher = PlayerManager::Instance();
    if (watcher && watcher->Player && !watcher->OnPlayerSignline(transform()) && ReturnRagdoll()) return;
    Rigidbody* body = hips.Get();
    if (!body) return;
    const Vector3 at = body->position();
    body->AddForce(Vector3::up * (FloatingForсe * (waterHight - at.y)));
    Vector3 v = body->velocity();
    v.x = Mathf::Clamp(v.x, -ClampVelocity, ClampVelocity);
    v.z = Mathf::Clamp(v.z, -ClampVelocity, ClampVelocity);
    body->SetVelocity(v);
    Vector3 spin = body->angularVelocity();
    spin.y = 0;
    body->SetAngularVelocity(spin);
    body->MovePosition(Vector3::Lerp(at, {at.x, waterHight, at.z}, Time::deltaTime()));
}

bool RagdollDrowning::ReturnRagdoll() {
    PoolManager* pools = PoolManager::TryInstance();
    // The ragdoll is the pooled copy this component sits in; a body's own ragdoll is no pool's
    // and floats on.
    GameObject* ragdoll = nullptr;
    for (Transform* t = transform(); pools && t && !ragdoll; t = t->parent()) {
        if (pools->PrefabOf(t->gameObject())) ragdoll = t->gameObject();
    }
    if (!ragdoll) return false;
    isInit = false;
    // A body that could still get up drowned out of sight: it dies, and its place is free again.
    if (auto* wakeUper = ragdoll->GetComponentInChildren<RagdollWakeUper>()) {
        if (wakeUper->RootObject()) wakeUper->DeInitRagdoll(true, true, true);
    }
    pools->ReturnToPool(ragdoll);
    return true;
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::RagdollDrowning, engine::Behaviour)
