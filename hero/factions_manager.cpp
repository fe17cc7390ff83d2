/*
 * Holds how the player stands with each faction as a number, and how NPC factions stand with each
 * other as a list of pairs. Awake reads the stored player relations first and fills the gaps from
 * the defaults. A crime lowers the police value and that of the factions friendly with the police;
 * SlowUpdate changes them by the warming value once PolliceAttentionTime has passed without a
 * crime. Changes to the police value go through ChangePlayerRelations, which also refreshes the
 * two sliders.
 */
#include "hero/factions_manager.h"

#include "core/base_profile.h"
#include "core/pool_manager.h"
#include "hero/hit_entity.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace Game::Character::CharacterController {

namespace {

// What a stored faction number may name: the NPC factions. Stored data is the player's file;
// anything else (an unknown number, or a lost item read back as 0) is dropped.
bool IsStoredFaction(int number) {
    return number >= static_cast<int>(Faction::Civilian) && number <= static_cast<int>(Faction::Boss);
}

}  // namespace

Relations PlayerRelations::CurrentRelations() const {
    if (RelationValue <= HostileRelationsTreshold) return Relations::Hostile;
    if (RelationValue >= FriendlyRelationsTreshold) return Relations::Friendly;
    return Relations::Neutral;
}

// Stores the threshold itself; as CurrentRelations counts both thresholds as inside, it reads back
// the same relation.
void PlayerRelations::SetCurrentRelations(Relations value) {
    switch (value) {
    case Relations::Friendly: RelationValue = FriendlyRelationsTreshold; break;
    case Relations::Neutral: RelationValue = 0; break;
    case Relations::Hostile: RelationValue = HostileRelationsTreshold; break;
    }
}

// Police and civilian relations are neither saved nor loaded, so the player's standing with them
// starts from the defaults each time.
FactionsManager::FactionsManager() : ignoredFactionsToSave{Faction::Police, Faction::Civilian} {}

FactionsManager& FactionsManager::Instance() { return instance.Required(); }

void FactionsManager::Awake() {
    instance.Register(this);
    // Room for every pair of factions, so that a pair first asked about in play allocates nothing.
    const std::size_t factions = static_cast<std::size_t>(Faction::Boss) + 1;
    // Boss is 10, so there are 11 factions and 11 * 12 / 2 = 66 unordered pairs, a faction with
    // itself included.
    NpcRelationsList.reserve(factions * (factions + 1) / 2);
    for (Slider* slider : {CopRelationSubSlider.Get(), CopRelationSlider.Get()}) {
        if (!slider) continue;
        // One slider counts stars; the other shows the police value with its sign turned, so its
        // top is the hostile threshold turned likewise.
        slider->SetMaxValue(slider == CopRelationSlider.Get() ? MaxStars : -PlayerRelations::HostileRelationsTreshold);
        slider->SetValue(0);
    }
    slowUpdateProc.emplace([this] { SlowUpdate(); }, 1.0f);
    LoadPlayerRelations();
    for (const PlayerRelations& defaults : PlayerDefaultRelations) {
        // A stored relation wins over the default for the same faction, which is why loading comes
        // first.
        const bool listed = std::any_of(playerRelationsList.begin(), playerRelationsList.end(),
                                        [&](const PlayerRelations& e) { return e.NpcFaction == defaults.NpcFaction; });
        if (!listed) playerRelationsList.push_back(defaults);
    }
}

// Stored factions 3, 4, 0 with values -2, 5 give two pairs: Gang keeps -2, Police is skipped as
// ignored, and the 0 has no value and is not read. With nothing stored the list is left as it was.
void FactionsManager::LoadPlayerRelations() {
    const std::vector<int> factions = BaseProfile::ResolveArray<int>(PlayerRelationsFactionsArrayName);
    if (factions.empty()) return;
    const std::vector<float> values = BaseProfile::ResolveArray<float>(PlayerRelationsValuesArrayName);
    // The two arrays are written one after the other, so a save cut short leaves them unequal:
    // only the pairs both hold are read.
    const std::size_t pairs = std::min(factions.size(), values.size());
    playerRelationsList.clear();
    for (std::size_t i = 0; i < pairs; ++i) {
        if (!IsStoredFaction(factions[i])) continue;
        const auto faction = static_cast<Faction>(factions[i]);
        if (std::find(ignoredFactionsToSave.begin(), ignoredFactionsToSave.end(), faction) != ignoredFactionsToSave.end()) {
            continue;
        }
        playerRelationsList.push_back({faction, values[i]});
    }
}

// slowUpdateProc is made in Awake, which must have run before the first step.
void FactionsManager::FixedUpdate() { slowUpdateProc->ProceedOnFixedUpdate(); }

void FactionsManager::SlowUpdate() {
    // The police value alone decides for all: once it reaches 0 the friendly factions stop warming
    // too, wherever their own values stand.
    if (Time::time() > lastCrimeTime + PolliceAttentionTime && GetPlayerRelationsValue(Faction::Police) < 0) {
        ChangePlayerRelations(Faction::Police, PoliceRelationWarmingValue);
        ChangeFriendlyFactionsRelation(Faction::Police, PoliceRelationWarmingValue);
    }
}

Relations FactionsManager::GetRelations(Faction entityFaction, Faction targetFaction) {
    // The order matters: NoneFaction is Neutral even to itself, because this test comes before the
    // one for equal factions.
    if (entityFaction == Faction::NoneFaction || targetFaction == Faction::NoneFaction) return Relations::Neutral;
    if (entityFaction == targetFaction) return Relations::Friendly;
    if (entityFaction == Faction::Player) return GetPlayerRelations(targetFaction);
    if (targetFaction == Faction::Player) return GetPlayerRelations(entityFaction);
    return GetNpcRelations(entityFaction, targetFaction);
}

// A pair is matched in either order. An unknown pair is added as Neutral, so even a question can
// grow NpcRelationsList and invalidate references and iterators into it.
Relations FactionsManager::GetNpcRelations(Faction first, Faction second) {
    for (const NpcRelations& pair : NpcRelationsList) {
        if ((pair.FirstFaction == first && pair.SecondFaction == second) ||
            (pair.FirstFaction == second && pair.SecondFaction == first)) {
            return pair.TheirRelations;
        }
    }
    NpcRelationsList.push_back({first, second, Relations::Neutral});
    return Relations::Neutral;
}

// An unlisted faction is added at 0. The reference holds only until the list next grows, so use it
// at once, as the callers here do.
PlayerRelations& FactionsManager::FindPlayerRelations(Faction faction) {
    for (PlayerRelations& entry : playerRelationsList) {
        if (entry.NpcFaction == faction) return entry;
    }
    playerRelationsList.push_back({faction, 0});
    return playerRelationsList.back();
}

void FactionsManager::ChangePlayerRelations(Faction faction, float value) {
    FindPlayerRelations(faction).ChangeRelationValue(value);
    if (faction == Faction::Police) UpdateCopRelationSlider();
}

void FactionsManager::ChangePlayerRelations(Faction faction, Relations newRelations) {
    FindPlayerRelations(faction).SetCurrentRelations(newRelations);
    if (faction == Faction::Police) UpdateCopRelationSlider();
}

template <class Change>
void FactionsManager::ForEachFriendOf(Faction rootFaction, Change change) {
    // By index: a change may query a new pair, which grows the list.
    for (std::size_t i = 0; i < NpcRelationsList.size(); ++i) {
        // A copy, because growth of the list during the change would leave a reference dangling.
        const NpcRelations pair = NpcRelationsList[i];
        if (pair.TheirRelations != Relations::Friendly || pair.FirstFaction == pair.SecondFaction) continue;
        // With Police and Military friendly, a root of either one gives the other; a pair without
        // the root leaves NoneFaction and is skipped.
        Faction other = Faction::NoneFaction;
        if (pair.FirstFaction == rootFaction) other = pair.SecondFaction;
        else if (pair.SecondFaction == rootFaction) other = pair.FirstFaction;
        if (other != Faction::NoneFaction) change(other);
    }
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, float amount) {
    ForEachFriendOf(rootFaction, [&](Faction other) { ChangePlayerRelations(other, amount); });
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations) {
    ForEachFriendOf(rootFaction, [&](Faction other) { ChangePlayerRelations(other, newRelations); });
}

void FactionsManager::CommitedACrime() {
    // A hostile police is not lowered further, but the time is still taken, so each new crime puts
    // off the warming.
    if (GetPlayerRelations(Faction::Police) != Relations::Hostile) {
        ChangePlayerRelations(Faction::Police, -1.0f);
        ChangeFriendlyFactionsRelation(Faction::Police, -1.0f);
    }
    lastCrimeTime = Time::time();
}

// A victim is charged once until it goes back to its pool, and only if its faction is friendly
// with the police, the police themselves included.
void FactionsManager::PlayerAttackHuman(HitEntity* victim) {
    if (!victim) return;
    const Ref<HitEntity> charged(victim);
    if (std::find(victimsList.begin(), victimsList.end(), charged) != victimsList.end()) return;
    if (GetRelations(victim->Faction, Faction::Police) != Relations::Friendly) return;
    // Victims destroyed since leave empty places.
    std::erase_if(victimsList, [](const Ref<HitEntity>& e) { return !e; });
    victimsList.push_back(charged);
    CommitedACrime();
    // The victim is forgotten when the pooled object that carries it goes back.
    GlobalComponent::PoolManager* pools = GlobalComponent::PoolManager::TryInstance();
    if (!pools) return;
    const Ref<FactionsManager> self(this);
    // The pooled object may be the victim or one of its parents, so the walk goes up until the
    // pool manager accepts the event. The handler holds weak references, since the manager may be
    // destroyed before the victim returns.
    for (Transform* t = victim->transform(); t; t = t->parent()) {
        const bool registered = pools->AddBeforeReturnEvent(
            t->gameObject(), {victim, "FactionsManager.victimsList", [self, charged](GameObject*) {
                                  if (FactionsManager* manager = self.Get()) std::erase(manager->victimsList, charged);
                              }});
        if (registered) break;
    }
}

// Both arrays are filled in the same pass, so an index means the same faction in each, as loading
// expects.
void FactionsManager::SavePlayerRelations() const {
    std::vector<int> factions;
    std::vector<float> values;
    for (const PlayerRelations& entry : playerRelationsList) {
        if (std::find(ignoredFactionsToSave.begin(), ignoredFactionsToSave.end(), entry.NpcFaction) != ignoredFactionsToSave.end()) {
            continue;
        }
        factions.push_back(static_cast<int>(entry.NpcFaction));
        values.push_back(entry.RelationValue);
    }
    BaseProfile::StoreArray(factions, PlayerRelationsFactionsArrayName);
    BaseProfile::StoreArray(values, PlayerRelationsValuesArrayName);
}

// Clears the stored arrays only; the relations held by a live manager stay as they are.
void FactionsManager::ClearPlayerRelations() {
    BaseProfile::ClearArray(PlayerRelationsFactionsArrayName);
    BaseProfile::ClearArray(PlayerRelationsValuesArrayName);
}

// Only full weights count: a police value of -2.5 times OneStarWeight gives 2 stars, and a value
// of 0 or above gives none.
int FactionsManager::WantedStars(float policeValue) {
    return static_cast<int>(std::trunc(std::max(0.0f, -policeValue) / PlayerRelations::OneStarWeight));
}

void FactionsManager::UpdateCopRelationSlider() {
    const float police = GetPlayerRelationsValue(Faction::Police);
    // The bar, like the stars, shows the wanted level only: a good relation fills neither.
    if (Slider* bar = CopRelationSubSlider.Get()) bar->SetValue(std::max(0.0f, -police));
    if (Slider* stars = CopRelationSlider.Get()) stars->SetValue(static_cast<float>(WantedStars(police)));
}

void PlayerRelations::Describe(engine::TypeBuilder<PlayerRelations>& t) {
    t.Field("NpcFaction", &PlayerRelations::NpcFaction);
    t.Field("RelationValue", &PlayerRelations::RelationValue);
}

void NpcRelations::Describe(engine::TypeBuilder<NpcRelations>& t) {
    t.Field("FirstFaction", &NpcRelations::FirstFaction);
    t.Field("SecondFaction", &NpcRelations::SecondFaction);
    t.Field("TheirRelations", &NpcRelations::TheirRelations);
}

// playerRelationsList is left out, as Awake builds it from the save and the defaults.
void FactionsManager::Describe(engine::TypeBuilder<FactionsManager>& t) {
    t.Field("PlayerDefaultRelations", &FactionsManager::PlayerDefaultRelations);
    t.Field("NpcRelationsList", &FactionsManager::NpcRelationsList);
    t.Field("CopRelationSlider", &FactionsManager::CopRelationSlider);
    t.Field("CopRelationSubSlider", &FactionsManager::CopRelationSubSlider);
}

namespace {
// Built during static initialization, before a manager exists; the reset step needs no object
// because ClearPlayerRelations is static.
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearPlayerRelations,
                                                    &FactionsManager::ClearPlayerRelations);
}  // namespace

}  // namespace Game::Character::CharacterController

ENGINE_TYPE(Game::Character::CharacterController::PlayerRelations, void)
ENGINE_TYPE(Game::Character::CharacterController::NpcRelations, void)
ENGINE_TYPE(Game::Character::CharacterController::FactionsManager, engine::Behaviour)
