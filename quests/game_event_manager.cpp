/*
 * Runs the quests of a level and passes game events on to them. A quest is offered through
 * PlaceQuestOnMap, becomes active in StartQwest, and leaves through QwestResolved, QwestFailed or
 * QwestCancel. Game code reports events through Raise, and the nested GameEvent hands them to the
 * current tasks of active quests, to achievements, or to both. Tasks may answer an event by
 * changing the quest lists, so each pass walks a copy. MarkedQwest and CurrentTimeQwest are shared
 * state: the first steers the arrow and the mark, the second silences the other quests while it is
 * set.
 */
#include "quests/game_event_manager.h"

#include "core/background_music.h"
#include "core/point_sound_manager.h"
#include "core/pool_manager.h"
#include "quests/base_task.h"
#include "quests/qwest.h"
#include "quests/qwest_profile.h"
#include "quests/qwest_start.h"
#include "ui/ad_manager.h"
#include "ui/in_game_log_manager.h"
#include "ui/ui_mark_manager.h"

#include <algorithm>

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(GameEventManager, Behaviour)

namespace {

// Without a hub an event has nobody to reach.
class DroppedEvent final : public IEvent {
public:
    void PlayerDeadEvent(SuicideAchievment::DethType) override { Dropped(); }
    void NpcKilledEvent(Vector3, Faction, HitEntity*, HitEntity*) override { Dropped(); }
    void PickedQwestItemEvent(Vector3, QwestPickupType, BaseTask*) override { Dropped(); }
    void PointReachedEvent(Vector3, BaseTask*) override { Dropped(); }
    void PointReachedByVehicleEvent(Vector3, BaseTask*, DrivableVehicle*) override { Dropped(); }
    void GetIntoVehicleEvent(DrivableVehicle*) override { Dropped(); }
    void GetOutVehicleEvent(DrivableVehicle*) override { Dropped(); }
    void PickUpCollectionEvent(std::string_view) override { Dropped(); }
    void GetLevelEvent(int) override { Dropped(); }
    void GetShopEvent() override { Dropped(); }
    void VehicleDrawingEvent(DrivableVehicle*) override { Dropped(); }
    void BuyItemEvent(Items::GameItem*) override { Dropped(); }

private:
    // Logs the first dropped event only; the flag is not reset, so later ones stay quiet for the
    // rest of the run.
    void Dropped() {
        if (logged) return;
        logged = true;
        Debug::Log("GameEventManager is not initialized: game events are dropped");
    }
    bool logged = false;
};

// Lives as long as the program, since Raise hands out a reference to it.
DroppedEvent droppedEvent;

void ShowAd(std::string_view placement) {
    if (AdManager* ads = AdManager::instance()) ads->ShowAdUnit(placement, false);
}

// The copy of `list` at this nesting level (a receiver may raise another event while it is
// walked); the levels' buffers are kept, so a raise allocates nothing once they have grown.
template <class T>
class PassCopy {
public:
    // Takes the current depth as its own level: the outer pass gets 0, one raised from inside it
    // gets 1, so the inner copy does not overwrite the list still being walked.
    PassCopy(std::vector<std::vector<T>>& levels, std::size_t& depth, const std::vector<T>& list)
        : levels(levels), depth(depth), level(depth), count(list.size()) {
        if (levels.size() <= level) levels.resize(level + 1);
        // assign reuses the capacity the buffer already has.
        levels[level].assign(list.begin(), list.end());
        // Raised last: if the copying throws, the destructor does not run, and the depth is still
        // right.
        ++depth;
    }
    // Passes are scoped locals, so they end in reverse order and the depth returns to the level of
    // the pass outside.
    ~PassCopy() { --depth; }
    PassCopy(const PassCopy&) = delete;
    PassCopy& operator=(const PassCopy&) = delete;

    std::size_t size() const { return count; }
    // By index: a nested pass may grow `levels` and move the buffers.
    T operator[](std::size_t i) const { return levels[level][i]; }

private:
    std::vector<std::vector<T>>& levels;
    std::size_t& depth;
    std::size_t level;
    std::size_t count;
};

}  // namespace

// Room made with the hub for the usual nesting and list lengths, so that no raise in play
// allocates.
constexpr std::size_t PassLevels = 4;
// Not a limit: a fifth nested pass or a 33rd entry still works, at the price of an allocation.
constexpr std::size_t PassRoom = 32;

GameEventManager::GameEvent::GameEvent(GameEventManager& owner)
    : owner(owner), qwestCopies(PassLevels), achievementCopies(PassLevels) {
    for (auto& copy : qwestCopies) copy.reserve(PassRoom);
    for (auto& copy : achievementCopies) copy.reserve(PassRoom);
}

GameEventManager& GameEventManager::Instance() { return instance.Required(); }

// Gives a usable receiver with or without a hub, so callers need no test of their own.
IEvent& GameEventManager::Raise() {
    if (GameEventManager* hub = instance.Get()) return hub->Event;
    return droppedEvent;
}

void GameEventManager::Describe(TypeBuilder<GameEventManager>& t) {
    t.Field("SerializedQwests", &GameEventManager::SerializedQwests);
    t.Field("MMMark", &GameEventManager::MMMark);
    t.Field("MapMarksListTransform", &GameEventManager::MapMarksListTransform);
    t.Field("questPickUps", &GameEventManager::questPickUps);
    t.Field("QwestStartPrefab", &GameEventManager::QwestStartPrefab);
    t.Field("QwestPointPrefab", &GameEventManager::QwestPointPrefab);
    t.Field("QwestVehiclePointPrefab", &GameEventManager::QwestVehiclePointPrefab);
    t.Field("AchievmentsReset", &GameEventManager::AchievmentsReset);
}

void GameEventManager::Awake() {
    // A hub that is not accepted leaves the map marks alone; Start makes the matching check before
    // it loads quests.
    if (!instance.Register(this)) return;
    if (Transform* marks = MapMarksListTransform.Get()) {
        // Marks start hidden; ToggleQwestMark shows the ones whose quests are on offer.
        for (int i = 0; i < marks->childCount(); ++i) marks->GetChild(i)->gameObject()->SetActive(false);
    }
}

// The quests are offered once every manager woke: the start points come from the pools.
void GameEventManager::Start() {
    if (instance.Get() != this || SerializedQwests.empty()) return;
    const TextAsset* text = Resources::Load<TextAsset>(SerializedQwests);
    if (!text) {
        // A level may come without quests.
        Debug::Log("GameEventManager: the quest file \"" + SerializedQwests + "\" was not found; the level has no quests", this);
        return;
    }
    LoadQwests(ReadQwests(text->text(), SerializedQwests));
}

void GameEventManager::LoadQwests(QwestList list) {
    for (const std::string& error : list.errors) Debug::LogError(error, this);
    // `file` keeps the quests alive, while the other lists hold plain pointers to them, so it has
    // to stay in place as long as those are in use.
    file = std::move(list);
    allQwests.clear();
    for (const auto& q : file.qwests) allQwests.push_back(q.get());
    const std::map<std::string, bool> completed = QwestProfile::QwestStatus();
    for (Qwest* q : allQwests) {
        // Only the presence of the name counts, not the stored bool. In a chain A, B, C with A
        // completed, A is skipped, B is offered, and C waits because B is not completed.
        if (completed.contains(q->Name)) continue;
        if (!q->ParentQwest || completed.contains(q->ParentQwest->Name)) PlaceQuestOnMap(q);
    }
}

void GameEventManager::OnDestroy() { instance.Clear(this); }

void GameEventManager::Update() {
    GameObject* mark = MMMark.Get();
    if (!mark) return;
    if (!mark->activeSelf()) mark->SetActive(true);
    // Without a marked quest or a target the mark stays at its last position.
    if (const Transform* target = MarkedQwest ? MarkedQwest->GetQwestTarget() : nullptr) {
        mark->transform()->SetPosition(target->position());
    }
}

bool GameEventManager::IsActive(const Qwest* q) const {
    return std::find(ActiveQwests.begin(), ActiveQwests.end(), q) != ActiveQwests.end();
}

void GameEventManager::StartQwest(Qwest* q) {
    // No quest starts while a timed one runs, and the search below turns away quests that are not
    // on offer, including those already active.
    if (!q || TimeQwestActive()) return;
    const auto offered = std::find(availableQwests.begin(), availableQwests.end(), q);
    if (offered == availableQwests.end()) return;
    // Checked before any list changes, so a refused quest stays on offer.
    if (q->TasksList.empty()) {
        Debug::LogError("GameEventManager: '" + q->Name + "' has no task and cannot start", this);
        return;
    }
    // The bookkeeping comes first: the first task may already resolve the quest inside Init.
    availableQwests.erase(offered);
    ToggleQwestMark(q, false);
    ActiveQwests.push_back(q);
    MarkedQwest = q;
    if (q->IsTimeQwest()) {
        // Set before Init, so events raised by the first task already reach this quest alone.
        CurrentTimeQwest = q;
        if (BackgroundMusic* music = BackgroundMusic::instance()) music->PlayTimeQuestClip();
    }
    q->Init();
    // Works from MarkedQwest rather than `q`, which may already have been resolved inside Init.
    RefreshQwestArrow();
    ShowAd("fa_start_quest");
}

void GameEventManager::ClearTimeQwest(const Qwest* q) {
    // Ending some other quest must not stop the timed one or its music.
    if (CurrentTimeQwest != q) return;
    CurrentTimeQwest = nullptr;
    if (BackgroundMusic* music = BackgroundMusic::instance()) music->StopTimeQuestClip();
}

void GameEventManager::Leave(Qwest* q) {
    std::erase(ActiveQwests, q);
    // The mark passes to the active quest that started earliest, as StartQwest appends at the end.
    // A quest that was not marked leaves the mark alone.
    if (MarkedQwest == q) MarkedQwest = ActiveQwests.empty() ? nullptr : ActiveQwests.front();
    RefreshQwestArrow();
}

// Finished for every quest: only the time-quest clearing depends on which quest resolved.
void GameEventManager::QwestResolved(Qwest* q) {
    if (!q) return;
    ClearTimeQwest(q);
    nextQuests.clear();
    // Taken out before the follow-up quests are placed; the erase in Leave then finds nothing, but
    // still moves the mark and the arrow.
    std::erase(ActiveQwests, q);
    if (q->RepeatableQuest) {
        // A repeatable quest is offered again itself and is not recorded as completed, so it is
        // also offered after the next load.
        nextQuests.push_back(q);
    } else {
        std::map<std::string, bool> completed = QwestProfile::QwestStatus();
        // emplace reports true only for a new name, so the profile is not written again for one it
        // already holds.
        if (completed.emplace(q->Name, true).second) QwestProfile::SetQwestStatus(completed);
        nextQuests.assign(q->QwestTree.begin(), q->QwestTree.end());
    }
    for (Qwest* next : nextQuests) PlaceQuestOnMap(next);
    Leave(q);
    ShowAd("fa_end_quest");
}

void GameEventManager::QwestFailed(Qwest* q) {
    // Makes a second failure, or one after the quest was resolved, do nothing.
    if (!IsActive(q)) return;
    // Lets the task clean up while the quest is still active; DriveToPointTask gives its point
    // back here.
    if (BaseTask* task = q->GetCurrentTask()) task->Finished();
    Leave(q);
    PlaceQuestOnMap(q);
    InGameLogManager::Register(MessageType::QuestFailed, q->QwestTitle);
    if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlaySoundAtPoint(Vector3::zero, "QwestFailed");
    ClearTimeQwest(q);
}

// Unlike a failure, a cancel does not offer the quest again; that takes a separate call of
// ResetQwestCancel.
void GameEventManager::QwestCancel(Qwest* q) {
    if (!IsActive(q)) return;
    if (BaseTask* task = q->GetCurrentTask()) task->Cancel();
    Leave(q);
    InGameLogManager::Register(MessageType::QuestItem, q->QwestTitle + " canceled");
    ClearTimeQwest(q);
}

void GameEventManager::ResetQwestCancel(Qwest* q) { PlaceQuestOnMap(q); }

void GameEventManager::PlaceQuestOnMap(Qwest* q) {
    // Keeps a quest from being offered twice, which would give it two start points.
    if (!q || std::find(availableQwests.begin(), availableQwests.end(), q) != availableQwests.end()) return;
    availableQwests.push_back(q);
    GenerateQwestStartPoint(q);
}

void GameEventManager::GenerateQwestStartPoint(Qwest* q) {
    GameObject* prefab = QwestStartPrefab.Get();
    PoolManager* pools = PoolManager::TryInstance();
    if (prefab && pools) {
        if (GameObject* copy = pools->GetFromPool(prefab)) {
            if (auto* start = copy->GetComponent<QwestStart>()) {
                // The copy returns to a pool and will be used again, so its link to this quest is
                // cut on the way back.
                pools->AddBeforeReturnEvent(copy, {Ref<Object>(start), "qwestStart.qwest", [](GameObject* object) {
                                                       object->GetComponent<QwestStart>()->Qwest = nullptr;
                                                   }});
                start->Qwest = q;
            }
            copy->transform()->SetParent(transform());
            copy->transform()->SetPosition(q->StartPosition);
            // Radius 0 keeps scale 1, and radius 1.5 gives 2.5.
            copy->transform()->SetLocalScale(Vector3::one * (q->AdditionalStartPointRadius + 1));
        }
    } else {
        Debug::LogError("GameEventManager: no start point for '" + q->Name + "' without a QwestStartPrefab and a PoolManager", this);
    }
    // Runs even when no start point could be made, so the map still shows the quest.
    ToggleQwestMark(q, true);
}

void GameEventManager::ToggleQwestMark(Qwest* q, bool on) {
    // An id of -1 means the quest has no map mark.
    if (!q || q->MMMarkId == -1) return;
    if (!q->MarkForMiniMap) {
        Transform* marks = MapMarksListTransform.Get();
        // With five children the valid ids are 0 to 4. The object found is kept in the quest, so
        // the lookup is done once.
        if (!marks || q->MMMarkId < 0 || q->MMMarkId >= marks->childCount()) {
            Debug::LogError("GameEventManager: '" + q->Name + "' names map mark " + std::to_string(q->MMMarkId) +
                                ", which the mark list lacks", this);
            return;
        }
        q->MarkForMiniMap = marks->GetChild(q->MMMarkId)->gameObject();
    }
    GameObject* mark = q->MarkForMiniMap.Get();
    // Moved before it is shown; for hiding, the position does not matter.
    if (on) mark->transform()->SetPosition(q->StartPosition);
    mark->SetActive(on);
}

void GameEventManager::RefreshQwestArrow() {
    UI::UIMarkManager* marks = UI::UIMarkManager::Instance();
    if (!marks) return;
    Transform* target = MarkedQwest ? MarkedQwest->GetQwestTarget() : nullptr;
    // The arrow needs both a target and the player's setting; if either is missing the static mark
    // is switched off.
    if (target && QwestProfile::QwestArrow()) {
        marks->SetTargetStaticMark(target);
        marks->ActivateStaticMark(true);
    } else {
        marks->ActivateStaticMark(false);
    }
}

// ---- The fan-out ----

template <class Call>
void GameEventManager::GameEvent::QwestPass(Call call) {
    // A quest started by a receiver is not in this copy and first hears the next event.
    const PassCopy<Qwest*> pass(qwestCopies, qwestDepth, owner.ActiveQwests);
    for (std::size_t i = 0; i < pass.size(); ++i) {
        Qwest* q = pass[i];
        // While a time-limited quest runs, only it hears anything.
        if (owner.CurrentTimeQwest && owner.CurrentTimeQwest != q) continue;
        // Asked for at call time, since an earlier receiver may have moved the quest to another
        // task.
        BaseTask* task = q->GetCurrentTask();
        if (!task) continue;
        Contain(&owner, [&] { call(*task); });
    }
}

template <class Call>
void GameEventManager::GameEvent::AchievementPass(Call call) {
    // Achievements are not filtered by the timed quest; they hear events while it runs too.
    const PassCopy<IEvent*> pass(achievementCopies, achievementDepth, owner.activeAchievements);
    for (std::size_t i = 0; i < pass.size(); ++i) {
        IEvent* receiver = pass[i];
        Contain(&owner, [&] { call(*receiver); });
    }
}

void GameEventManager::GameEvent::PlayerDeadEvent(SuicideAchievment::DethType type) {
    // Tasks care that the hero died, not how.
    QwestPass([](IEvent& e) { e.PlayerDeadEvent(SuicideAchievment::DethType::None); });
    AchievementPass([type](IEvent& e) { e.PlayerDeadEvent(type); });
}

void GameEventManager::GameEvent::NpcKilledEvent(Vector3 position, Faction npcFaction, HitEntity* victim, HitEntity* killer) {
    // One call serves both passes. Capturing by reference is fine because both finish before this
    // method returns. Quests hear the event before achievements, as in the other events that go to
    // both.
    const auto call = [&](IEvent& e) { e.NpcKilledEvent(position, npcFaction, victim, killer); };
    QwestPass(call);
    AchievementPass(call);
}

void GameEventManager::GameEvent::PickedQwestItemEvent(Vector3 position, QwestPickupType pickupType, BaseTask* relatedTask) {
    const auto call = [&](IEvent& e) { e.PickedQwestItemEvent(position, pickupType, relatedTask); };
    QwestPass(call);
    AchievementPass(call);
}

void GameEventManager::GameEvent::PointReachedEvent(Vector3 position, BaseTask* task) {
    const auto call = [&](IEvent& e) { e.PointReachedEvent(position, task); };
    QwestPass(call);
    AchievementPass(call);
}

void GameEventManager::GameEvent::PointReachedByVehicleEvent(Vector3 position, BaseTask* task, DrivableVehicle* vehicle) {
    const auto call = [&](IEvent& e) { e.PointReachedByVehicleEvent(position, task, vehicle); };
    QwestPass(call);
    AchievementPass(call);
}

void GameEventManager::GameEvent::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
    const auto call = [&](IEvent& e) { e.GetIntoVehicleEvent(vehicle); };
    QwestPass(call);
    AchievementPass(call);
}

void GameEventManager::GameEvent::GetOutVehicleEvent(DrivableVehicle* vehicle) {
    const auto call = [&](IEvent& e) { e.GetOutVehicleEvent(vehicle); };
    QwestPass(call);
    AchievementPass(call);
}

void GameEventManager::GameEvent::PickUpCollectionEvent(std::string_view collectionName) {
    // Achievements only: no quest task hears about collections, and the same goes for levels, the
    // shop and vehicle drawing below.
    AchievementPass([&](IEvent& e) { e.PickUpCollectionEvent(collectionName); });
}

void GameEventManager::GameEvent::GetLevelEvent(int level) {
    AchievementPass([&](IEvent& e) { e.GetLevelEvent(level); });
}

void GameEventManager::GameEvent::GetShopEvent() {
    AchievementPass([](IEvent& e) { e.GetShopEvent(); });
}

void GameEventManager::GameEvent::VehicleDrawingEvent(DrivableVehicle* vehicle) {
    AchievementPass([&](IEvent& e) { e.VehicleDrawingEvent(vehicle); });
}

void GameEventManager::GameEvent::BuyItemEvent(Items::GameItem* item) {
    // The reverse case: purchases go to quest tasks only, and achievements are not told.
    QwestPass([&](IEvent& e) { e.BuyItemEvent(item); });
}

}  // namespace Game::GlobalComponent::Qwest
