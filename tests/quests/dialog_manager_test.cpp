#include "quests/dialog_manager.h"

#include "platform/engine_test_support.h"
#include "ui/menu_panel_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace Game::DialogSystem;

namespace {

Dialog Make(std::string name, std::vector<Dialog::DialogReplica> lines) { return {std::move(name), false, std::move(lines)}; }

// The level's panels (the game panel open) and a dialog manager with its texts.
class DialogManagerTest : public engine::testing::EngineTest {
protected:
    DialogManagerTest() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->SetActive(false);
        gamePanel = GameObject::Create("Game", canvas->transform())->AddComponent<Animator>();
        dialogPanel = GameObject::Create("Dialog", canvas->transform())->AddComponent<Animator>();
        dialogPanel->gameObject()->SetActive(false);
        menu = canvas->AddComponent<MenuPanelManager>();
        GameObject* ui = GameObject::Create("UI");
        manager = ui->AddComponent<DialogManager>();
        manager->DialogText = GameObject::Create("Line", dialogPanel->transform())->AddComponent<Text>();
        manager->ActorText = GameObject::Create("Actor", dialogPanel->transform())->AddComponent<Text>();
        manager->DialogPanel = dialogPanel;
        manager->MenuManager = menu;
        canvas->SetActive(true);
        menu->OpenPanel(gamePanel);
    }
    ~DialogManagerTest() override { Time::SetTimeScale(1); }

    const std::string& line() const { return manager->DialogText->text; }
    const std::string& actor() const { return manager->ActorText->text; }
    // Frames until the line on screen is complete.
    void TypeOut() {
        for (int i = 0; i < 100 && !manager->ReplicaFinished(); ++i) Step();
    }

    Animator* gamePanel;
    Animator* dialogPanel;
    MenuPanelManager* menu;
    DialogManager* manager;
};

TEST_F(DialogManagerTest, WithoutAManagerStartingFailsLoudly) {
    engine::Destroy(manager->gameObject());
    Step();
    EXPECT_EQ(DialogManager::TryInstance(), nullptr);
    try {
        DialogManager::Instance();
        FAIL() << "no manager";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "DialogController is not initialized");
    }
}

// A line types one code point a frame, never half of one; a tap on a complete line clears it
// and types the next speaker's; a tap on the last complete line closes the panel.
TEST_F(DialogManagerTest, TypesEachCodePointPerFrameAndATapMovesOnThenCloses) {
    manager->StartDialog(Make("talk", {{"Ann", "aé✓"}, {"Bo", "Go"}}));
    EXPECT_EQ(menu->GetCurrentPanel(), dialogPanel);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(actor(), "Ann");
    EXPECT_EQ(line(), "a");
    Step();
    EXPECT_EQ(line(), "aé");
    EXPECT_FALSE(manager->ReplicaFinished());
    Step();
    EXPECT_EQ(line(), "aé✓");
    EXPECT_TRUE(manager->ReplicaFinished());
    Step(3);
    EXPECT_EQ(line(), "aé✓");  // it waits for the tap
    manager->Continue();
    Step();
    EXPECT_EQ(manager->LineIndex(), 1);
    Step();
    EXPECT_EQ(actor(), "Bo");
    EXPECT_EQ(line(), "G");
    TypeOut();
    EXPECT_EQ(line(), "Go");
    manager->Continue();
    Step(2);
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_EQ(menu->GetCurrentPanel(), gamePanel);
    EXPECT_FALSE(dialogPanel->gameObject()->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(DialogManagerTest, ATapWhileTypingShowsTheWholeLineAndTheNextTapMovesOn) {
    manager->StartDialog(Make("long", {{"Ann", "A long line to type"}, {"Bo", "Next"}}));
    Step();
    manager->Continue();
    Step();
    EXPECT_EQ(line(), "A long line to type");
    EXPECT_TRUE(manager->ReplicaFinished());
    manager->Continue();
    Step(2);
    EXPECT_EQ(actor(), "Bo");
    EXPECT_EQ(manager->LineIndex(), 1);
}

// The time scale the dialog found is the one it leaves: a game stopped by another panel stays
// stopped, a slowed game stays slow.
TEST_F(DialogManagerTest, ClosingRestoresTheTimeScaleFromBefore) {
    for (const float before : {1.0f, 0.5f, 0.0f}) {
        Time::SetTimeScale(before);
        manager->StartDialog(Make("one", {{"Ann", "Hi"}}));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        TypeOut();
        manager->Continue();
        Step(2);
        EXPECT_FALSE(manager->IsPlaying()) << before;
        EXPECT_EQ(Time::timeScale(), before);
    }
}

// A dialog asked for while one plays waits, once per name; the game stays stopped from the first
// dialog to the end of the last and then gets its own time scale back.
TEST_F(DialogManagerTest, DialogsQueueOncePerNameAndPlayInTurn) {
    Time::SetTimeScale(0.5f);
    manager->StartDialog(Make("A", {{"Ann", "first"}}));
    manager->StartDialog(Make("B", {{"Bo", "second"}}));
    manager->StartDialog(Make("A", {{"Ann", "again"}}));
    manager->StartDialog(Make("B", {{"Bo", "twice"}}));
    ASSERT_EQ(manager->Stash().size(), 2u);
    EXPECT_EQ(manager->Stash()[0].DialogName, "A");
    EXPECT_EQ(manager->Stash()[1].DialogName, "B");
    EXPECT_EQ(manager->Stash()[1].Replics[0].Replica, "second");

    TypeOut();
    manager->Continue();  // the last line's tap closes A from inside its typing
    Step(2);
    EXPECT_EQ(manager->Stash().size(), 1u);
    EXPECT_EQ(actor(), "Bo");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(menu->GetCurrentPanel(), dialogPanel);
    TypeOut();
    EXPECT_EQ(line(), "second");
    manager->Continue();
    Step(2);
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(menu->GetCurrentPanel(), gamePanel);

    manager->StartDialog(Make("A", {{"Ann", "played once, plays again"}}));
    EXPECT_TRUE(manager->IsPlaying());
}

TEST_F(DialogManagerTest, ADialogWithoutLinesIsSkippedAndNeverQueued) {
    LogCapture log;
    manager->StartDialog(Make("silent", {}));
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(menu->GetCurrentPanel(), gamePanel);
    manager->StartDialog(Make("A", {{"Ann", "Hi"}}));
    manager->StartDialog(Make("silent", {}));
    EXPECT_EQ(manager->Stash().size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Dialog silent has no lines."));
}

TEST_F(DialogManagerTest, TextsAndListIndicesStartDialogsAndBadOnesAreLogged) {
    LogCapture log;
    manager->StartDialog(std::string_view(R"({"DialogName":"q","SaveDialog":false,"Replics":[{"Actor":"Mentor","Replica":"Hi"}],"$type":"Game.DialogSystem.Dialog"})"));
    EXPECT_EQ(actor(), "Mentor");
    manager->ExitFromDialog();
    manager->StartDialog(std::string_view(R"({"DialogName":"q","Replics":[{"Actor":"Mentor"}]})"));
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_TRUE(log.Contains(LogType::Error, R"(dialog text "{"DialogName":"q","Replics":[{"Actor":"M...": Replics[0]: missing "Replica")"));

    manager->Dialogs = {Make("listed", {{"Cy", "From the list"}})};
    manager->StartDialog(1);
    EXPECT_FALSE(manager->IsPlaying());
    manager->StartDialog(0);
    EXPECT_EQ(actor(), "Cy");
}

}  // namespace
