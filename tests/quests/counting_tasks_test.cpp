/*
 * Plays the quest tasks that wait for a vehicle, picked-up items, a combo, a number of laps or a
 * number of victims. A test puts its task into a quest, starts it, and then calls the task's event
 * methods or raises the game events it listens to. The quest's current task shows the outcome: it
 * stays on the task while the goal is open and moves to done once it is met. Several tests end a
 * task early to see that its search object, dropped items and subscriptions go with it.
 */
#include "quests/collect_items_task.h"
#include "quests/combo_task.h"
#include "quests/counter_task.h"
#include "quests/massacre_task.h"
#include "quests/search_processing.h"
#include "quests/steal_a_vehicle_task.h"

#include "hero/entity_manager.h"
#include "hero/hit_entity.h"
#include "quests/task_world.h"
#include "vehicles/vehicle_status.h"

#include <gtest/gtest.h>

namespace {

using namespace quests_testing;
using Game::Character::ComboManager;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::HitEntity;
using Game::Character::Extras::EntityManager;
using Game::PickUps::QuestPickUp;
using Game::Shop::WeaponNameList;
using Game::Vehicle::VehicleList;
using DethType = SuicideAchievment::DethType;

class CountingTasksTest : public TaskWorld {
protected:
    // The quest gets a pointer to the task, so the task must stay alive for as long as the quest
    // uses it. Done follows it without being listed.
    template <class Kind>
    void StartAlone(Kind& task) {
        Quest({&task});
        Start();
    }
    GameObject* Found(std::string_view name) const { return GameObject::Find(std::string(name)); }
};

TEST_F(CountingTasksTest, AStealTaskMarksMatchingCarsAndCompletesInOne) {
    StealAVehicleTask steal;
    steal.SpecificVehicleName = VehicleList::Taxi;
    steal.countVisualMarks = 3;
    steal.markVisualType = "Enter";
    StartAlone(steal);
    GameObject* search = steal.SearchObject();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->name(), "SearchProcessing_StealAVehicleTask");
    EXPECT_NE(search->GetComponent<SearchProcessing>(), nullptr);

    auto* police = MakeCar("Police");
    police->VehicleSpecificPrefab = Model(VehicleList::Police);
    // Neither a car of the wrong kind nor no car at all may complete the task or break it. Only
    // the taxi moves the quest on.
    steal.GetIntoVehicleEvent(police);
    steal.GetIntoVehicleEvent(nullptr);
    EXPECT_EQ(Current(), &steal);
    auto* taxi = MakeCar("Taxi");
    taxi->VehicleSpecificPrefab = Model(VehicleList::Taxi);
    steal.GetIntoVehicleEvent(taxi);
    EXPECT_EQ(Current(), &done);
    // The search object is looked up by name only after a frame, which gives its destruction time
    // to take effect.
    Step();
    EXPECT_EQ(Found("SearchProcessing_StealAVehicleTask"), nullptr) << "the search ends with the task";
}

class CollectItemsTaskTest : public CountingTasksTest {
protected:
    CollectItemsTaskTest() {
        for (auto type : {QwestPickupType::KeyCard, QwestPickupType::Phone}) {
            // The two templates differ only in their type, with the wrong one first, so a task
            // that took the first entry would drop a key card.
            GameObject* item = runtime.CreateTemplate(Json::parse(R"({"name":"Item","components":[{"type":"QuestPickUp"}]})"), "test");
            item->GetComponent<QuestPickUp>()->type = type;
            hub->questPickUps.emplace_back(item);
        }
        collect.TaskText = "Take the phones";
        collect.InitialCountToCollect = 3;
        collect.PickupType = QwestPickupType::Phone;
        collect.TargetFaction = Faction::Gang;
        StartAlone(collect);
    }
    // The items lying about for the task, in drop order.
    std::vector<QuestPickUp*> Dropped() {
        // The pool fills the span and returns how many items it found, and the second resize cuts
        // off the empty rest. 20 is far more than a test here drops.
        std::vector<QuestPickUp*> items(20);
        items.resize(pools->GetItemInUse(std::span<QuestPickUp*>(items)));
        return items;
    }
    CollectItemsTask collect;
};

TEST_F(CollectItemsTaskTest, AKilledMemberOfTheFactionDropsOneItemOfTheTypeBesideHim) {
    // The first victim belongs to another faction and must drop nothing.
    collect.NpcKilledEvent({50, 0, 50}, Faction::Police, nullptr, nullptr);
    EXPECT_TRUE(Dropped().empty());
    collect.NpcKilledEvent({10, 0, 20}, Faction::Gang, nullptr, nullptr);
    const auto items = Dropped();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->type, QwestPickupType::Phone);
    EXPECT_EQ(items[0]->RelatedTask, &collect);
    EXPECT_EQ(items[0]->transform()->parent(), hub->transform());
    // The item lies 1 above the victim's position and at most 1 away from it to the side. The
    // height is set to 0 for the distance so that it does not count twice.
    const Vector3 at = items[0]->transform()->position();
    EXPECT_FLOAT_EQ(at.y, 1);
    EXPECT_LE(Vector3::Distance({at.x, 0, at.z}, {10, 0, 20}), 1.0f);
}

TEST_F(CollectItemsTaskTest, TheHerosDeathStartsTheCountAgain) {
    CollectItemsTask other;
    // A phone picked up for another task and a key card picked up for this one both leave the
    // count at 0.
    collect.PickedQwestItemEvent({}, QwestPickupType::Phone, &other);
    collect.PickedQwestItemEvent({}, QwestPickupType::KeyCard, &collect);
    EXPECT_EQ(collect.ItemsCollected(), 0);
    collect.PickedQwestItemEvent({}, QwestPickupType::Phone, &collect);
    collect.PickedQwestItemEvent({}, QwestPickupType::Phone, &collect);
    EXPECT_EQ(collect.TaskStatus(), "Take the phones\nItem collected 2/3");
    collect.PlayerDeadEvent(DethType::Drowing);
    EXPECT_EQ(collect.TaskStatus(), "Take the phones\nItem collected 0/3");
    // Four phones have now been picked up in all, more than the 3 needed, yet the task goes on,
    // because the two from before the death no longer count.
    for (int i = 0; i < 2; ++i) collect.PickedQwestItemEvent({}, QwestPickupType::Phone, &collect);
    EXPECT_EQ(Current(), &collect);
    collect.PickedQwestItemEvent({}, QwestPickupType::Phone, &collect);
    EXPECT_EQ(Current(), &done);
}

// Items left lying when the task ends would count for the task's next run.
TEST_F(CollectItemsTaskTest, ItemsLeftLyingGoBackWhenTheTaskEnds) {
    for (int i = 0; i < 2; ++i) collect.NpcKilledEvent({0, 0, 5.0f * static_cast<float>(i)}, Faction::Gang, nullptr, nullptr);
    const auto items = Dropped();
    ASSERT_EQ(items.size(), 2u);
    // One item is already back in the pool when the task ends and the other still lies about, so
    // the finish has to cope with both.
    ASSERT_TRUE(pools->ReturnToPool(items[0]->gameObject())) << "taken by the hero";
    qwest->MoveToTask(&done);
    EXPECT_TRUE(Dropped().empty());
    // The link is cleared so that the pooled item does not count for this task when it is used
    // again.
    EXPECT_EQ(items[1]->RelatedTask, nullptr);
    Step();
    EXPECT_EQ(Found("SearchProcessing_CollectItemsTask"), nullptr);
}

TEST_F(CountingTasksTest, AComboAtOrAboveTheCountAsANewBestCompletes) {
    auto* combos = GameObject::Create("Combos")->AddComponent<ComboManager>();
    struct Case {
        std::vector<int> notices;
        bool completes;
        int best;
    };
    // A combo completes the task by reaching 10 exactly or by jumping past it from 9 to 12. In the
    // last case the 4 does not lower the best of 9, and 9 again is still short.
    const Case cases[] = {{{5, 8, 10}, true, 10}, {{9, 12}, true, 12}, {{9, 4, 9}, false, 9}};
    for (const Case& c : cases) {
        ComboTask combo;
        combo.TaskText = "Chain kills";
        combo.RequiredWeapon = WeaponNameList::Glock;
        combo.RequiredComboCount = 10;
        StartAlone(combo);
        for (int count : c.notices) combos->WeaponComboEvent.Raise({WeaponNameList::Glock, count, {}});
        EXPECT_EQ(Current() == &done, c.completes);
        EXPECT_EQ(combo.MaxComboAchieved(), c.best);
        if (!c.completes) {
            EXPECT_EQ(combo.TaskStatus(), "Chain kills\nMax combo achieved with Glock: X9/10");
        }
        // The unfinished case leaves the quest on the combo. The quest must move off it before the
        // pass ends, because the task is destroyed there.
        qwest->MoveToTask(&done);
    }
}

TEST_F(CountingTasksTest, AComboWithAnotherWeaponOrAfterTheTaskCountsNothing) {
    auto* combos = GameObject::Create("Combos")->AddComponent<ComboManager>();
    ComboTask combo;
    combo.RequiredWeapon = WeaponNameList::Glock;
    combo.RequiredComboCount = 3;
    StartAlone(combo);
    // A task tied to a weapon ignores other weapons, and it ignores the overall event even when
    // that names its own weapon.
    combos->WeaponComboEvent.Raise({WeaponNameList::Uzi, 5, {}});
    combos->OverallComboEvent.Raise({WeaponNameList::Glock, 5, {}});
    EXPECT_EQ(combo.MaxComboAchieved(), 0);
    qwest->MoveToTask(&done);
    // The task is set up again but not started, so a subscription left from the finished run would
    // show as a best of 5.
    combo.Init(qwest.get());
    combos->WeaponComboEvent.Raise({WeaponNameList::Glock, 5, {}});
    EXPECT_EQ(combo.MaxComboAchieved(), 0) << "unsubscribed at the finish";

    ComboTask anyWeapon;
    anyWeapon.WeaponDependent = false;
    anyWeapon.RequiredComboCount = 3;
    StartAlone(anyWeapon);
    // Without the tie to a weapon the task follows the overall event, and a combo with any weapon
    // counts.
    combos->OverallComboEvent.Raise({WeaponNameList::Uzi, 3, {}});
    EXPECT_EQ(Current(), &done);
}

// A task that counts its starts, for the loop.
struct Leg final : BaseTask {
    int starts = 0;
    void TaskStart() override { ++starts; }
};

TEST_F(CountingTasksTest, ACounterSendsTheQuestBackUntilItsLastStart) {
    Leg leg;
    CounterTask counter;
    counter.TaskChecksCount = 3;
    counter.ReturnTask = &leg;
    Quest({&leg, &counter});
    // The second run uses the same task objects, so a count left over from the first would let the
    // quest through too early.
    for (int run = 0; run < 2; ++run) {
        leg.starts = 0;
        Start();
        for (int lap = 1; lap <= 2; ++lap) {
            qwest->MoveToTask(&counter);
            EXPECT_EQ(Current(), &leg);
            // The start of the quest gives the leg its first start and each lap adds one, so after
            // lap 2 it has 3. The third visit to the counter reaches its count of 3 and goes on to
            // done.
            EXPECT_EQ(leg.starts, lap + 1);
        }
        qwest->MoveToTask(&counter);
        EXPECT_EQ(Current(), &done) << "run " << run << ": the count starts again with the quest";
        EXPECT_EQ(counter.CheckedCount(), 3);
    }
}

class MassacreTaskTest : public CountingTasksTest {
protected:
    MassacreTaskTest() {
        massacre.TaskText = "Clear the square";
        massacre.RequiredVictimsCount = 3;
        massacre.MarksCount = 5;
        massacre.MarksTypeNPC = "Kill";
    }
    // The kill goes through the shared event and not to the task itself, so a task that has not
    // subscribed hears nothing.
    void Kill(HitEntity* victim) { EntityManager::Instance().PlayerKillEvent.Raise(victim); }
    MassacreTask massacre;
};

// Outside the hero's default body (here: no hero at all) the start waits; nothing is counted,
// and the finish undoes nothing it did not do.
TEST_F(MassacreTaskTest, OutsideTheDefaultBodyTheStartWaitsAndTheFinishUndoesNothing) {
    StartAlone(massacre);
    // Several frames pass so that a start that was merely delayed by a frame would show.
    Step(3);
    EXPECT_FALSE(massacre.Running());
    EXPECT_FALSE(hub->MassacreTaskActive);
    HitEntity* victim = GameObject::Create("Victim")->AddComponent<HitEntity>();
    // Three kills are exactly the number required, so counting them would complete the task.
    for (int i = 0; i < 3; ++i) Kill(victim);
    EXPECT_EQ(massacre.VictimsCount(), 0);
    EXPECT_EQ(Found("SearchProcessing_MassacreTask"), nullptr);
    hub->MassacreTaskActive = true;  // another massacre's
    // The task never began, so the flag is not its own to clear.
    qwest->MoveToTask(&done);
    EXPECT_TRUE(hub->MassacreTaskActive);
}

}  // namespace
