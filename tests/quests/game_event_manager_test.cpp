/*
 * Checks how events raised on the quest hub are handed to two lists of receivers: the tasks of the
 * active quests and the active achievements. The tests fill ActiveQwests and activeAchievements
 * with objects from their own stack, raise an event through hub->Event or
 * GameEventManager::Raise(), then compare what the receivers noted. Besides the routing, they pin
 * down the order of delivery, the copy a pass walks while the lists change, and what happens when
 * a receiver throws or when there is no hub. The lists have to be filled before the raise, since
 * an event reaches those registered at that moment.
 */
#include "quests/game_event_manager.h"

#include "quests/base_task.h"
#include "quests/qwest.h"

#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace Game::GlobalComponent::Qwest;
using DethType = SuicideAchievment::DethType;
using Game::Character::CharacterController::Faction;

namespace {

// Hears every event and notes its name (and the death cause).
struct Receiver final : BaseTask {
    // One entry per delivery, in order, so an event delivered twice shows up as well as a missing
    // one.
    std::vector<std::string> heard;
    // Filled by PlayerDeadEvent alone, as no other event carries a cause.
    std::vector<DethType> causes;
    // Optional hook for a test to raise again, change the hub's lists or throw from inside a
    // delivery.
    std::function<void()> onEvent;

    // The name is stored before the hook runs, so a hook that throws still leaves the event in the
    // list, and a nested raise is noted after the outer event.
    void Note(const char* event) {
        heard.emplace_back(event);
        if (onEvent) onEvent();
    }
    void PlayerDeadEvent(DethType type) override {
        causes.push_back(type);
        Note("PlayerDeadEvent");
    }
    void NpcKilledEvent(Vector3, Faction, HitEntity*, HitEntity*) override { Note("NpcKilledEvent"); }
    void PickedQwestItemEvent(Vector3, QwestPickupType, BaseTask*) override { Note("PickedQwestItemEvent"); }
    void PointReachedEvent(Vector3, BaseTask*) override { Note("PointReachedEvent"); }
    void PointReachedByVehicleEvent(Vector3, BaseTask*, DrivableVehicle*) override { Note("PointReachedByVehicleEvent"); }
    void GetIntoVehicleEvent(DrivableVehicle*) override { Note("GetIntoVehicleEvent"); }
    void GetOutVehicleEvent(DrivableVehicle*) override { Note("GetOutVehicleEvent"); }
    void PickUpCollectionEvent(std::string_view) override { Note("PickUpCollectionEvent"); }
    void GetLevelEvent(int) override { Note("GetLevelEvent"); }
    void GetShopEvent() override { Note("GetShopEvent"); }
    void VehicleDrawingEvent(DrivableVehicle*) override { Note("VehicleDrawingEvent"); }
    void BuyItemEvent(Game::Items::GameItem*) override { Note("BuyItemEvent"); }
};

// The hub is a member initialiser, so it is created once the engine test base is constructed, and
// each test starts with a hub of its own.
class GameEventManagerTest : public engine::testing::EngineTest {
protected:
    GameEventManager* hub = GameObject::Create("Hub")->AddComponent<GameEventManager>();
};

// A plain TEST with its own runtime, because the fixture above would already have created a hub.
TEST(GameEventManagerWithoutHub, InstanceThrowsAndRaisingDropsTheEventWithOneLogLine) {
    engine::Runtime runtime;
    try {
        GameEventManager::Instance();
        FAIL() << "no hub";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "GameEventManager is not initialized");
    }
    EXPECT_EQ(GameEventManager::TryInstance(), nullptr);
    LogCapture log;
    GameEventManager::Raise().NpcKilledEvent(Vector3::zero, Faction::Gang, nullptr, nullptr);
    GameEventManager::Raise().GetShopEvent();
    // Dropped once logged for the whole run, never an error the report counts.
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Exception), 0);
    // Two events are dropped but at most one line may appear. The count is 0 when something
    // earlier in the same process has already used up the one line of the run.
    EXPECT_LE(log.Count(LogType::Log), 1);
}

TEST_F(GameEventManagerTest, RaisingGoesToTheRegisteredHubUntilItIsDestroyed) {
    // Compares addresses: Raise() hands out the hub's own event object, not a copy or a forwarder.
    EXPECT_EQ(&GameEventManager::Raise(), &hub->Event);
    Destroy(hub->gameObject());
    Step();
    EXPECT_EQ(GameEventManager::TryInstance(), nullptr);
    EXPECT_NE(&GameEventManager::Raise(), static_cast<IEvent*>(&hub->Event));
}

// Which pass hears each event: quest tasks, achievements, or both.
TEST_F(GameEventManagerTest, EachEventReachesThePassesOfItsTable) {
    // One row of the routing table: the name the receivers should note, the call that raises it,
    // and whether quest tasks and achievements hear it.
    struct Case {
        const char* event;
        std::function<void(IEvent&)> raise;
        bool tasks;
        bool achievements;
    };
    // With {false, true}, as for GetLevelEvent, the task's list must stay empty and the
    // achievement's must hold exactly "GetLevelEvent". BuyItemEvent is the one row the other way
    // round.
    const std::vector<Case> cases = {
        {"PlayerDeadEvent", [](IEvent& e) { e.PlayerDeadEvent(DethType::Falling); }, true, true},
        {"NpcKilledEvent", [](IEvent& e) { e.NpcKilledEvent({1, 2, 3}, Faction::Gang, nullptr, nullptr); }, true, true},
        {"PickedQwestItemEvent", [](IEvent& e) { e.PickedQwestItemEvent({}, QwestPickupType::Phone, nullptr); }, true, true},
        {"PointReachedEvent", [](IEvent& e) { e.PointReachedEvent({}, nullptr); }, true, true},
        {"PointReachedByVehicleEvent", [](IEvent& e) { e.PointReachedByVehicleEvent({}, nullptr, nullptr); }, true, true},
        {"GetIntoVehicleEvent", [](IEvent& e) { e.GetIntoVehicleEvent(nullptr); }, true, true},
        {"GetOutVehicleEvent", [](IEvent& e) { e.GetOutVehicleEvent(nullptr); }, true, true},
        {"PickUpCollectionEvent", [](IEvent& e) { e.PickUpCollectionEvent("Pintler"); }, false, true},
        {"GetLevelEvent", [](IEvent& e) { e.GetLevelEvent(3); }, false, true},
        {"GetShopEvent", [](IEvent& e) { e.GetShopEvent(); }, false, true},
        {"VehicleDrawingEvent", [](IEvent& e) { e.VehicleDrawingEvent(nullptr); }, false, true},
        {"BuyItemEvent", [](IEvent& e) { e.BuyItemEvent(nullptr); }, true, false},
    };
    for (const Case& c : cases) {
        // Fresh receivers for each row, so that their lists hold this row's event alone. The
        // assignments below replace the pointers to the previous row's receivers before anything
        // is raised.
        Receiver task, achievement;
        Qwest q({&task});
        hub->ActiveQwests = {&q};
        hub->activeAchievements = {&achievement};
        c.raise(GameEventManager::Raise());
        EXPECT_EQ(task.heard, c.tasks ? std::vector<std::string>{c.event} : std::vector<std::string>{}) << c.event;
        EXPECT_EQ(achievement.heard, c.achievements ? std::vector<std::string>{c.event} : std::vector<std::string>{}) << c.event;
    }
}

TEST_F(GameEventManagerTest, TasksHearADeathWithoutItsCauseAndAchievementsWithIt) {
    Receiver task, achievement;
    Qwest q({&task});
    hub->ActiveQwests = {&q};
    hub->activeAchievements = {&achievement};
    // The hub passes the cause on to achievements but replaces it with None for tasks: the same
    // raise gives None in one list and Drowing in the other.
    hub->Event.PlayerDeadEvent(DethType::Drowing);
    EXPECT_EQ(task.causes, std::vector<DethType>{DethType::None});
    EXPECT_EQ(achievement.causes, std::vector<DethType>{DethType::Drowing});
}

TEST_F(GameEventManagerTest, WhileATimedQuestRunsOnlyItsTaskAndTheAchievementsHearAKill) {
    Receiver before, timed, after, achievement;
    // The timed quest sits between two others, so neither taking the first quest nor taking the
    // last would pass.
    Qwest first({&before}), time({&timed}), last({&after});
    hub->ActiveQwests = {&first, &time, &last};
    hub->CurrentTimeQwest = &time;
    hub->activeAchievements = {&achievement};
    hub->Event.NpcKilledEvent({}, Faction::Civilian, nullptr, nullptr);
    EXPECT_TRUE(before.heard.empty());
    EXPECT_EQ(timed.heard.size(), 1u);
    EXPECT_TRUE(after.heard.empty());
    EXPECT_EQ(achievement.heard.size(), 1u);
}

// The quest pass runs before the achievement pass, each in list order.
TEST_F(GameEventManagerTest, DeliveryOrderIsQuestsInStartOrderThenAchievements) {
    std::vector<std::string> order;
    Receiver a, b, x, y;
    a.onEvent = [&] { order.push_back("quest a"); };
    b.onEvent = [&] { order.push_back("quest b"); };
    x.onEvent = [&] { order.push_back("achievement x"); };
    y.onEvent = [&] { order.push_back("achievement y"); };
    Qwest qa({&a}), qb({&b});
    hub->ActiveQwests = {&qa, &qb};
    hub->activeAchievements = {&x, &y};
    // This event goes to both passes, so one raise gives the complete sequence of four.
    hub->Event.GetOutVehicleEvent(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"quest a", "quest b", "achievement x", "achievement y"}));
}

// Each pass walks the list as it was when the event was raised: receivers that drop themselves
// or others, or add new ones, change who hears the next event only. A nested raise walks its
// own copy.
TEST_F(GameEventManagerTest, ChangesToTheListsDuringAPassApplyFromTheNextEvent) {
    Receiver first, second, late;
    Qwest q1({&first}), q2({&second}), q3({&late});
    hub->ActiveQwests = {&q1, &q2};
    bool once = true;
    first.onEvent = [&] {
        // std::exchange returns the old value and stores false, so the body runs on the first call
        // only and could not recurse if the nested raise came back to this receiver.
        if (!std::exchange(once, false)) return;
        // The second quest is no longer listed from here on, yet it must still hear the kill,
        // because the outer pass goes on with its own copy.
        hub->ActiveQwests = {&q3};
        hub->Event.GetLevelEvent(2);  // achievements only: nobody here
        hub->Event.BuyItemEvent(nullptr);
    };
    hub->Event.NpcKilledEvent({}, Faction::Gang, nullptr, nullptr);
    EXPECT_EQ(first.heard, std::vector<std::string>{"NpcKilledEvent"});
    EXPECT_EQ(second.heard, std::vector<std::string>{"NpcKilledEvent"});
    EXPECT_EQ(late.heard, std::vector<std::string>{"BuyItemEvent"}) << "the nested raise saw the new list";

    // The first shop event reaches x and y, although x swaps the list for z during the pass. The
    // second one finds z alone. The quest still listed plays no part, since shop events skip quest
    // tasks.
    Receiver x, y, z;
    hub->activeAchievements = {&x, &y};
    x.onEvent = [&] { hub->activeAchievements = {&z}; };
    hub->Event.GetShopEvent();
    EXPECT_EQ(y.heard.size(), 1u);
    EXPECT_TRUE(z.heard.empty());
    hub->Event.GetShopEvent();
    EXPECT_EQ(z.heard.size(), 1u);
}

// A receiver that fails is logged; the others of both passes still hear the event and the
// raiser goes on.
TEST_F(GameEventManagerTest, AFailingReceiverIsLoggedAndThePassGoesOn) {
    // The failing task comes first, so the task behind it proves that the same pass goes on, and
    // the achievement that the next pass still runs.
    Receiver broken, after, achievement;
    broken.onEvent = [] { throw std::runtime_error("task fault"); };
    Qwest q1({&broken}), q2({&after});
    hub->ActiveQwests = {&q1, &q2};
    hub->activeAchievements = {&achievement};
    LogCapture log;
    EXPECT_NO_THROW(hub->Event.PickedQwestItemEvent({}, QwestPickupType::Case, nullptr));
    EXPECT_TRUE(log.Contains(LogType::Exception, "task fault"));
    EXPECT_EQ(after.heard.size(), 1u);
    EXPECT_EQ(achievement.heard.size(), 1u);
}

// One event meant for both passes and one for achievements alone, both with empty lists. With a
// hub present an event that nobody hears is normal and leaves no log line.
TEST_F(GameEventManagerTest, WithNoReceiverRaisingDoesNothing) {
    LogCapture log;
    hub->Event.PlayerDeadEvent(DethType::Shooting);
    hub->Event.VehicleDrawingEvent(nullptr);
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
