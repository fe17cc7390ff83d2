/*
 * Tests reading quests from JSON text and writing them back. Records carry an "$id" and are tied
 * together by "$ref", so a task or quest may be shared, loop back, or be named before it is
 * written. The tests build small texts, read them with ReadQwests and compare pointers to see that
 * a reference became the same object. Input that cannot be used must cost only the quests it
 * affects, and the returned error list must say where the trouble lies.
 */
#include "quests/qwest_file.h"

#include "quests/task_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Game::GlobalComponent::Qwest;
using Game::Character::CharacterController::Faction;

namespace {

// The "$type" value the small texts use for their tasks, so these tests need no other task kind.
constexpr const char* Plain = "Game.GlobalComponent.Qwest.BaseTask";

// Builds one task record. The next and prev arguments are pasted in as raw JSON, so each may be
// null, a Ref or a whole nested Task. The id and text are not escaped and must contain no quotes
// or backslashes.
std::string Task(const std::string& id, const std::string& text, const std::string& next = "null",
                 const std::string& prev = "null") {
    return R"({"$id":")" + id + R"(","$type":")" + Plain + R"(","TaskText":")" + text + R"(","NextTask":)" + next +
           R"(,"PrevTask":)" + prev + "}";
}
// Builds a reference to the record whose "$id" is the given one, usable wherever a record may
// stand.
std::string Ref(const std::string& id) { return R"({"$ref":")" + id + R"("})"; }

// A root quest with a follow-up written inside its QwestTree and listed again at the top by
// reference; the root's tasks loop back (the last task's NextTask is the first).
const std::string TwoQuests = R"([{"$id":"1","Name":"q_root","QwestTitle":"Root",
  "Rewards":{"ExperienceReward":200,"MoneyReward":500,"RewardInGems":false,"ItemRewardID":7,
             "RelationRewards":[{"Faction":"Gang","ChangeRelationValue":-10.0},{"Faction":"Police","ChangeRelationValue":5.0}]},
  "ShowQwestCompletePanel":true,"TimerValue":120.0,"RepeatableQuest":false,"MMMarkId":0,"MarkForMiniMap":null,
  "TasksList":[)" + Task("2", "first", Task("3", "second", Ref("2")), "null") +
                               R"(,{"$ref":"3"}],
  "ParentQwest":null,
  "QwestTree":[{"$id":"4","Name":"q_child","QwestTitle":"Child","ParentQwest":{"$ref":"1"},"QwestTree":[],
                "TasksList":[)" + Task("5", "only") + R"(],"StartPosition":{"x":-141.0,"y":0.0,"z":-159.0}}],
  "StartPosition":{"x":-70.0,"y":1.5,"z":-159.0},"AdditionalStartPointRadius":1.0,
  "StartDialog":"{\"DialogName\":\"start\"}","EndDialog":""},
 {"$ref":"4"}])";

TEST(QwestFileTest, ReadsQuestsTasksSharedRecordsAndLoops) {
    const QwestList list = ReadQwests(TwoQuests, "Quests/GameQwests");
    // The message after the assertion is evaluated only when it fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(list.errors.empty()) << list.errors.front();
    // The child is written inside the root's tree and referred to at the top, which must give two
    // quests and not three.
    ASSERT_EQ(list.qwests.size(), 2u);
    // The quests are owned by the list, so these references and the task pointers below hold only
    // as long as it lives.
    const Qwest& root = *list.qwests[0];
    const Qwest& child = *list.qwests[1];
    EXPECT_EQ(root.Name, "q_root");
    EXPECT_EQ(root.QwestTitle, "Root");
    EXPECT_EQ(root.Rewards.ExperienceReward, 200);
    EXPECT_EQ(root.Rewards.MoneyReward, 500);
    EXPECT_EQ(root.Rewards.ItemRewardID, 7);
    ASSERT_EQ(root.Rewards.RelationRewards.size(), 2u);
    EXPECT_EQ(root.Rewards.RelationRewards[0].Faction, Faction::Gang);
    EXPECT_FLOAT_EQ(root.Rewards.RelationRewards[0].ChangeRelationValue, -10);
    EXPECT_EQ(root.Rewards.RelationRewards[1].Faction, Faction::Police);
    EXPECT_TRUE(root.ShowQwestCompletePanel);
    // The root's TimerValue of 120 makes it a timed quest; the child has no such key and is not
    // one.
    EXPECT_TRUE(root.IsTimeQwest());
    EXPECT_EQ(root.MMMarkId, 0);
    EXPECT_EQ(root.StartPosition, engine::Vector3(-70, 1.5f, -159));
    // The dialog is itself JSON, stored as an escaped string. Reading undoes the escaping once and
    // keeps the result as text.
    EXPECT_EQ(root.StartDialog, R"({"DialogName":"start"})");
    EXPECT_EQ(root.GetCurrentTask(), nullptr) << "no quest has a current task before it starts";

    ASSERT_EQ(root.TasksList.size(), 2u);
    BaseTask* first = root.TasksList[0];
    BaseTask* second = root.TasksList[1];
    EXPECT_EQ(first->TaskText, "first");
    EXPECT_EQ(first->NextTask, second) << "the reference is the same object";
    EXPECT_EQ(second->NextTask, first) << "a loop reads back as the same task";
    EXPECT_EQ(first->PrevTask, nullptr);

    EXPECT_EQ(child.Name, "q_child");
    EXPECT_EQ(child.ParentQwest, &root);
    // The tree must point to the same object that the list holds as its second quest.
    EXPECT_EQ(root.QwestTree, std::vector<Qwest*>{list.qwests[1].get()});
    EXPECT_EQ(child.MMMarkId, -1) << "a missing key keeps the default";
    EXPECT_FALSE(child.IsTimeQwest());
}

TEST(QwestFileTest, WritingWhatWasReadGivesTheSameTextAgain) {
    const QwestList list = ReadQwests(TwoQuests, "a");
    std::vector<Qwest*> qwests;
    for (const auto& q : list.qwests) qwests.push_back(q.get());
    // The first output is not compared with the source text, which leaves out keys and has its own
    // spacing. It serves as the reference for a second round of reading and writing, which must
    // give exactly the same text.
    const std::string written = WriteQwests(qwests);

    const QwestList again = ReadQwests(written, "b");
    ASSERT_TRUE(again.errors.empty()) << again.errors.front();
    ASSERT_EQ(again.qwests.size(), 2u);
    // The loop between the tasks and the link to the parent must survive the round trip as
    // pointers, not as copies.
    EXPECT_EQ(again.qwests[0]->TasksList[1]->NextTask, again.qwests[0]->TasksList[0]);
    EXPECT_EQ(again.qwests[1]->ParentQwest, again.qwests[0].get());
    std::vector<Qwest*> reread;
    for (const auto& q : again.qwests) reread.push_back(q.get());
    EXPECT_EQ(WriteQwests(reread), written);
    // Each record in full once, where it first occurs; every later occurrence a reference.
    EXPECT_NE(written.find(R"("TasksList":[{"$id":"2","$type":"Game.GlobalComponent.Qwest.BaseTask","TaskText":"first")"),
              std::string::npos);
    EXPECT_NE(written.find(R"({"$ref":"2"})"), std::string::npos);
    EXPECT_NE(written.find(R"("ParentQwest":{"$ref":"1"})"), std::string::npos);
    EXPECT_NE(written.find(R"("MarkForMiniMap":null)"), std::string::npos);
}

TEST(QwestFileTest, ARecordMayReferToOneWrittenFurtherOn) {
    // The first list entry refers to record 9, which comes only as the second entry. A reader that
    // looked up references while still reading would not find it.
    const std::string text = R"([{"Name":"q","TasksList":[)" + Ref("9") + "," + Task("9", "later") + "]}]";
    const QwestList list = ReadQwests(text, "f");
    ASSERT_TRUE(list.errors.empty()) << list.errors.front();
    ASSERT_EQ(list.qwests.size(), 1u);
    // Both entries are the same task, so the list holds one pointer twice.
    EXPECT_EQ(list.qwests[0]->TasksList[0], list.qwests[0]->TasksList[1]);
    EXPECT_EQ(list.qwests[0]->TasksList[0]->TaskText, "later");
}

// A quest that could not run is left out with an error naming the file, the quest and the
// place; the quests around it still load.
TEST(QwestFileTest, ABadQuestIsLeftOutWithAClearErrorAndTheRestLoads) {
    struct Case {
        const char* what;
        std::string quest;
        std::string error;
    };
    // Each error gives the file name, the quest and the path to the value. The path starts with
    // [1] because the bad quest is always placed between two good ones. Task ids here start at 20,
    // so they do not clash with ids 2 and 3 of the good quests, and the last row refers to task 2
    // on purpose.
    const std::vector<Case> cases = {
        {"dangling reference", R"({"Name":"bad","TasksList":[)" + Task("20", "a", Ref("77")) + "]}",
         R"(GameQwests: quest "bad": [1].TasksList[0].NextTask: "$ref" "77" names no record; the quest is left out)"},
        {"unknown kind", R"({"Name":"bad","TasksList":[{"$type":"Game.GlobalComponent.Qwest.FlyTask"}]})",
         R"(GameQwests: quest "bad": [1].TasksList[0].$type: "Game.GlobalComponent.Qwest.FlyTask" is no task kind; the quest is left out)"},
        {"empty task list", R"({"Name":"bad","TasksList":[]})",
         R"(GameQwests: quest "bad": [1].TasksList: no task; the quest is left out)"},
        {"no task list", R"({"Name":"bad"})", R"(GameQwests: quest "bad": [1].TasksList: no task; the quest is left out)"},
        {"null task", R"({"Name":"bad","TasksList":[null]})",
         R"(GameQwests: quest "bad": [1].TasksList[0]: null is no task; the quest is left out)"},
        {"wrong value", R"({"Name":"bad","TimerValue":"soon","TasksList":[)" + Task("21", "a") + "]}",
         R"(GameQwests: quest "bad": [1].TimerValue: a number expected; the quest is left out)"},
        {"unknown enum name", R"({"Name":"bad","Rewards":{"RelationRewards":[{"Faction":"Pirates"}]},"TasksList":[)" +
                                  Task("22", "a") + "]}",
         R"(GameQwests: quest "bad": [1].Rewards.RelationRewards[0].Faction: "Pirates" is no value of Game.Character.CharacterController.Faction; the quest is left out)"},
        {"task referred to as a quest", R"({"Name":"bad","ParentQwest":{"$ref":"2"},"TasksList":[)" + Task("23", "a") + "]}",
         R"(GameQwests: quest "bad": [1].ParentQwest: "$ref" "2" names a task, not a quest; the quest is left out)"},
    };
    for (const Case& c : cases) {
        // The first good quest supplies task 2, which exists but is of the wrong sort for a
        // ParentQwest reference.
        const std::string text = R"([{"Name":"good1","TasksList":[)" + Task("2", "a") + "]}," + c.quest +
                                 R"(,{"Name":"good2","TasksList":[)" + Task("3", "b") + "]}]";
        const QwestList list = ReadQwests(text, "GameQwests");
        ASSERT_EQ(list.errors.size(), 1u) << c.what;
        EXPECT_EQ(list.errors[0], c.error) << c.what;
        ASSERT_EQ(list.qwests.size(), 2u) << c.what;
        EXPECT_EQ(list.qwests[0]->Name, "good1") << c.what;
        EXPECT_EQ(list.qwests[1]->Name, "good2") << c.what;
    }
}

TEST(QwestFileTest, AFollowUpOfALeftOutQuestIsLeftOutToo) {
    // The parent has no tasks and is left out for that. The child has a proper task list and is
    // dropped only because its parent is gone.
    const std::string text = R"([{"$id":"1","Name":"parent","TasksList":[],"QwestTree":[
        {"$id":"2","Name":"child","ParentQwest":{"$ref":"1"},"TasksList":[)" + Task("3", "a") + "]}]},"
                             + Ref("2") + "]";
    const QwestList list = ReadQwests(text, "f");
    EXPECT_TRUE(list.qwests.empty());
    // One error for each quest: the reference to the child at the top adds no third. The child's
    // path leads to where it is written, [0].QwestTree[0], not to the reference at [1].
    ASSERT_EQ(list.errors.size(), 2u);
    EXPECT_EQ(list.errors[1], R"(f: quest "child": [0].QwestTree[0].ParentQwest: its parent quest "parent" was left out; the quest is left out)");
}

// A broken follow-up leaves its parent whole, without the follow-up.
TEST(QwestFileTest, ABrokenFollowUpIsDroppedFromItsParentsTree) {
    // Here the parent is complete and the child has no tasks. The child is also listed at the top,
    // so it must vanish from both places.
    const std::string text = R"([{"$id":"1","Name":"parent","TasksList":[)" + Task("5", "a") + R"(],"QwestTree":[
        {"$id":"2","Name":"child","ParentQwest":{"$ref":"1"},"TasksList":[]}]},)" + Ref("2") + "]";
    const QwestList list = ReadQwests(text, "f");
    ASSERT_EQ(list.qwests.size(), 1u);
    EXPECT_EQ(list.qwests[0]->Name, "parent");
    EXPECT_TRUE(list.qwests[0]->QwestTree.empty());
    // The left-out child is reported once, even though it occurs in the tree and again at the top.
    EXPECT_EQ(list.errors.size(), 1u);
}

TEST(QwestFileTest, AFileThatIsNoQuestListLoadsNothingAndSaysWhy) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The first three texts are refused as a whole. In the last two the array itself is sound, and
    // only the entry that is no quest is left out.
    const std::vector<Case> cases = {
        {"", "f: No input; no quest loaded"},
        {"[{\"Name\":", "f: JSON: "},
        {R"({"Name":"q"})", "f: the quest file is not an array of quests; no quest loaded"},
        {"[5]", "f: [0]: a quest record expected; the entry is left out"},
        {R"([{"$ref":"3"}])", R"(f: [0]: "$ref" "3" names no record; the entry is left out)"},
    };
    for (const Case& c : cases) {
        const QwestList list = ReadQwests(c.text, "f");
        EXPECT_TRUE(list.qwests.empty()) << c.text;
        ASSERT_EQ(list.errors.size(), 1u) << c.text;
        // rfind with position 0 can match only at the start, so this is a prefix check. The JSON
        // row needs it, because the parser's own message follows the prefix.
        EXPECT_EQ(list.errors[0].rfind(c.error, 0), 0u) << list.errors[0];
    }
}

TEST(QwestFileTest, TaskChainsNestedBeyondTheLimitAreRefusedNotOverflowed) {
    std::string chain = "null";
    // The chain is built from the inside out, each round wrapping it in one more record. At 2000
    // levels it is nearly four times as deep as the limit of 512, so the reader must stop on depth
    // with an error and not keep recursing.
    for (int i = 0; i < 2000; ++i) chain = R"({"$type":")" + std::string(Plain) + R"(","NextTask":)" + chain + "}";
    const QwestList list = ReadQwests(R"([{"Name":"deep","TasksList":[)" + chain + "]}]", "f");
    EXPECT_TRUE(list.qwests.empty());
    ASSERT_EQ(list.errors.size(), 1u);
    EXPECT_NE(list.errors[0].find("records nested deeper than 512"), std::string::npos) << list.errors[0];
}

// The file's example quest, with its follow-up's tasks filled in, once the task kinds exist.
TEST(QwestFileTest, TheExampleQuestReadsWithItsTaskKinds) {
    if (!MakeTask("Game.GlobalComponent.Qwest.ReachPointTask")) GTEST_SKIP() << "the task kinds are not built in";
    // Task 2 contains task 3 as its next, and task 3 contains task 4, so the list needs only
    // references for the last two. The second quest leaves out several task keys, which must not
    // count as an error.
    const std::string text = R"([{"$id":"1","Name":"q_intro","QwestTitle":"First steps",
  "Rewards":{"ExperienceReward":200,"MoneyReward":500,"RewardInGems":false,"ItemRewardID":0,"RelationRewards":[]},
  "ShowQwestCompletePanel":true,"TimerValue":0.0,"RepeatableQuest":false,"MMMarkId":0,"MarkForMiniMap":null,
  "TasksList":[
    {"$id":"2","$type":"Game.GlobalComponent.Qwest.ReachPointTask","TaskText":"Meet the mentor in the park",
     "PrevTask":null,"AdditionalTimer":0.0,"DialogData":"","EndDialogData":"",
     "PointPosition":{"x":0.0,"y":0.0,"z":-41.0},"AdditionalPointRadius":2.0,
     "NextTask":{"$id":"3","$type":"Game.GlobalComponent.Qwest.StealAVehicleTask","TaskText":"Take any car",
       "PrevTask":null,"AdditionalTimer":0.0,"DialogData":"","EndDialogData":"",
       "SpecificVehicleName":"None","VehicleType":"Car","countVisualMarks":3,"markVisualType":"Enter",
       "NextTask":{"$id":"4","$type":"Game.GlobalComponent.Qwest.DriveToPointTask","TaskText":"Drive to the garage",
         "NextTask":null,"PrevTask":{"$ref":"3"},"AdditionalTimer":0.0,"DialogData":"","EndDialogData":"",
         "PointPosition":{"x":-120.0,"y":0.0,"z":-150.0},"SpecificVehicleName":"None","PointRadius":4.0,
         "VehicleType":"Car"}}},
    {"$ref":"3"},{"$ref":"4"}],
  "ParentQwest":null,
  "QwestTree":[{"$id":"5","Name":"q_taxi","QwestTitle":"Taxi!","ParentQwest":{"$ref":"1"},"QwestTree":[],
                "TasksList":[{"$id":"6","$type":"Game.GlobalComponent.Qwest.StealAVehicleTask","TaskText":"Take a taxi",
                  "SpecificVehicleName":"Taxi","VehicleType":"Any","countVisualMarks":1,"markVisualType":"Enter",
                  "NextTask":{"$id":"7","$type":"Game.GlobalComponent.Qwest.LeaveACarAtPointTask","TaskText":"Leave it",
                    "PrevTask":{"$ref":"6"},"PointPosition":{"x":-200.0,"y":0.0,"z":150.0},"Range":10.0}},{"$ref":"7"}],
                "StartPosition":{"x":-141.0,"y":0.0,"z":-159.0}}],
  "StartPosition":{"x":-70.0,"y":0.0,"z":-159.0},"AdditionalStartPointRadius":1.0,
  "StartDialog":"{\"DialogName\":\"q_intro_start\",\"SaveDialog\":false,\"Replics\":[{\"Actor\":\"Mentor\",\"Replica\":\"Welcome to the city.\"}]}",
  "EndDialog":""},
 {"$ref":"5"}])";
    const QwestList list = ReadQwests(text, "Quests/GameQwests");
    ASSERT_TRUE(list.errors.empty()) << list.errors.front();
    ASSERT_EQ(list.qwests.size(), 2u);
    const Qwest& intro = *list.qwests[0];
    ASSERT_EQ(intro.TasksList.size(), 3u);
    // TypeName gives back the name written as "$type", which proves that the matching class was
    // made and not a plain task.
    EXPECT_EQ(intro.TasksList[0]->TypeName(), "Game.GlobalComponent.Qwest.ReachPointTask");
    EXPECT_EQ(intro.TasksList[0]->NextTask, intro.TasksList[1]);
    // Task 4 is written inside task 3 and refers back to it while that record is still open, so
    // the link must lead to the enclosing task.
    EXPECT_EQ(intro.TasksList[2]->PrevTask, intro.TasksList[1]);
    EXPECT_EQ(intro.TasksList[2]->NextTask, nullptr);
    const Qwest& taxi = *list.qwests[1];
    EXPECT_EQ(taxi.ParentQwest, &intro);
    ASSERT_EQ(taxi.TasksList.size(), 2u);
    EXPECT_EQ(taxi.TasksList[1]->TypeName(), "Game.GlobalComponent.Qwest.LeaveACarAtPointTask");
    EXPECT_EQ(taxi.TasksList[1]->PrevTask, taxi.TasksList[0]);
}

}  // namespace
