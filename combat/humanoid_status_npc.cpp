/*
 * Gives a humanoid NPC its human reactions to hits, water, collisions and death, above all the
 * swap of its body for a pooled ragdoll. The ReplaceOnRagdoll forms all end in SwapInRagdoll,
 * which poses the copy like the NPC, switches the NPC off and then starts drowning, waking or the
 * timed removal of the copy. currentRagdoll marks that a copy stands in for the NPC and blocks a
 * second swap; a pool event clears it when that copy goes back.
 */
#include "combat/humanoid_status_npc.h"

#include "combat/ragdoll_drowning.h"
#include "combat/ragdoll_wake_uper.h"
#include "core/extension_methods.h"
#include "core/pool_manager.h"
#include "hero/character_water_sensor.h"
#include "hero/factions_manager.h"
#include "platform/physics.h"

#include <algorithm>

using namespace engine;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::FactionsManager;
using Game::GlobalComponent::PoolManager;

namespace Game::Enemy {

namespace {
// Room for the rigid bodies of a humanoid ragdoll.
constexpr std::size_t kRagdollBodyRoom = 32;

// Searches below the copy's "metarig" child; callers must be ready for null.
Transform* RagdollHips(GameObject& ragdoll) { return ExtensionMethods::FindHips(ragdoll.transform()->Find("metarig")); }
}  // namespace

// partsToPush is cleared and refilled on each swap, so this room is kept and adding up to 32
// bodies never reallocates.
HumanoidStatusNPC::HumanoidStatusNPC() { partsToPush.reserve(kRagdollBodyRoom); }

void HumanoidStatusNPC::Awake() {
    BaseStatusNPC::Awake();
    // Looked up only while still unset. If the number stays negative, CopyTransformRecurse leaves
    // the layers alone.
    if (SmallDynamicLayerNumber == -1) SmallDynamicLayerNumber = LayerMask::NameToLayer("SmallDynamic");
}

void HumanoidStatusNPC::Init() {
    BaseStatusNPC::Init();
    if (WaterSensor) WaterSensor->Init(this);
}

// Drops the links to the last ragdoll, since SwapInRagdoll refuses to run while one is set. If the
// old copy returns to the pool later, its event no longer matches and changes nothing.
void HumanoidStatusNPC::DeInit() {
    currentRagdoll = nullptr;
    currentWakeUper = nullptr;
    IsInWater = false;
}

void HumanoidStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos, Vector3 hitVector,
                              float defenceReduction) {
    if (owner && owner->Faction == Faction::Player) FactionsManager::Instance().PlayerAttackHuman(this);
    BaseStatusNPC::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void HumanoidStatusNPC::Drowning(float waterHight, float drowningDamageCounter) {
    IsInWater = true;
    // Before the hit: a drowning that kills lays the ragdoll on this surface, not the last one.
    LastWaterHeight = waterHight;
    // There is no owner, so a drowning is never reported as the player's attack.
    OnHit(DamageType::Water, nullptr, drowningDamageCounter * DeductedHpForDrowning, Vector3::zero, Vector3::zero, 0);
}

void HumanoidStatusNPC::OnCollisionSpecific(const Collision*) {
    // A living NPC may get up again after the knock, a dead one may not.
    if (Ragdollable) ReplaceOnRagdoll(!Dead);
}

void HumanoidStatusNPC::OnDie() {
    // A repeated call must not count the crime again or lay out another ragdoll.
    if (Dead) return;
    if (const HitEntity* attacker = LastHitOwner.Get(); attacker && attacker->Faction == Faction::Player) {
        FactionsManager::Instance().CommitedACrime();
    }
    // An NPC that dies while already lying keeps its copy, and only the wake-up is ended.
    if (currentRagdoll) {
        if (Enemy::RagdollWakeUper* wakeUper = currentWakeUper.Get()) wakeUper->DeInitRagdoll(true, false, false);
    } else {
        ReplaceOnRagdoll(false);
    }
    // Comes after the swap, which needs the NPC's object still active.
    BaseStatusNPC::OnDie();
}

Transform* HumanoidStatusNPC::GetRagdollHips() const { return currentRagdoll ? RagdollHips(*currentRagdoll.Get()) : nullptr; }

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp) {
    GameObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll);
}

// Only the hips get the impulse. A refused swap leaves ragdoll null, and no force is applied.
void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, Vector3 forceVector) {
    GameObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll);
    Transform* hips = ragdoll ? RagdollHips(*ragdoll) : nullptr;
    if (Rigidbody* body = hips ? hips->GetComponent<Rigidbody>() : nullptr) body->AddForce(forceVector, ForceMode::Impulse);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, GameObject*& initedRagdoll) {
    SwapInRagdoll(canWakeUp, Health.Current, initedRagdoll);
}

// Here the given health decides: above zero the ragdoll may wake, at zero or below it is laid out
// as dead.
void HumanoidStatusNPC::ReplaceOnRagdoll(float health, GameObject*& initedRagdoll) {
    SwapInRagdoll(health > 0, health, initedRagdoll);
}

// Leaves ragdoll null when no swap happened, which callers use as the test for success. The order
// matters: the pose and scale are read from the NPC before it is switched off, and the parts are
// pushed only once the copy is on.
void HumanoidStatusNPC::SwapInRagdoll(bool alive, float currentHp, GameObject*& ragdoll) {
    ragdoll = nullptr;
    // The NPC's object is off while a ragdoll stands in for it, and in the pool once it died.
    if (!Ragdoll || currentRagdoll || !gameObject()->activeInHierarchy()) return;
    // No death-specific templates exist yet: every NPC falls as its own ragdoll.
    PoolManager& pools = PoolManager::Instance();
    GameObject* copy = nullptr;
    try {
        copy = pools.GetFromPool(Ragdoll.Get());
    } catch (const std::exception&) {
        copy = nullptr;
    }
    if (!copy) {
        // The NPC stays as it was.
        Debug::LogError("Current ragdoll for object " + gameObject()->name() + " not inited!", this);
        return;
    }
    // Set before anything else is done with the copy; the event below compares against it.
    currentRagdoll = copy;
    // Keys short enough to be kept in place: a knock-down allocates nothing once its copy was used.
    pools.AddBeforeReturnEvent(copy, {this, "npc.ragdoll", [self = Ref<HumanoidStatusNPC>(this)](GameObject* returning) {
                                          // This NPC may lie as another copy by now.
                                          if (!self || self->currentRagdoll.Get() != returning) return;
                                          self->currentRagdoll = nullptr;
                                          self->currentWakeUper = nullptr;
                                      }});
    Transform* body = transform();
    copy->transform()->SetPositionAndRotation(body->position(), body->rotation());

    // The push grows with the damage only up to the threshold. With a threshold of 50 and a
    // reduction of 10, a hit of 80 counts as 50 and gives 5 times the hit vector.
    ragdollStartVelocity = LastHitVector * (std::min(LastDamage, VelocityTreshold) / VelocityReduction);
    LastDamage = std::min(LastDamage, VelocityTreshold);

    // Off while it is posed, so physics does not move limbs that are only partly placed.
    copy->SetActive(false);
    partsToPush.clear();
    const GameObject* model = BaseNPC ? BaseNPC->RootModel.Get() : nullptr;
    CopyTransformRecurse(model ? model->transform() : body, copy);
    copy->SetActive(true);
    // A body switched off keeps no velocity, so the parts are pushed once they are live again.
    for (const Ref<Rigidbody>& part : partsToPush) {
        if (part) part->SetVelocity(ragdollStartVelocity);
    }
    // Without a parent, the copy cannot be switched off or moved along with one.
    copy->transform()->SetParent(nullptr);
    ragdoll = copy;
    gameObject()->SetActive(false);

    Transform* hips = RagdollHips(*copy);
    if (IsInWater && hips) StartDrowning(*copy, hips);
    if (!alive) {
        RagdollWakeUper::SetupRagdollMark(hips ? hips->gameObject() : nullptr);
        // With a time of zero or less no return is booked here, and the body stays.
        if (RagdollDestroyTime > 0) pools.ReturnToPoolWithDelay(copy, RagdollDestroyTime);
        return;
    }
    if (RagdollWakeUper) StartWakeUper(*copy, hips, currentHp);
}

void HumanoidStatusNPC::StartDrowning(GameObject& ragdoll, Transform* hips) {
    // A pooled ragdoll keeps the component it first drowned with, switched off between uses.
    auto* drowning = ragdoll.GetComponent<RagdollDrowning>();
    if (drowning) {
        drowning->SetEnabled(true);
    } else {
        drowning = ragdoll.AddComponent<RagdollDrowning>();
    }
    // Runs for a reused component too, because the hips and the water height belong to this fall.
    drowning->Init(hips, LastWaterHeight);
    // Switched off on return, so that the next NPC to use this copy on dry land does not drown.
    PoolManager::Instance().AddBeforeReturnEvent(&ragdoll, {drowning, "npc.drowning",
                                                            [drowning = Ref<RagdollDrowning>(drowning)](GameObject*) {
                                                                if (drowning) drowning->SetEnabled(false);
                                                            }});
}

void HumanoidStatusNPC::StartWakeUper(GameObject& ragdoll, Transform* hips, float currentHp) {
    // The search includes inactive children, so a wake-uper left on the copy by an earlier use is
    // taken again instead of adding a second one.
    Enemy::RagdollWakeUper* wakeUper = ragdoll.GetComponentInChildren<Enemy::RagdollWakeUper>(true);
    if (!wakeUper) {
        GameObject* copy = PoolManager::Instance().GetFromPool(RagdollWakeUper.Get());
        Transform* place = copy->transform();
        // Hung on the hips, it moves with the body; the root serves when no hips are found.
        place->SetParent(hips ? hips : ragdoll.transform());
        place->SetLocalPosition(Vector3::zero);
        place->SetLocalRotation(Quaternion::identity);
        wakeUper = copy->GetComponent<Enemy::RagdollWakeUper>();
    }
    // May be null if the template lacks the component; OnDie checks for that.
    currentWakeUper = wakeUper;
    if (wakeUper) wakeUper->Init(gameObject(), Health.Max, currentHp, Defence, Faction);
}

// Walks the ragdoll's tree, not the model's, and pairs children by name. A ragdoll child with no
// namesake at the same level keeps its own pose, and so does everything below it. Parents are
// placed before their children, because moving a parent later would carry the children away from
// their copied places.
void HumanoidStatusNPC::CopyTransformRecurse(Transform* mainModelTransform, GameObject* ragdoll) {
    Transform* target = ragdoll->transform();
    target->SetPositionAndRotation(mainModelTransform->position(), mainModelTransform->rotation());
    target->SetLocalScale(mainModelTransform->localScale());
    if (SmallDynamicLayerNumber >= 0) ragdoll->SetLayer(SmallDynamicLayerNumber);
    // Collected on the way for the push that follows once the copy is active.
    if (Rigidbody* body = ragdoll->GetComponent<Rigidbody>()) partsToPush.emplace_back(body);
    for (int i = 0; i < target->childCount(); ++i) {
        Transform* child = target->GetChild(i);
        Transform* source = mainModelTransform->Find(child->gameObject()->name());
        // Find takes a path, so a name containing a slash could lead deeper; only a direct child
        // is accepted.
        if (source && source->parent() == mainModelTransform) CopyTransformRecurse(source, child->gameObject());
    }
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
