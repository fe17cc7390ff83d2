/*
 * Checks two sides of the quest tasks: how a type name becomes a task with a given set of fields,
 * and how a task mends a bad mark type. The first test passes names to MakeTask and walks each
 * result with a visitor that writes down keys, then compares the list with a table. The second
 * sets fields by hand, calls Loaded as the last step of a load, and reads both the fields and the
 * captured log. The two tests share no state.
 */
#include "quests/task_kinds.h"

#include "quests/buy_game_item_task.h"
#include "quests/collect_items_task.h"
#include "quests/massacre_task.h"
#include "quests/race_task.h"
#include "quests/steal_a_vehicle_task.h"
#include "quests/teleport_player_to_position_task.h"
#include "quests/universal_reward.h"

#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace Game::GlobalComponent::Qwest;
using Code::Managers::QuestsManager::Tasks::RaceTask;

namespace {

// The keys a kind hands to the quest file, in order.
class KeyRecorder final : public TaskFieldVisitor {
public:
    // The value reference is ignored in each override, so visiting leaves the task as MakeTask
    // built it.
    void Field(std::string_view key, int&) override { keys.emplace_back(key); }
    void Field(std::string_view key, float&) override { keys.emplace_back(key); }
    void Field(std::string_view key, bool&) override { keys.emplace_back(key); }
    void Field(std::string_view key, std::string&) override { keys.emplace_back(key); }
    void Field(std::string_view key, Vector3&) override { keys.emplace_back(key); }
    void Field(std::string_view key, Quaternion&) override { keys.emplace_back(key); }
    void Field(std::string_view key, BaseTask*&) override { keys.emplace_back(key); }
    void Field(std::string_view key, std::vector<UniversalReward>&) override { keys.emplace_back(key); }
    using TaskFieldVisitor::Field;

    // Keys pile up in the order of the calls, and nothing clears them, so each task needs a
    // recorder of its own.
    std::vector<std::string> keys;

protected:
    // Enum fields land in the same list as plain ones, which keeps their place among them:
    // "VehicleType" must come after "PointRadius". The string is left untouched and the result is
    // false.
    bool EnumField(std::string_view key, std::string&) override {
        keys.emplace_back(key);
        return false;
    }
    // Adds nothing to the list, so such a report can't upset the comparison of keys.
    void UnknownEnumName(std::string_view, std::string_view, std::string_view) override {}
};

// Every kind the file names, with the keys beside the base task's that its records carry.
TEST(TaskKinds, EveryTypeNameMakesItsKindWithTheFilesKeys) {
    // These six come before a kind's own keys. DriveToPointTask, for one, must report 6 + 4 = 10
    // keys, and a task that visited its own fields first would fail.
    const std::vector<std::string> base{"TaskText", "NextTask", "PrevTask", "AdditionalTimer", "DialogData", "EndDialogData"};
    struct Case {
        std::string_view type;
        // Only what the kind adds to the base keys, in visiting order; empty for the base task
        // itself.
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"Game.GlobalComponent.Qwest.BaseTask", {}},
        {"Game.GlobalComponent.Qwest.ReachPointTask", {"PointPosition", "AdditionalPointRadius"}},
        {"Game.GlobalComponent.Qwest.DriveToPointTask", {"PointPosition", "SpecificVehicleName", "PointRadius", "VehicleType"}},
        {"Game.GlobalComponent.Qwest.LeaveACarAtPointTask",
         {"PointPosition", "SpecificVehicleName", "PointRadius", "VehicleType", "Range", "AtPointDialog"}},
        {"Game.GlobalComponent.Qwest.StealAVehicleTask",
         {"SpecificVehicleName", "VehicleType", "countVisualMarks", "markVisualType"}},
        {"Game.GlobalComponent.Qwest.CollectItemsTask",
         {"InitialCountToCollect", "PickupType", "TargetFaction", "MarksCount", "MarksTypeNPC", "MarksTypePickUp"}},
        {"Game.GlobalComponent.Qwest.MassacreTask", {"WeaponItemID", "RequiredVictimsCount", "MarksTypeNPC", "MarksCount"}},
        {"Game.GlobalComponent.Qwest.ComboTask", {"WeaponDependent", "RequiredWeapon", "RequiredComboCount"}},
        {"Game.GlobalComponent.Qwest.CounterTask", {"TaskChecksCount", "ReturnTask"}},
        {"Game.GlobalComponent.Qwest.BuyGameItemTask", {"ItemID", "AddMoneyBeforeStartTask", "InGems"}},
        {"Game.GlobalComponent.Qwest.TeleportPlayerToPositionTask", {"targetPosition", "targetRotarion"}},
        {"Code.Managers.QuestsManager.Tasks.RaceTask", {"RaceNumber", "MinPlaceForWin", "MarkVisualType", "Rewards"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<BaseTask> task = MakeTask(c.type);
        // Stops the test here, since the lines below dereference the task.
        ASSERT_NE(task, nullptr);
        // The name has to survive the round trip: a task reports the same full name it was made
        // from.
        EXPECT_EQ(task->TypeName(), c.type);
        KeyRecorder recorder;
        task->VisitFields(recorder);
        std::vector<std::string> expected = base;
        expected.insert(expected.end(), c.keys.begin(), c.keys.end());
        // Vectors compare by length and position, so a missing, extra, repeated or swapped key
        // fails. A field added to a task needs its key added to the table at the same place.
        EXPECT_EQ(recorder.keys, expected);
    }
    // A name must match whole: the short name without its namespace, a name in the right namespace
    // that is no task kind, and one that differs only in case all give null.
    for (std::string_view unknown : {"", "ReachPointTask", "Game.GlobalComponent.Qwest.Qwest", "Game.GlobalComponent.Qwest.reachpointtask"}) {
        EXPECT_EQ(MakeTask(unknown), nullptr) << unknown;
    }
}

class MarkTypesTest : public engine::testing::EngineTest {};

// A mark type the list lacks would throw out of the task's start: it becomes "None" at load, with
// an error naming the task and the field; the list's names stay.
TEST_F(MarkTypesTest, AnUnknownMarkTypeBecomesNoneAtLoadAndIsLogged) {
    // Created before the first Loaded call, and kept for the whole test, so the counts below add
    // up over all the tasks.
    LogCapture log;
    CollectItemsTask collect;
    collect.TaskText = "Take the phones";
    collect.MarksTypeNPC = "Kill";
    collect.MarksTypePickUp = "Sparkle";
    collect.Loaded();
    EXPECT_EQ(collect.MarksTypeNPC, "Kill");
    EXPECT_EQ(collect.MarksTypePickUp, "None");
    // Two mark fields were checked but only "Sparkle" was replaced, so there is one entry. The
    // assertion also guards the indexing that follows.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].type, LogType::Error);
    EXPECT_NE(log.entries()[0].message.find("Take the phones"), std::string::npos);
    EXPECT_NE(log.entries()[0].message.find("MarksTypePickUp \"Sparkle\""), std::string::npos);

    StealAVehicleTask steal;
    steal.markVisualType = "";
    steal.Loaded();
    MassacreTask massacre;
    massacre.MarksTypeNPC = "kill";
    massacre.Loaded();
    RaceTask race;
    race.MarkVisualType = "Exit";
    race.Loaded();
    EXPECT_EQ(steal.markVisualType, "None");
    EXPECT_EQ(massacre.MarksTypeNPC, "None") << "names are matched exactly";
    EXPECT_EQ(race.MarkVisualType, "Exit");
    // One entry from the collect task and two from the three tasks loaded after it, since the race
    // keeps its "Exit" and adds none.
    EXPECT_EQ(log.entries().size(), 3u);
}

}  // namespace
