/*
 * Counts what happens to the city's people by comparing each frame with the state kept from the
 * frame before. Nothing is sampled until Attach has found both a pool manager and a player.
 * SamplePeople then notes the ragdolls of downed NPCs, and SampleRagdolls, later in the same
 * frame, drops those that are switched off or gone. Kills by the hero do not come from sampling
 * but from an event that Attach subscribes to.
 */
#include "app/npc_recorder.h"

#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/humanoid_status_npc.h"
#include "combat/pick_up_manager.h"
#include "combat/ragdoll_status.h"
#include "combat/smart_humanoid_controller.h"
#include "core/pool_manager.h"
#include "hero/entity_manager.h"
#include "hero/factions_manager.h"
#include "platform/json.h"

#include <algorithm>
#include <cmath>
#include <span>

using namespace engine;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::HitEntity;
using Game::Character::Extras::EntityManager;
using Game::Enemy::ActionState;
using Game::Enemy::BaseNPC;
using Game::Enemy::HumanoidStatusNPC;
using Game::Enemy::SmartHumanoidController;
using Game::GlobalComponent::PoolManager;

namespace app {

namespace {

// Whole stars of the police's attention: one per two points below zero.
int WantedStars() {
    // Relations of -5 give 5 * 0.5 = 2.5, cut to 2 stars; zero or friendly relations give 0.
    if (!FactionsManager::HasInstance()) return 0;
    const float value = FactionsManager::Instance().FindPlayerRelations(Faction::Police).RelationValue;
    return static_cast<int>(std::trunc(std::max(0.0f, -value) * 0.5f));
}

// The kill event passes any HitEntity, so other victims are sorted out here. A null victim fails
// both casts and is not counted.
bool IsPerson(HitEntity* entity) {
    return dynamic_cast<Game::Enemy::BaseStatusNPC*>(entity) || dynamic_cast<Game::Enemy::RagdollStatus*>(entity);
}

}  // namespace

// The callback holds this recorder's address, so it has to be removed before the recorder goes.
NpcRecorder::~NpcRecorder() {
    if (subscribed) EntityManager::Instance().PlayerKillEvent.Unsubscribe(killToken);
}

void NpcRecorder::Attach() {
    HitEntity* player = EntityManager::Instance().Player();
    if (!PoolManager::TryInstance() || !player) return;
    seen = true;
    // A new hero's health becomes the baseline at once, so the gap between two heroes' health is
    // not booked as damage.
    if (player != hero.Get()) {
        hero = player;
        heroHealth = player->Health.Current;
    }
    // A second subscription would count each kill twice and overwrite the only token kept for
    // removal.
    if (!subscribed) {
        subscribed = true;
        killToken = EntityManager::Instance().PlayerKillEvent.Subscribe([this](HitEntity* victim) {
            if (IsPerson(victim)) ++killedByHero;
        });
    }
}

void NpcRecorder::Sample() {
    if (!seen) return;
    SamplePeople();
    SampleRagdolls();
    SamplePickups();
    SampleHero();
    highestWantedLevel = std::max(highestWantedLevel, WantedStars());
}

// The whole list is searched for the NPC before an empty slot is used; taking the first hole at
// once could give one NPC two entries.
NpcRecorder::Person& NpcRecorder::Find(BaseNPC* npc) {
    for (std::size_t i = 0; i < peopleCount; ++i) {
        if (people[i].npc.Get() == npc) return people[i];
    }
    // A slot whose NPC went back to its pool is taken again before the list grows.
    for (std::size_t i = 0; i < peopleCount; ++i) {
        // A fresh entry starts neither down nor fighting, so an NPC first met in either state is
        // counted in that same frame.
        if (!people[i].npc) return people[i] = Person{npc};
    }
    // With the list full the last entry is shared, which keeps the index inside the array.
    if (peopleCount == people.size()) return people.back();
    return people[peopleCount++] = Person{npc};
}

void NpcRecorder::SamplePeople() {
    PoolManager* pools = PoolManager::TryInstance();
    if (!pools) return;
    const int count = pools->GetItemInUse<BaseNPC>(std::span(inUse));
    aliveNow = 0;
    for (std::size_t i = 0; i < peopleCount; ++i) people[i].seenThisFrame = false;
    for (BaseNPC* npc : std::span(inUse).first(static_cast<std::size_t>(count))) {
        auto* status = npc->StatusNpc ? npc->StatusNpc->gameObject()->GetComponent<HumanoidStatusNPC>() : nullptr;
        // A dead NPC is left unmarked, so the loop at the end clears its entry and its lying down
        // never counts as a get-up.
        if (!status || status->IsDead()) continue;
        ++aliveNow;
        Person& person = Find(npc);
        person.seenThisFrame = true;
        // Knocked down, the NPC's own object waits switched off while its ragdoll lies.
        const bool down = status->CurrentRagdoll() != nullptr;
        if (down && !person.down) ++knockedDown;
        if (!down && person.down) ++gotUp;
        person.down = down;
        if (GameObject* ragdoll = status->CurrentRagdoll()) FollowRagdoll(ragdoll);
        const auto* smart = dynamic_cast<const SmartHumanoidController*>(npc->CurrentController());
        const ActionState action = smart ? smart->CurrentActionState() : ActionState::None;
        // Going from Enemy to RunOut or back stays one alarm; only leaving both lets the same NPC
        // count again.
        const bool fighting = action == ActionState::Enemy || action == ActionState::RunOut;
        if (fighting && !person.fighting) ++alarmed;
        person.fighting = fighting;
    }
    // The dead and the returned are forgotten.
    for (std::size_t i = 0; i < peopleCount; ++i) {
        // Clearing leaves a hole and does not shrink peopleCount; Find fills the hole later.
        if (!people[i].seenThisFrame) people[i] = Person{};
    }
    alivePeak = std::max(alivePeak, aliveNow);
}

// Called each frame its NPC lies, so a known ragdoll is passed over. When the list is full a new
// one is not followed, and its return is not counted.
void NpcRecorder::FollowRagdoll(GameObject* ragdoll) {
    for (std::size_t i = 0; i < ragdollCount; ++i) {
        if (ragdolls[i].ragdoll.Get() == ragdoll) return;
    }
    if (ragdollCount < ragdolls.size()) ragdolls[ragdollCount++].ragdoll = ragdoll;
}

void NpcRecorder::SampleRagdolls() {
    // A ragdoll back in its pool is switched off; one the pool no longer holds is gone as well.
    for (std::size_t i = 0; i < ragdollCount;) {
        const GameObject* ragdoll = ragdolls[i].ragdoll.Get();
        if (ragdoll && ragdoll->activeSelf()) {
            ++i;
            continue;
        }
        ++ragdollsReturned;
        // The last entry fills the gap and i stays put, so the moved entry is checked next: with
        // three entries and the first gone, the third moves to index 0 and the count becomes 2.
        ragdolls[i] = ragdolls[--ragdollCount];
        ragdolls[ragdollCount] = Lying{};
    }
}

void NpcRecorder::SamplePickups() {
    // The manager counts what it placed and what the hero took since the scene began.
    if (const auto* manager = Game::PickUps::PickUpManager::TryInstance()) {
        // Set rather than added, since the manager's figures are already totals.
        pickupsDropped = manager->DroppedTotal();
        pickupsTaken = manager->TakenTotal();
    }
}

void NpcRecorder::SampleHero() {
    HitEntity* body = hero.Get();
    if (!body) return;
    const float health = body->Health.Current;
    // Only drops add up, while healing just moves the baseline: 100, 70, 90, 80 gives 30 + 10 =
    // 40.
    if (health < heroHealth) heroDamageTaken += heroHealth - health;
    heroHealth = health;
}

Json NpcRecorder::ToJson() const {
    return Json{{"aliveNow", aliveNow},           {"alivePeak", alivePeak},
                {"alarmed", alarmed},             {"killedByHero", killedByHero},
                {"knockedDown", knockedDown},     {"gotUp", gotUp},
                {"ragdollsReturned", ragdollsReturned}, {"pickupsDropped", pickupsDropped},
                {"pickupsTaken", pickupsTaken},   {"highestWantedLevel", highestWantedLevel},
                {"heroDamageTaken", heroDamageTaken}};
}

}  // namespace app
