/*
 * Tests the static calls that start the dialog of a quest or a task, against a live DialogManager.
 */
#include "quests/base_task.h"
#include "quests/dialog_manager.h"
#include "quests/qwest.h"

#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;
using Game::DialogSystem::DialogManager;
using Game::GlobalComponent::Qwest::BaseTask;
using Game::GlobalComponent::Qwest::Qwest;

namespace {

class QwestDialogTest : public engine::testing::EngineTest {
protected:
    DialogManager* dialogs = GameObject::Create("Dialogs")->AddComponent<DialogManager>();
};

// Two characters or fewer mean "no dialog"; anything longer goes to the dialog panel.
TEST_F(QwestDialogTest, OnlyADialogLongerThanTwoCharactersIsPlayed) {
    // The log shows how far a text got. The panel reports "abc" as an error because it is no
    // dialog record, so an empty log after the first two calls means they were dropped before
    // reaching it.
    LogCapture log;
    Qwest::StartSelectedDialog("ab");
    BaseTask::StartDialog("");
    EXPECT_TRUE(log.entries().empty()) << "the panel never saw them (it would refuse them as no dialog)";
    BaseTask::StartDialog("abc");
    EXPECT_EQ(log.Count(LogType::Error), 1) << "three characters reach the panel";
    EXPECT_FALSE(dialogs->IsPlaying());
    BaseTask::StartDialog(R"({"DialogName":"hello","SaveDialog":false,"Replics":[{"Actor":"Mentor","Replica":"Welcome."}]})");
    EXPECT_TRUE(dialogs->IsPlaying());
}

}  // namespace
