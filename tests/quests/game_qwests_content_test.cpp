/*
 * Checks the quest file that ships with the game, as content and not as code. The fixture reads
 * the text, parses it into a quest list and captures what the parsing logs; the tests then look at
 * that list. They cover an exact round trip through the writer, the names, order, marks and links
 * of the quests, the task kinds in use, and the dialogs. An edit to the quest file can therefore
 * break these tests without any change in the code.
 */
#include "quests/drive_to_point_task.h"
#include "quests/leave_a_car_at_point_task.h"
#include "quests/qwest_file.h"
#include "quests/task_kinds.h"

#include "platform/engine_test_support.h"
#include "platform/files.h"
#include "platform/json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using namespace Game::GlobalComponent::Qwest;

namespace {

constexpr const char* kQuestFile = "resources/Quests/GameQwests.json";

// The content folder comes from GAME_CONTENT_DIR, or is "content" under the working directory when
// that is not set. An unreadable file throws with its full path, which fails the test from the
// fixture's constructor.
std::string QuestFileText() {
    const char* dir = std::getenv("GAME_CONTENT_DIR");
    const std::filesystem::path path = std::filesystem::path(dir ? dir : "content") / kQuestFile;
    const std::optional<std::string> text = Files::ReadAllText(path);
    if (!text) throw std::runtime_error("cannot read " + path.string());
    return *text;
}

// Plain pointers in file order for the writer. The list keeps ownership and has to outlive them.
std::vector<Qwest*> Pointers(const QwestList& list) {
    std::vector<Qwest*> qwests;
    for (const auto& qwest : list.qwests) qwests.push_back(qwest.get());
    return qwests;
}

class GameQwestsTest : public engine::testing::EngineTest {
protected:
    GameQwestsTest() : text(QuestFileText()), list(ReadQwests(text, "Quests/GameQwests")) {}
    // What the reading logs: a mark type the mark list lacks, among others.
    LogCapture log;
    // Members are built in the order they are declared: the log capture is already listening and
    // the text is loaded when the list is parsed from it. Moving the list up would break both.
    std::string text;
    QwestList list;
};

// The file is the writer's own text: reading it and writing it again changes nothing.
TEST_F(GameQwestsTest, TheQuestFileReadsWithoutErrorsAndWritesBackTheSameText) {
    // The message after << is evaluated on failure only, so front() is not called on an empty
    // list.
    EXPECT_TRUE(list.errors.empty()) << list.errors.front();
    for (const LogEntry& entry : log.entries()) EXPECT_NE(entry.type, LogType::Error) << entry.message;
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\n');
    // The writer ends without a newline while the file has one, so the last character is left out
    // of the comparison. Any other difference, even in spacing or key order, fails.
    EXPECT_EQ(WriteQwests(Pointers(list)), text.substr(0, text.size() - 1));
}

TEST_F(GameQwestsTest, NineQuestsCoverEveryTaskKindWithTheirMarksAndFallBacks) {
    const std::vector<std::string> names{"q_intro", "q_taxi",     "q_gang", "q_massacre", "q_combo",
                                         "q_shop",  "q_delivery", "q_race", "q_boss"};
    ASSERT_EQ(list.qwests.size(), names.size());
    std::set<std::string_view> kinds;
    bool timed = false, repeatable = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Qwest& qwest = *list.qwests[i];
        SCOPED_TRACE(qwest.Name);
        EXPECT_EQ(qwest.Name, names[i]) << "authoring order";
        // Mark ids follow the position in the file: q_intro has 0, q_gang 2 and q_boss 8.
        // Inserting a quest shifts the ids of those after it.
        EXPECT_EQ(qwest.MMMarkId, static_cast<int>(i));
        ASSERT_FALSE(qwest.TasksList.empty());
        // Collected over the whole file: one timed and one repeatable quest are enough.
        timed |= qwest.IsTimeQwest();
        repeatable |= qwest.RepeatableQuest;
        for (BaseTask* task : qwest.TasksList) {
            kinds.insert(task->TypeName());
            // A fall-back without a task to go back to would fail the quest.
            if (dynamic_cast<DriveToPointTask*>(task) || dynamic_cast<LeaveACarAtPointTask*>(task)) {
                EXPECT_NE(task->PrevTask, nullptr) << task->TaskText;
            }
        }
    }
    EXPECT_TRUE(timed);
    EXPECT_TRUE(repeatable);
    for (std::string_view kind :
         {"Game.GlobalComponent.Qwest.ReachPointTask", "Game.GlobalComponent.Qwest.DriveToPointTask",
          "Game.GlobalComponent.Qwest.LeaveACarAtPointTask", "Game.GlobalComponent.Qwest.StealAVehicleTask",
          "Game.GlobalComponent.Qwest.CollectItemsTask", "Game.GlobalComponent.Qwest.MassacreTask",
          "Game.GlobalComponent.Qwest.ComboTask", "Game.GlobalComponent.Qwest.CounterTask",
          "Game.GlobalComponent.Qwest.BuyGameItemTask", "Game.GlobalComponent.Qwest.TeleportPlayerToPositionTask",
          "Code.Managers.QuestsManager.Tasks.RaceTask"}) {
        EXPECT_TRUE(kinds.count(kind)) << kind;
    }
    // The link is checked from both ends: q_intro has q_taxi as its one child, and q_taxi names
    // q_intro as its parent.
    const Qwest& intro = *list.qwests[0];
    ASSERT_EQ(intro.QwestTree.size(), 1u);
    EXPECT_EQ(intro.QwestTree[0], list.qwests[1].get());
    EXPECT_EQ(list.qwests[1]->ParentQwest, &intro);
}

// Every dialog the quests carry: its own text form, a unique name (the queue keeps one per
// name), at least one line, none shorter than three characters.
TEST_F(GameQwestsTest, EveryDialogIsNamedOnceAndHasLines) {
    std::vector<std::string> dialogs;
    for (const auto& qwest : list.qwests) dialogs.insert(dialogs.end(), {qwest->StartDialog, qwest->EndDialog});
    for (const auto& task : list.tasks) {
        dialogs.insert(dialogs.end(), {task->DialogData, task->EndDialogData});
        if (const auto* leave = dynamic_cast<const LeaveACarAtPointTask*>(task.get())) dialogs.push_back(leave->AtPointDialog);
    }
    std::set<std::string> names;
    for (const std::string& dialog : dialogs) {
        // Texts up to this length count as no dialog and are skipped before parsing, since an
        // empty string is not valid JSON.
        if (dialog.size() <= Qwest::MinCharDialogLength) continue;
        const Json parsed = ParseJson(dialog, "dialog");
        const std::string name = parsed.at("DialogName").get<std::string>();
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        // insert() reports false when the name is already in the set, so a name shared between two
        // quests or two tasks fails here.
        EXPECT_TRUE(names.insert(name).second) << "named twice";
        ASSERT_FALSE(parsed.at("Replics").empty());
        for (const Json& line : parsed.at("Replics")) EXPECT_GE(line.at("Replica").get<std::string>().size(), 3u);
    }
    EXPECT_GE(names.size(), 9u) << "every quest opens with a dialog";
}

}  // namespace
