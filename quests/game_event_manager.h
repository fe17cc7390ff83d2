// The game-event hub of the level and the owner of its quests. It reads the quest file, offers
// the unlocked quests as start triggers with map marks, starts a quest when the hero walks into
// its trigger, keeps the running quests and the one the markers show, resolves, fails and
// cancels them, unlocks follow-ups and stores which quests are completed. Every event raised on
// `Event` reaches, inside the raising call, the current task of the running quests and the
// achievements not yet done.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "quests/i_event.h"
#include "quests/qwest_file.h"

#include <string>
#include <vector>

namespace Game::GlobalComponent::Qwest {

class Qwest;

class GameEventManager : public engine::Behaviour {
public:
    // Hands each event to the running quests' current tasks and to the achievements.
    class GameEvent final : public IEvent {
    public:
        explicit GameEvent(GameEventManager& owner);

        void PlayerDeadEvent(SuicideAchievment::DethType type) override;
        void NpcKilledEvent(engine::Vector3 position, Faction npcFaction, HitEntity* victim, HitEntity* killer) override;
        void PickedQwestItemEvent(engine::Vector3 position, QwestPickupType pickupType, BaseTask* relatedTask) override;
        void PointReachedEvent(engine::Vector3 position, BaseTask* task) override;
        void PointReachedByVehicleEvent(engine::Vector3 position, BaseTask* task, DrivableVehicle* vehicle) override;
        void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;
        void GetOutVehicleEvent(DrivableVehicle* vehicle) override;
        void PickUpCollectionEvent(std::string_view collectionName) override;
        void GetLevelEvent(int level) override;
        void GetShopEvent() override;
        void VehicleDrawingEvent(DrivableVehicle* vehicle) override;
        void BuyItemEvent(Items::GameItem* item) override;

    private:
        // Each receiver is guarded: a failure is logged and the pass goes on.
        template <class Call>
        void QwestPass(Call call);
        template <class Call>
        void AchievementPass(Call call);

        GameEventManager& owner;
        // The copies each pass walks, one per nesting level (a receiver may raise an event), kept
        // so that a raise allocates nothing once they have grown.
        std::vector<std::vector<Qwest*>> qwestCopies;
        std::vector<std::vector<IEvent*>> achievementCopies;
        std::size_t qwestDepth = 0;
        std::size_t achievementDepth = 0;
    };

    // Throws "GameEventManager is not initialized" without one.
    static GameEventManager& Instance();
    // The registered hub, or none.
    static GameEventManager* TryInstance() { return instance.Get(); }
    // Where raisers send events: the hub's `Event`, or without a hub a sink that drops them (the
    // first drop is logged), so that a raiser's own work never stops halfway.
    static IEvent& Raise();

    void Awake() override;
    // Reads the quest file and offers every unlocked quest.
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Takes over the quests of a file that was read (its errors are logged) and offers those
    // that "QwestStatus" leaves open: roots and the follow-ups of completed quests.
    void LoadQwests(QwestList list);

    void StartQwest(Qwest* q);
    void QwestResolved(Qwest* q);
    void QwestFailed(Qwest* q);
    void QwestCancel(Qwest* q);
    void ResetQwestCancel(Qwest* q);
    void PlaceQuestOnMap(Qwest* q);
    void GenerateQwestStartPoint(Qwest* q);
    void ToggleQwestMark(Qwest* q, bool on);
    // Points the screen mark at the marked quest's target.
    void RefreshQwestArrow();

    bool TimeQwestActive() const { return CurrentTimeQwest != nullptr; }
    bool TaskSelectionAvailable() const { return !MassacreTaskActive; }

    static void Describe(engine::TypeBuilder<GameEventManager>& t);

    GameEvent Event{*this};

    // The quest file, a text resource.
    std::string SerializedQwests = "Quests/GameQwests";
    engine::Ref<engine::GameObject> MMMark;
    engine::Ref<engine::Transform> MapMarksListTransform;
    // One template per quest item kind, for the collect tasks.
    std::vector<engine::Ref<engine::GameObject>> questPickUps;
    engine::Ref<engine::GameObject> QwestStartPrefab;
    engine::Ref<engine::GameObject> QwestPointPrefab;
    engine::Ref<engine::GameObject> QwestVehiclePointPrefab;

    bool AchievmentsReset = false;

    Qwest* MarkedQwest = nullptr;
    Qwest* CurrentTimeQwest = nullptr;
    // A kill-count task runs; the marked quest stays.
    bool MassacreTaskActive = false;

    // Receivers that are not done yet, in scene order.
    std::vector<IEvent*> activeAchievements;
    // Running quests, in start order.
    std::vector<Qwest*> ActiveQwests;
    std::vector<Qwest*> availableQwests;

    // Every quest of the file, in file order.
    const std::vector<Qwest*>& AllQwests() const { return allQwests; }

private:
    bool IsActive(const Qwest* q) const;
    void ClearTimeQwest(const Qwest* q);
    // Off the running list; the first running quest becomes the marked one when q was.
    void Leave(Qwest* q);

    QwestList file;
    std::vector<Qwest*> allQwests;
    std::vector<Qwest*> nextQuests;

    static inline SceneSingleton<GameEventManager> instance{"GameEventManager"};
};

}  // namespace Game::GlobalComponent::Qwest
