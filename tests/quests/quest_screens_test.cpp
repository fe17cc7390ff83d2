/*
 * Tests the quest screens on small object trees built by hand: the completion panel with its
 * reward lines, the quest list, the arrow switch and the direction arrow. The panel tests show a
 * reward and read back the lines, the time scale and the back button state. The list and arrow
 * tests share a hub, whose running and marked quests decide what is displayed; the list reads them
 * when its object is switched on, the arrow as frames run. Step advances those frames, so a
 * destroyed object or a per-frame reaction is checked only after it.
 */
#include "quests/direction_arrow.h"
#include "quests/qwest_arrow_toggle.h"
#include "quests/qwest_complete_line_content.h"
#include "quests/qwest_complete_panel.h"
#include "quests/qwest_panel_manager.h"
#include "quests/qwest_ui_record.h"

#include "reward_world.h"

#include "core/base_profile.h"
#include "core/gameplay_utils.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "platform/render.h"
#include "quests/base_task.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"
#include "quests/qwest_timer_manager.h"
#include "ui/back_button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace engine;
using namespace Game::GlobalComponent::Qwest;
using Game::Character::PlayerInfoManager;
using Game::Character::CharacterController::Faction;

namespace {

// As a vector, a colour can be compared with EXPECT_EQ, which prints its four numbers when the
// check fails.
std::vector<float> Rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

// A task that points at a given place.
class PointingTask : public BaseTask {
public:
    // Tasks on which this is not called have no target, and the arrow tests rely on that for a
    // marked quest that leads nowhere.
    void PointAt(Transform* target) { Target = target; }
};

// The completion panel with its fade group, header and the two line templates.
class CompletePanelTest : public reward_testing::RewardWorld {
protected:
    // The component sits on a root that stays active, while the child it shows starts hidden.
    // Tests can therefore tell an open panel from a closed one by the child's active flag alone.
    void SetUp() override {
        RewardWorld::SetUp();
        GameObject* root = GameObject::Create("CompletePanel");
        panel = root->AddComponent<QwestCompletePanel>();
        GameObject* shown = GameObject::Create("Panel", root->transform());
        shown->SetActive(false);
        panel->MissionCompletePanel = shown;
        panel->CanvasGroup = shown->AddComponent<CanvasGroup>();
        panel->HeaderText = GameObject::Create("Header", shown->transform())->AddComponent<Text>();
        panel->ContentContainer = GameObject::Create("Content", shown->transform())->transform();
        panel->LineWithTextSample = MakeLine("TextLine");
        panel->LineWithImageSample = MakeLine("ImageLine");
        Step();
    }
    void TearDown() override {
        // The back button state is static and outlives the test. An open panel switches it off, so
        // a test that ends with the panel showing would otherwise pass that state on to the next
        // one.
        Game::UI::BackButton::ChangeBackButtonsStatus(true);
        RewardWorld::TearDown();
    }

    // Builds an inactive template with both a text and an image part. The name matters: TextLines
    // recognises the copies by it.
    GameObject* MakeLine(const std::string& name) {
        GameObject* line = GameObject::Create(name);
        line->SetActive(false);
        auto* content = line->AddComponent<QwestCompleteLineContent>();
        content->TextSample = GameObject::Create("Text", line->transform())->AddComponent<Text>();
        content->ImageSample = GameObject::Create("Image", line->transform())->AddComponent<Image>();
        return line;
    }

    struct Line {
        std::string text;
        std::vector<float> color;
    };
    // Collects the visible text lines in child order, with text and colour, so a test can compare
    // the whole list at once.
    std::vector<Line> TextLines() const {
        std::vector<Line> lines;
        Transform* content = panel->ContentContainer.Get();
        for (int i = 0; i < content->childCount(); ++i) {
            GameObject* line = content->GetChild(i)->gameObject();
            // A copy keeps its template's name as part of its own, so the search leaves out image
            // lines; inactive children do not count as shown.
            if (!line->activeSelf() || line->name().find("TextLine") == std::string::npos) continue;
            const Text* text = line->GetComponent<QwestCompleteLineContent>()->TextSample.Get();
            lines.push_back({text->text, Rgba(text->color)});
        }
        return lines;
    }

    QwestCompletePanel* panel = nullptr;
};

TEST_F(CompletePanelTest, TheRegisteredPanelOrALoudError) {
    EXPECT_EQ(&QwestCompletePanel::Instance(), panel);
    // The destroyed object is gone only after the next step, so Instance is asked after that.
    Destroy(panel->gameObject());
    Step();
    // The exception is caught by hand because its exact message is checked, not just its type.
    try {
        QwestCompletePanel::Instance();
        FAIL() << "no panel";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Qwest Complete Panel Not Find");
    }
}

TEST_F(CompletePanelTest, EachPartOfTheRewardHasItsLine) {
    const std::vector<float> white{1, 1, 1, 1};
    const std::vector<float> green{0, 1, 0, 1};
    const std::vector<float> red{1, 0, 0, 1};
    auto* hero = GameObject::Create("Hero")->AddComponent<Game::Character::CharacterController::Player>();
    GameObject::Create("Players")->AddComponent<Game::Character::CharacterController::PlayerManager>();
    struct Case {
        const char* name;
        UniversalReward reward;
        int vip;
        bool transformer;
        std::vector<std::string> lines;
    };
    // The reward fields are experience, money, gems flag, item ID and relations. At VIP 2, 1000
    // money brings 200 more, a tenth per level, while 50 experience brings 20 more, a fifth per
    // level. Money turned into experience for the robot form keeps the money rate: 1000 at VIP 1
    // brings 100. A relation line shows only the sign of the change, so 5 and -5 differ by their
    // first character and 0 gives no line.
    const Case cases[] = {
        {"money and experience, joined without blanks", {50, 1000, false, 0, {}}, 0, false, {"+1000 $!", "+50 EXP!"}},
        {"both with their VIP bonus", {50, 1000, false, 0, {}}, 2, false, {"+1000 + 200 $!", "+50 + 20 EXP!"}},
        {"gems without the bonus", {0, 500, true, 0, {}}, 2, false, {"+500 gems!"}},
        {"the robot form hides money at VIP 0", {0, 1000, false, 0, {}}, 0, true, {}},
        {"and shows it as experience above", {0, 1000, false, 0, {}}, 1, true, {"+1000 + 100 EXP!"}},
        {"relations, none for 0", {0, 0, false, 0, {{Faction::Police, 5}, {Faction::Gang, 0}, {Faction::Police, -5}}}, 0, false,
         {"+Police respect", "-Police respect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerInfoManager::SetVipLevel(c.vip);
        hero->IsTransformer = c.transformer;
        panel->ShowCompletedQwestInfo(QwestCompletePanel::CompleteHeader, c.reward);
        EXPECT_EQ(panel->HeaderText->text, "Mission complete");
        // No step runs between showing the panel and reading it, and the panel is not closed
        // between rows, so lines of the previous row must already be out of the count here.
        const std::vector<Line> lines = TextLines();
        ASSERT_EQ(lines.size(), c.lines.size()) << "a second panel replaces the first list";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i]);
            const bool relation = lines[i].text.find("respect") != std::string::npos;
            // Money, gem and experience lines are white; a relation line is green or red according
            // to its leading sign.
            EXPECT_EQ(lines[i].color, !relation ? white : lines[i].text[0] == '+' ? green : red);
        }
    }
}

TEST_F(CompletePanelTest, AnItemShowsItsIcon) {
    auto* item = MakeItem(300, "Jacket");
    item->ShopVariables.ItemIcon = Sprite::Create(Texture2D::Create(2, 2), {0, 0, 1, 1});
    // The catalogue is initialised after the item and its icon exist, so that the panel can find
    // the item by its ID.
    catalogue->Init();
    UniversalReward reward;
    reward.ItemRewardID = 300;
    panel->ShowCompletedQwestInfo("Done", reward);
    Transform* content = panel->ContentContainer.Get();
    // The reward holds nothing but the item, so the icon line must be the only child.
    ASSERT_EQ(content->childCount(), 1);
    EXPECT_EQ(content->GetChild(0)->GetComponent<QwestCompleteLineContent>()->ImageSample->sprite.Get(),
              item->ShopVariables.ItemIcon.Get());
}

TEST_F(CompletePanelTest, ARewardThatPaysNothingShowsNoPanel) {
    panel->ShowCompletedQwestInfo("Done", UniversalReward{});
    EXPECT_FALSE(panel->MissionCompletePanel->activeSelf());
    EXPECT_FALSE(panel->RewardShow());
    // A time scale of 1 shows that play was not stopped for a panel that did not open.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// The panel keeps play stopped while it shows: when it opened over a pause that then ends, it
// stops play itself. The close restarts play only when the panel stopped it.
TEST_F(CompletePanelTest, ThePanelHoldsPlayAndTheCloseRestartsOnlyWhatItStopped) {
    UniversalReward reward;
    reward.MoneyReward = 1000;
    const struct {
        const char* name;
        bool pausedBefore;
        bool pauseEndsWhileShown;
        float afterClose;
    } cases[] = {
        {"running", false, false, 1},
        {"over a pause that ends", true, true, 1},
        {"over a pause that stays", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pausedBefore) GameplayUtils::PauseGame();
        panel->ShowCompletedQwestInfo("Done", reward);
        EXPECT_TRUE(panel->MissionCompletePanel->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        EXPECT_FALSE(Game::UI::BackButton::BackButtonsActive());
        if (c.pauseEndsWhileShown) {
            GameplayUtils::ResumeGame();  // the dialog behind it closes
            // The panel reacts to the ended pause while frames run, so one step is needed before
            // the time scale is back at 0.
            Step();
            EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "stopped again by the panel";
        }
        // With the group already faded out, the close has no fade to wait for and two steps are
        // enough.
        panel->CanvasGroup->alpha = 0;
        panel->HideQwestInfo();
        Step(2);
        EXPECT_FALSE(panel->MissionCompletePanel->activeSelf());
        EXPECT_FALSE(panel->RewardShow());
        EXPECT_TRUE(Game::UI::BackButton::BackButtonsActive());
        // In the last row the pause was there before the panel and never ended, so the time scale
        // stays 0 after the close.
        EXPECT_FLOAT_EQ(Time::timeScale(), c.afterClose);
        // Ends the pause that the last row leaves behind, and the alpha is restored as well, so
        // each row starts from the same state.
        GameplayUtils::ResumeGame();
        panel->CanvasGroup->alpha = 1;
    }
}

// The close waits for the fade; a fade that never comes ends after DeactivateDelay of real time,
// since game time stands still while the panel shows.
TEST_F(CompletePanelTest, TheCloseWaitsForTheFadeAtMostItsDelay) {
    UniversalReward reward;
    reward.ExperienceReward = 10;
    // A step is 0.02 s. After 40 steps 0.8 s have passed, after 5 more 0.9 s, and after another 10
    // it is 1.1 s, beyond the delay of 1 s, so the panel closes although its alpha never reached
    // 0.
    panel->DeactivateDelay = 1;
    panel->ShowCompletedQwestInfo("Done", reward);
    panel->HideQwestInfo();
    Step(40);
    EXPECT_TRUE(panel->RewardShow()) << "0.8 s, still fading";
    // A half-done fade must not count as finished.
    panel->CanvasGroup->alpha = 0.5f;
    Step(5);
    EXPECT_TRUE(panel->RewardShow());
    Step(10);
    EXPECT_FALSE(panel->RewardShow());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// A completed quest shows what it paid when its panel flag is set.
TEST_F(CompletePanelTest, ACompletedQuestShowsItsRewardWhenItAsks) {
    // The round without the flag comes first; a panel opened by the other round would still be
    // showing and spoil the check.
    for (const bool asks : {false, true}) {
        SCOPED_TRACE(asks);
        BaseTask last;
        Qwest quest({&last});
        quest.QwestTitle = "First steps";
        quest.Rewards.MoneyReward = 500;
        quest.ShowQwestCompletePanel = asks;
        // The quest has a single task, and moving to no task completes it, which is what pays the
        // reward and may open the panel.
        quest.MoveToTask(nullptr);
        EXPECT_EQ(panel->RewardShow(), asks);
        if (asks) {
            EXPECT_EQ(TextLines().front().text, "+500 $!");
        }
    }
}

// The quest list and the arrow, over a hub with a few quests.
class QuestListTest : public reward_testing::RewardWorld {
protected:
    void SetUp() override {
        RewardWorld::SetUp();
        hub = GameObject::Create("Hub")->AddComponent<GameEventManager>();
        for (int i = 0; i < 3; ++i) {
            tasks[i].TaskText = "task " + std::to_string(i);
            // The assignment replaces the whole quest, so the name and title are set after it.
            quests[i] = Qwest({&tasks[i]});
            quests[i].Name = "q" + std::to_string(i);
            quests[i].QwestTitle = "Quest " + std::to_string(i);
        }
        Texture2D* atlas = Texture2D::Create(4, 4);
        GameObject* list = GameObject::Create("List");
        // The list is kept inactive while its sprites and lines are added, so its first opening
        // finds them all.
        list->SetActive(false);
        manager = list->AddComponent<QwestPanelManager>();
        // The two sprites are separate objects, so a test can tell a marked line from an unmarked
        // one by comparing them.
        manager->markSprite = Sprite::Create(atlas, {0, 0, 1, 1});
        manager->defaultSprite = Sprite::Create(atlas, {1, 0, 1, 1});
        for (int i = 0; i < 3; ++i) {
            GameObject* line = GameObject::Create("Line" + std::to_string(i), list->transform());
            line->AddComponent<Image>();
            GameObject::Create("Label", line->transform())->AddComponent<Text>();
            manager->Records.emplace_back(line->AddComponent<QwestUIRecord>());
        }
    }

    QwestUIRecord* Record(int i) const { return manager->Records[static_cast<std::size_t>(i)].Get(); }
    // The true argument includes inactive objects, so a label can be read even when its line is
    // hidden.
    std::string Label(int i) const { return Record(i)->GetComponentInChildren<Text>(true)->text; }
    // Switching on an object that is already active does nothing, so it is switched off first;
    // each call then counts as a new opening.
    void Open() {
        manager->gameObject()->SetActive(false);
        manager->gameObject()->SetActive(true);
    }

    GameEventManager* hub = nullptr;
    PointingTask tasks[3];
    Qwest quests[3];
    QwestPanelManager* manager = nullptr;
};

TEST_F(QuestListTest, OpeningListsTheRunningQuestsAndMarksTheMarkedOne) {
    Open();
    EXPECT_TRUE(Record(0)->gameObject()->activeSelf()) << "no quest runs";
    EXPECT_FALSE(Record(1)->gameObject()->activeSelf());
    EXPECT_FALSE(Record(2)->gameObject()->activeSelf());

    hub->ActiveQwests = {&quests[0], &quests[1], &quests[2]};
    hub->MarkedQwest = &quests[1];
    Open();
    EXPECT_FALSE(Record(0)->gameObject()->activeSelf());
    EXPECT_EQ(Record(1)->Qwest, &quests[0]);
    EXPECT_EQ(Label(1), "Quest 0: task 0");
    EXPECT_EQ(Record(2)->Qwest, &quests[1]);
    EXPECT_EQ(Label(2), "Quest 1: task 1");
    EXPECT_EQ(Record(1)->GetComponent<Image>()->sprite, manager->defaultSprite);
    EXPECT_EQ(Record(2)->GetComponent<Image>()->sprite, manager->markSprite);

    hub->ActiveQwests = {&quests[2]};
    Open();
    EXPECT_EQ(Record(1)->Qwest, &quests[2]);
    EXPECT_EQ(Record(2)->Qwest, nullptr) << "rebuilt, not kept";
    EXPECT_FALSE(Record(2)->gameObject()->activeSelf());
}

TEST_F(QuestListTest, WithoutAHubOpeningChangesNothing) {
    Destroy(hub->gameObject());
    Step();
    // The quest is put on the line by hand; if opening rebuilt the list without a hub, this value
    // would be lost.
    Record(1)->Qwest = &quests[0];
    Open();
    EXPECT_EQ(Record(1)->Qwest, &quests[0]);
    EXPECT_TRUE(Record(1)->gameObject()->activeSelf());
}

TEST_F(QuestListTest, AClickMarksTheLinesQuestUnlessAKillCountTaskRuns) {
    hub->ActiveQwests = {&quests[0], &quests[1]};
    hub->MarkedQwest = &quests[0];
    Open();
    hub->MassacreTaskActive = true;
    Record(2)->RecordClick();
    EXPECT_EQ(hub->MarkedQwest, &quests[0]);
    hub->MassacreTaskActive = false;
    Record(2)->RecordClick();
    EXPECT_EQ(hub->MarkedQwest, &quests[1]);
    Record(0)->RecordClick();
    EXPECT_EQ(hub->MarkedQwest, &quests[1]) << "the free line marks nothing";
}

// Giving up fails the line's quest, which is offered again, and ends only its own countdown.
TEST_F(QuestListTest, GivingUpFailsTheQuestAndEndsOnlyItsCountdown) {
    auto* timer = GameObject::Create("Timer")->AddComponent<QwestTimerManager>();
    hub->ActiveQwests = {&quests[0], &quests[1]};
    Open();
    timer->StartCountdown(60, &quests[1]);
    Record(1)->CancelQwest();
    EXPECT_TRUE(timer->Running()) << "another quest's countdown";
    EXPECT_EQ(hub->ActiveQwests, std::vector<Qwest*>{&quests[1]});
    EXPECT_EQ(hub->availableQwests, std::vector<Qwest*>{&quests[0]});
    Record(2)->CancelQwest();
    EXPECT_FALSE(timer->Running());
    EXPECT_TRUE(hub->ActiveQwests.empty());
}

TEST_F(QuestListTest, TheArrowSwitchStoresItsChoiceAndShowsIt) {
    GameObject* object = GameObject::Create("ArrowSwitch");
    // The object is inactive while the components are added, so both are present when it is first
    // switched on and the stored choice is applied.
    object->SetActive(false);
    auto* toggle = object->AddComponent<Toggle>();
    auto* arrowToggle = object->AddComponent<QwestArrowToggle>();
    object->SetActive(true);
    EXPECT_TRUE(toggle->isOn()) << "shown by default";
    arrowToggle->Toggle(false);
    // The fallback is the opposite of the expected value, so a key that was never stored cannot
    // pass the check. The later check for true uses false in the same way.
    EXPECT_FALSE(BaseProfile::ResolveValue("QwestArrow", true));
    // Switching the object off and on makes the toggle take its state from the profile again.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(toggle->isOn());
    arrowToggle->Toggle(true);
    EXPECT_TRUE(BaseProfile::ResolveValue("QwestArrow", false));
}

class DirectionArrowTest : public QuestListTest {
protected:
    // Places the hero at (10, 0, 20) with an aim offset of 1 up and gives the arrow a shift of 2
    // up, so the arrow stands at height 3. The target is at the same height, 30 units ahead along
    // z. Only quest 0 gets a target.
    void SetUp() override {
        QuestListTest::SetUp();
        hero = GameObject::Create("Hero")->AddComponent<Game::Character::CharacterController::Player>();
        hero->SetNPCShootVectorOffset({0, 1, 0});
        GameObject::Create("Players")->AddComponent<Game::Character::CharacterController::PlayerManager>();
        hero->transform()->SetPosition({10, 0, 20});
        target = GameObject::Create("Target")->transform();
        target->SetPosition({10, 3, 50});
        tasks[0].PointAt(target);
        GameObject* object = GameObject::Create("Arrow");
        visual = GameObject::Create("Shape", object->transform());
        arrow = object->AddComponent<DirectionArrow>();
        arrow->Shift = {0, 2, 0};
    }

    Game::Character::CharacterController::Player* hero = nullptr;
    Transform* target = nullptr;
    GameObject* visual = nullptr;
    DirectionArrow* arrow = nullptr;
};

// With nothing marked the arrow hides its shape but keeps running, so marking a quest later
// brings it back.
TEST_F(DirectionArrowTest, TheArrowHidesItsShapeAndComesBackWithAMark) {
    Step();
    EXPECT_FALSE(visual->activeSelf());
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    hub->MarkedQwest = &quests[1];  // a quest without a target
    Step();
    EXPECT_FALSE(visual->activeSelf());
    hub->MarkedQwest = &quests[0];
    Step();
    EXPECT_TRUE(visual->activeSelf());
}

TEST_F(DirectionArrowTest, OnFootItStandsAboveTheHeroBobbingAndLooksAtTheTarget) {
    hub->MarkedQwest = &quests[0];
    Step();
    // Shift plus the hero's aim offset, and the bob along its forward at phase 0 (cos 0 = 1).
    const Vector3 expected = Vector3(10, 3, 20) + Vector3::forward * 0.3f;
    EXPECT_NEAR((arrow->transform()->position() - expected).magnitude(), 0, 1e-4f);
    Step();
    EXPECT_NEAR(Vector3::Angle(arrow->transform()->forward(), target->position() - arrow->transform()->position()), 0, 0.5f);
}

TEST_F(DirectionArrowTest, TheBobPhaseRunsFromMinusPiToPi) {
    hub->MarkedQwest = &quests[0];
    float previous = 0;
    bool wrapped = false;
    // Each step must raise the phase or keep it, except at the wrap. There it starts again at
    // exactly -PI and does not carry over how far it went past PI.
    for (int i = 0; i < 40; ++i) {
        Step();
        const float phase = arrow->AnimValue();
        EXPECT_GE(phase, -Mathf::PI);
        EXPECT_LE(phase, Mathf::PI);
        if (phase < previous) {
            EXPECT_FLOAT_EQ(phase, -Mathf::PI);
            wrapped = true;
        }
        previous = phase;
    }
    // Without this check a phase that never moved would pass all the others.
    EXPECT_TRUE(wrapped);
}

}  // namespace
