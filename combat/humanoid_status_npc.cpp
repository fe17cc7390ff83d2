#include "combat/humanoid_status_npc.h"

#include "combat/ragdoll_mark.h"
#include "hero/character_water_sensor.h"
#include "core/pool_manager.h"
#include "platform/physics.h"

#include <stdexcept>

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace Game::Enemy {

namespace {
Transform* RagdollHips(GameObject& ragdoll) {
    Transform* rig = ragdoll.transform()->Find("metarig");
    if (!rig) return nullptr;
    Transform* hips = rig->Find("hips");
    return hips ? hips : rig->Find("mixamorig:Hips");
}
}  // namespace

void HumanoidStatusNPC::Awake() { BaseStatusNPC::Awake(); }
void HumanoidStatusNPC::Init() { BaseStatusNPC::Init(); }
void HumanoidStatusNPC::DeInit() {}
void HumanoidStatusNPC::OnHit(Character::CharacterController::DamageType damageType, HitEntity* owner, float damage,
                              Vector3 hitPos, Vector3 hitVector, float defenceReduction) {
    BaseStatusNPC::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}
void HumanoidStatusNPC::OnDie() { BaseStatusNPC::OnDie(); }
void HumanoidStatusNPC::Drowning(float, float) {}
void HumanoidStatusNPC::OnCollisionSpecific(const Collision*) {}
void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp) {
    GameObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll);
}
void HumanoidStatusNPC::ReplaceOnRagdoll(float health, GameObject*& initedRagdoll) { ReplaceOnRagdoll(health > 0, initedRagdoll); }
void HumanoidStatusNPC::CopyTransformRecurse(Transform*, GameObject*) {}

Transform* HumanoidStatusNPC::GetRagdollHips() const { return currentRagdoll ? RagdollHips(*currentRagdoll.Get()) : nullptr; }

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, Vector3 forceVector) {
    GameObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll);
    Transform* hips = ragdoll ? RagdollHips(*ragdoll) : nullptr;
    if (Rigidbody* body = hips ? hips->GetComponent<Rigidbody>() : nullptr) body->AddForce(forceVector, ForceMode::Impulse);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, GameObject*& ragdoll) {
    ragdoll = nullptr;
    if (!Ragdoll || currentRagdoll) return;
    PoolManager& pools = PoolManager::Instance();
    GameObject* copy = pools.GetFromPool(Ragdoll.Get());
    if (!copy) throw std::runtime_error("Current ragdoll for object " + gameObject()->name() + " not inited!");
    currentRagdoll = copy;
    pools.AddBeforeReturnEvent(copy, {this, "HumanoidStatusNPC.currentRagdoll", [self = Ref<HumanoidStatusNPC>(this)](GameObject*) {
                                          if (self) self->currentRagdoll = nullptr;
                                      }});
    copy->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    copy->transform()->SetParent(nullptr);
    ragdoll = copy;
    gameObject()->SetActive(false);
    if (canWakeUp) return;
    Transform* hips = RagdollHips(*copy);
    if (hips && !hips->GetComponent<RagdollMark>()) hips->gameObject()->AddComponent<RagdollMark>();
}

void HumanoidStatusNPC::Describe(TypeBuilder<HumanoidStatusNPC>& t) {
    t.Field("WaterSensor", &HumanoidStatusNPC::WaterSensor);
    t.Field("Ragdollable", &HumanoidStatusNPC::Ragdollable);
    t.Field("Ragdoll", &HumanoidStatusNPC::Ragdoll);
    t.Field("RagdollDestroyTime", &HumanoidStatusNPC::RagdollDestroyTime);
    t.Field("RagdollWakeUper", &HumanoidStatusNPC::RagdollWakeUper);
    t.Field("IsTransformer", &HumanoidStatusNPC::IsTransformer);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::HumanoidStatusNPC, Game::Enemy::BaseStatusNPC)
