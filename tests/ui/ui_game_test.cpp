/*
 * Tests the level screen and what hangs on it: pausing, the yes/no dialog, the level's end with
 * its stored records, the displays, leaving to the menu, the back button and the weapon buttons.
 * The parts meet in shared state, namely the time scale, the static completed flag and the stored
 * profile, so the fixture builds a new runtime for each test on top of the profile store.
 * Questions from the screen and from locked weapon slots reach the one dialog without a test
 * handing it over. Most results are read right after a call; frames run where input or a scene
 * load needs them.
 */
#include "ui/back_button.h"
#include "ui/levels_profile.h"
#include "ui/m_application.h"
#include "ui/menu_panel_manager.h"
#include "ui/ui_game.h"
#include "ui/ui_weapon_helper.h"
#include "ui/universal_yes_no_panel.h"

#include "combat/weapon.h"
#include "combat/weapon_controller.h"
#include "core/gameplay_utils.h"
#include "core/profile_fixture.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "progression/game_item.h"
#include "progression/player_info_manager.h"
#include "progression/shop_manager.h"

#include <chrono>
#include <memory>
#include <string>

using namespace engine;
using Game::Shop::ShopManager;
using Game::UI::UIGame;
using Game::UI::UIWeaponHelper;
using Game::UI::UniversalYesNoPanel;
using namespace Game::Weapons;

namespace {

// A weapon whose three attacks do nothing, so choosing one changes nothing beyond the controller's
// state.
class IdleWeapon : public Weapon {
public:
    void Attack(HitEntity*) override {}
    void Attack(HitEntity*, Vector3) override {}
    void Attack(HitEntity*, HitEntity*) override {}
};

// Owns the runtime; the plain pointers lead to objects living in it and are not to be used once
// TearDown has dropped it.
class LevelScreenTest : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The runtime must exist before the first GameObject::Create, and the profile store before
        // the runtime.
        runtime = std::make_unique<Runtime>();
        ShopManager::LoadBI();
        screen = GameObject::Create("UI")->AddComponent<UIGame>();
        GameObject* dialogObject = GameObject::Create("YesNo");
        dialog = dialogObject->AddComponent<UniversalYesNoPanel>();
        dialog->Content = GameObject::Create("Content", dialogObject->transform());
        dialog->HeaderContent = GameObject::Create("Header", dialogObject->transform());
        dialog->HeaderText = GameObject::Create("HeaderText")->AddComponent<Text>();
        dialog->MessageText = GameObject::Create("MessageText")->AddComponent<Text>();
        dialog->YesButton = GameObject::Create("Yes")->AddComponent<Button>();
        // New objects are active, so the content is switched off by hand. The tests read its
        // active state as the sign of an open question.
        dialog->Content->SetActive(false);
    }
    void TearDown() override {
        // The scene goes first, so components that end with it still find the profile store in
        // place.
        runtime.reset();
        ProfileTest::TearDown();
    }

    std::unique_ptr<Runtime> runtime;
    UIGame* screen = nullptr;
    UniversalYesNoPanel* dialog = nullptr;
};

TEST_F(LevelScreenTest, PauseTellsItsListenersWhilePlayStillRunsThenStopsIt) {
    // -1 marks a listener that was never called. Hearing 1 proves that the event comes before the
    // stop; after it, the listener would hear 0.
    float timeScaleHeard = -1;
    screen->OnPausePanelOpen.Subscribe([&] { timeScaleHeard = Time::timeScale(); });
    screen->Pause();
    EXPECT_FLOAT_EQ(timeScaleHeard, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    screen->Resume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(LevelScreenTest, TheDialogStopsPlayOnlyWhenItWasRunningAndRunsTheChosenAction) {
    struct Case {
        bool pausedBefore;
        bool yes;
    };
    // All four combinations run on the same screen and dialog, so each also proves that the one
    // before left nothing behind.
    for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(std::to_string(c.pausedBefore) + " " + std::to_string(c.yes));
        if (c.pausedBefore) screen->Pause();
        int yes = 0;
        int no = 0;
        float scaleDuringAction = -1;
        // Both actions note the time scale they see, which shows that they run before the dialog
        // gives back the old one.
        dialog->DisplayOffer("Head", "Sure?", [&] { ++yes; scaleDuringAction = Time::timeScale(); },
                             [&] { ++no; scaleDuringAction = Time::timeScale(); }, false);
        EXPECT_TRUE(dialog->Content->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        c.yes ? dialog->YesClick() : dialog->NoClick();
        EXPECT_EQ(yes, c.yes ? 1 : 0);
        EXPECT_EQ(no, c.yes ? 0 : 1);
        EXPECT_FLOAT_EQ(scaleDuringAction, 0) << "actions run while play stands still";
        // The dialog returns to the scale it found. Opened during a pause, it leaves 0; opened
        // during play, it restores 1.
        EXPECT_FLOAT_EQ(Time::timeScale(), c.pausedBefore ? 0 : 1);
        EXPECT_FALSE(dialog->Content->activeSelf());
        // After the paused cases the scale is still 0, and the next case needs running play to
        // start from.
        screen->Resume();
    }
}

TEST_F(LevelScreenTest, TheShortOfferHasNoHeaderAndNoNoAction) {
    int yes = 0;
    // This overload takes only a message and a yes action, so answering no must close the dialog
    // without calling an empty action.
    dialog->DisplayOffer("Second", [&] { ++yes; });
    EXPECT_FALSE(dialog->HeaderContent->activeSelf());
    EXPECT_EQ(dialog->MessageText->text, "Second");
    EXPECT_TRUE(dialog->YesButton->interactable());
    dialog->NoClick();
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(dialog->Content->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// A question asked while another is open waits its turn: both callers get their answer, and
// play restarts only after the last one closes.
TEST_F(LevelScreenTest, ASecondQuestionWaitsForTheFirstAnswer) {
    // One string collects the answers, so it shows both which action ran and in what order.
    std::string answers;
    // The last argument decides the yes button: true greys it out and false leaves it usable. It
    // belongs to the question and must wait in the queue with its texts and actions.
    dialog->DisplayOffer("Repair", "Watch a video?", [&] { answers += "repair-yes "; }, [&] { answers += "repair-no "; }, true);
    dialog->DisplayOffer("Exit game", "Are you sure?", [&] { answers += "exit-yes "; }, [&] { answers += "exit-no "; }, false);
    EXPECT_EQ(dialog->MessageText->text, "Watch a video?") << "the open question stays";
    EXPECT_FALSE(dialog->YesButton->interactable());
    // The no button answers even while yes is greyed out. The answer goes to the first question,
    // then the second takes over the panel with its own header, message and button state.
    dialog->NoClick();
    EXPECT_TRUE(dialog->Content->activeSelf());
    EXPECT_EQ(dialog->HeaderText->text, "Exit game");
    EXPECT_EQ(dialog->MessageText->text, "Are you sure?");
    EXPECT_TRUE(dialog->YesButton->interactable());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "still stopped between the questions";
    dialog->YesClick();
    EXPECT_EQ(answers, "repair-no exit-yes ");
    EXPECT_FALSE(dialog->Content->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// An answer that asks again gets its question shown next; hiding drops only the open question.
TEST_F(LevelScreenTest, AnActionMayAskAgainAndHidingShowsTheNextQuestion) {
    int second = 0;
    // "Third" is already waiting when the yes answer to "First" runs and adds "Second". The queue
    // is then "Third", "Second", so a question asked from inside an action goes to the back.
    dialog->DisplayOffer("First", [&] { dialog->DisplayOffer("Second", [&] { ++second; }); });
    dialog->DisplayOffer("Third", [&] { ++second; });
    dialog->YesClick();
    EXPECT_EQ(dialog->MessageText->text, "Third") << "asked earlier, shown first";
    // Hiding runs neither action. "Second" and "Third" raise the same counter, so the final 1 also
    // proves that "Third" was dropped silently.
    dialog->HidePanel();
    EXPECT_EQ(dialog->MessageText->text, "Second");
    dialog->YesClick();
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// The level's end: panels of the level screen's switcher and the stored level records.
class LevelEndTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        GameObject* canvas = GameObject::Create("Canvas");
        // Both panels are children of the canvas that carries the panel manager, and both start
        // switched off, so an active one has been opened by the level's end.
        screen->WinPanel = GameObject::Create("Win", canvas->transform())->AddComponent<Animator>();
        screen->LoosePanel = GameObject::Create("Loose", canvas->transform())->AddComponent<Animator>();
        screen->WinPanel->gameObject()->SetActive(false);
        screen->LoosePanel->gameObject()->SetActive(false);
        screen->PanelManager = canvas->AddComponent<MenuPanelManager>();
        // With level 3 current, results go to record 3 and a win opens record 4.
        MApplication::SetCurrentLevel(3);
    }
    void TearDown() override {
        // The current level is static and survives the runtime, so it is put back for the tests
        // that follow.
        MApplication::SetCurrentLevel(1);
        LevelScreenTest::TearDown();
    }
};

TEST_F(LevelEndTest, OnlyTheFirstEndOpensItsPanelAndStopsPlay) {
    EXPECT_FALSE(UIGame::IsCompleted());
    screen->Win();
    EXPECT_TRUE(UIGame::IsCompleted());
    EXPECT_TRUE(screen->WinPanel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // The record is set to no stars after the first win. If the second Win call were counted, its
    // stars would show up here.
    LevelsProfile::SetLevelInfo(3, {true, 0});
    screen->Loose();
    screen->Win();
    EXPECT_FALSE(screen->LoosePanel->gameObject()->activeSelf());
    EXPECT_EQ(LevelsProfile::GetLevelInfo(3).StarsCount, 0) << "the records are touched once";
    // A new level screen is a new level.
    GameObject::Create("UI2")->AddComponent<UIGame>();
    // The completed flag is static, and creating a new level screen clears it. Without that, no
    // later level could end.
    EXPECT_FALSE(UIGame::IsCompleted());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(LevelEndTest, AWinKeepsTheBestStarsAndOpensTheNextLevel) {
    // Each row holds the records of levels 3 and 4 before the win, the stars won, and what must
    // remain. The larger star count stays: 1 stored and 2 won give 2, while 3 stored and 2 won
    // give 3. Opening level 4 must not reset its stars, so the last row keeps 2.
    const struct {
        const char* name;
        LevelInfo stored;
        LevelInfo next;
        int stars;
        int expectedStars;
        LevelInfo expectedNext;
    } cases[] = {
        {"fewer stars stored", {true, 1}, {false, 0}, 2, 2, {true, 0}},
        {"more stars stored", {true, 3}, {false, 0}, 2, 3, {true, 0}},
        {"the next level keeps its stars", {true, 0}, {true, 2}, 1, 1, {true, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelsProfile::SetLevelInfo(3, c.stored);
        LevelsProfile::SetLevelInfo(4, c.next);
        // Each case needs its own screen, since only the first end of a level counts. This screen
        // has no panels assigned, so completing must work without them.
        GameObject::Create("Screen")->AddComponent<UIGame>()->Complete(true, c.stars);
        EXPECT_EQ(LevelsProfile::GetLevelInfo(3).StarsCount, c.expectedStars);
        EXPECT_EQ(LevelsProfile::GetLevelInfo(4).IsAvailable, c.expectedNext.IsAvailable);
        EXPECT_EQ(LevelsProfile::GetLevelInfo(4).StarsCount, c.expectedNext.StarsCount);
    }
    // These are the texts left by the last case. The spelling of the key is part of the stored
    // format, and changing it would leave records already saved unread.
    EXPECT_EQ(Stored("v1_3_LevelInfo_4_LevelInfo.isAvaiable"), R"({"$content":true,"$type":"System.Boolean"})");
    EXPECT_EQ(Stored("v1_3_LevelInfo_4_LevelInfo.StarsCount"), R"({"$content":2,"$type":"System.Int32"})");
}

TEST_F(LevelEndTest, ALossOpensItsPanelAndStoresNothing) {
    screen->Loose();
    EXPECT_TRUE(screen->LoosePanel->gameObject()->activeSelf());
    EXPECT_FALSE(screen->WinPanel->gameObject()->activeSelf());
    // "<absent>" means that the key was never written, which is stricter than a stored false.
    EXPECT_EQ(Stored("v1_3_LevelInfo_4_LevelInfo.isAvaiable"), "<absent>");
}

TEST_F(LevelScreenTest, TheDisplaysShowTheirValuesWhenSet) {
    // No display is assigned yet, so these calls must pass over null fields without failing.
    screen->SetTime(std::chrono::milliseconds(83'456));
    screen->SetScore(12);
    screen->SetProgress(0.5f);  // no slider: nothing
    screen->Timer = GameObject::Create("Timer")->AddComponent<Text>();
    screen->Score = GameObject::Create("Score")->AddComponent<Text>();
    screen->HpBar = GameObject::Create("Hp")->AddComponent<Slider>();
    // A slider starts with a range of 0 to 1, which would cut 42 to 1.
    screen->HpBar->SetMaxValue(100);
    const struct {
        long long ms;
        const char* text;
    } times[] = {{83'456, "01:23.4"}, {0, "00:00.0"}, {3'599'999, "59:59.9"}, {3'600'000, "00:00.0"}};
    for (const auto& t : times) {
        screen->SetTime(std::chrono::milliseconds(t.ms));
        EXPECT_EQ(screen->Timer->text, t.text);
    }
    screen->SetScore(1250);
    EXPECT_EQ(screen->Score->text, "1250");
    screen->SetHP(42);
    EXPECT_FLOAT_EQ(screen->HpBar->value(), 42);
}

// Leaving asks first; only the yes answer tells the listeners and loads the menu.
TEST_F(LevelScreenTest, LeavingToTheMenuAsksFirst) {
    int told = 0;
    screen->OnExitInMenu.Subscribe([&] { ++told; });
    // Asking has no effect of its own: the listeners stay untold until yes, and a no simply lets
    // play go on.
    screen->ExitInMenu();
    EXPECT_EQ(dialog->HeaderText->text, "Exit game");
    EXPECT_EQ(dialog->MessageText->text, "Are you sure?");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    dialog->NoClick();
    EXPECT_EQ(told, 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    screen->ExitInMenu();
    dialog->YesClick();
    EXPECT_EQ(told, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "the dialog restarts play before the menu replaces the level";
    // The menu is loaded with the next frame, so the active scene is read only after it.
    runtime->Frame(0.02);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

// The pause button opens the pause panel and stops play, and closes it again; an ended level
// has no pause.
TEST_F(LevelScreenTest, ThePauseButtonOpensAndClosesThePausePanel) {
    // The virtual button has to be registered before it can be pressed, as nothing else in this
    // scene registers it.
    VirtualInput::RegisterButton(UIGame::PauseButton);
    GameObject* panel = GameObject::Create("PausePanel");
    panel->SetActive(false);
    screen->PausePanel = panel->AddComponent<Animator>();
    int told = 0;
    screen->OnPausePanelOpen.Subscribe([&] { ++told; });
    // Press and release get a frame each, so the next call is a new press. The second call comes
    // while the time scale is 0, so the screen must read the button even when play stands still.
    auto press = [&] {
        VirtualInput::PressButton(UIGame::PauseButton);
        runtime->Frame(0.02);
        VirtualInput::ReleaseButton(UIGame::PauseButton);
        runtime->Frame(0.02);
    };
    press();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(told, 1) << "the values are saved as the panel opens";
    press();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // Once the level has ended, the same press must leave the pause panel closed. No losing panel
    // is assigned here, so ending must also work without one.
    screen->Loose();
    press();
    EXPECT_FALSE(panel->activeSelf());
    // Takes back the registration made above, so the name is free again for whoever registers it
    // next.
    VirtualInput::UnregisterButton(UIGame::PauseButton);
}

// The back key clicks every back button while the shared switch is on.
TEST_F(LevelScreenTest, TheBackKeyClicksBackButtonsWhileTheyAreOn) {
    GameObject* object = GameObject::Create("Back");
    auto* button = object->AddComponent<Button>();
    object->AddComponent<Game::UI::BackButton>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    InputSystem& devices = runtime->System<InputSystem>();
    // The key is released before the next call, because a key that stays down gives no new press
    // and no further click.
    auto escape = [&] {
        devices.KeyEvent(KeyCode::Escape, true);
        runtime->Frame(0.02);
        devices.KeyEvent(KeyCode::Escape, false);
        runtime->Frame(0.02);
    };
    escape();
    EXPECT_EQ(clicks, 1);
    Game::UI::BackButton::ChangeBackButtonsStatus(false);
    escape();
    EXPECT_EQ(clicks, 1);
    // The switch is shared by all back buttons, so turning it on again also keeps this test from
    // silencing them in others.
    Game::UI::BackButton::ChangeBackButtonsStatus(true);
    escape();
    EXPECT_EQ(clicks, 2);
}

// A scene with a hero, a shop and four weapon slots, one for each state a weapon button can show,
// plus the bare fists.
class WeaponChoiceTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        GameObject::Create("Info")->AddComponent<Game::Character::PlayerInfoManager>();
        shop = GameObject::Create("Shop")->AddComponent<ShopManager>();
        Texture2D* atlas = Texture2D::Create(4, 4);
        // The sprites are compared by pointer, so three different rectangles of one small texture
        // are enough to tell the icons apart.
        lockedSprite = Sprite::Create(atlas, {0, 0, 1, 1});
        emptySprite = Sprite::Create(atlas, {1, 0, 1, 1});
        rifleSprite = Sprite::Create(atlas, {2, 0, 1, 1});
        shop->ShopIcons.LockedSlotSprite = lockedSprite;

        GameObject* hero = GameObject::Create("Hero");
        hero->AddComponent<Game::Character::CharacterController::Player>();
        controller = hero->AddComponent<WeaponController>();
        fists = GameObject::Create("Fists", hero->transform())->AddComponent<IdleWeapon>();
        rifle = GameObject::Create("Rifle", hero->transform())->AddComponent<IdleWeapon>();
        rifle->image = rifleSprite;
        unlock = GameObject::Create("SlotItem")->AddComponent<Game::Items::GameItem>();
        // Name, price and currency all appear in the purchase question, "Universal slot for 50
        // gems", and the price decides whether yes can be pressed.
        unlock->ID = 640;
        unlock->ShopVariables.Name = "Universal slot";
        unlock->ShopVariables.price = 50;
        unlock->ShopVariables.gemPrice = true;
        // The position in this list is the index a button refers to: 0 holds the fists, 1 the
        // rifle, 2 is locked behind an item to buy, and 3 is empty but free. Inserting a slot
        // would shift the indices used by the tests.
        controller->WeaponSet.Slots = {
            {WeaponSlotTypes::None, fists, fists, nullptr, nullptr},
            {WeaponSlotTypes::Main, rifle, rifle, nullptr, nullptr},
            {WeaponSlotTypes::Universal, nullptr, nullptr, nullptr, unlock},
            {WeaponSlotTypes::Additional, nullptr, nullptr, nullptr, nullptr},
        };
        // Called by hand once the slots are filled, so the controller is set up from this list.
        controller->Initialization();
        // Comes last, when the hero already has its player and weapon controller.
        GameObject::Create("Players")->AddComponent<Game::Character::CharacterController::PlayerManager>();
    }

    // The helper reads its slot when enabled, so the index and icons are set while the object is
    // off. It finds the Button and Image on its own object, which is why both are added but not
    // assigned.
    UIWeaponHelper* MakeButton(int slot) {
        GameObject* object = GameObject::Create("Button" + std::to_string(slot));
        object->SetActive(false);
        object->AddComponent<Button>();
        object->AddComponent<Image>();
        auto* helper = object->AddComponent<UIWeaponHelper>();
        helper->RelatedSlotIndex = slot;
        helper->EmptySlotIcon = emptySprite;
        helper->WaterMark = GameObject::Create("WaterMark");
        object->SetActive(true);
        return helper;
    }

    ShopManager* shop = nullptr;
    WeaponController* controller = nullptr;
    IdleWeapon* fists = nullptr;
    IdleWeapon* rifle = nullptr;
    Game::Items::GameItem* unlock = nullptr;
    Sprite* lockedSprite = nullptr;
    Sprite* emptySprite = nullptr;
    Sprite* rifleSprite = nullptr;
};

TEST_F(WeaponChoiceTest, EachButtonShowsItsSlot) {
    UIWeaponHelper* filled = MakeButton(1);
    UIWeaponHelper* locked = MakeButton(2);
    // A free slot with no weapon has nothing to choose, so its button is off, unlike the locked
    // one, whose click leads to a purchase.
    UIWeaponHelper* empty = MakeButton(3);
    EXPECT_TRUE(filled->Button->interactable());
    EXPECT_EQ(filled->ButtonIcon->sprite.Get(), rifleSprite);
    EXPECT_FALSE(filled->WaterMark->activeSelf());
    EXPECT_TRUE(locked->Button->interactable()) << "a locked slot offers its purchase";
    EXPECT_EQ(locked->ButtonIcon->sprite.Get(), lockedSprite);
    EXPECT_TRUE(locked->WaterMark->activeSelf());
    EXPECT_FALSE(empty->Button->interactable());
    EXPECT_EQ(empty->ButtonIcon->sprite.Get(), emptySprite);
    EXPECT_TRUE(empty->WaterMark->activeSelf());
}

TEST_F(WeaponChoiceTest, AClickOnAFilledSlotChoosesItAndResumesPlay) {
    UIWeaponHelper* filled = MakeButton(1);
    screen->Pause();
    // Invoking the event directly skips the pointer and the interactable check, so only the
    // reaction to a click is tested.
    filled->Button->onClick.Invoke();
    EXPECT_EQ(controller->CurrentWeapon(), rifle);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(WeaponChoiceTest, ALockedSlotIsBoughtThroughTheDialogWhenTheGemsSuffice) {
    UIWeaponHelper* locked = MakeButton(2);
    // 49 is one gem short of the price and 50 meets it exactly, so the pair catches a comparison
    // that is off by one.
    for (int gems : {49, 50}) {
        SCOPED_TRACE(gems);
        Game::Character::PlayerInfoManager::SetGems(gems);
        locked->Button->onClick.Invoke();
        EXPECT_TRUE(dialog->Content->activeSelf());
        EXPECT_EQ(dialog->HeaderText->text, "Buy slot?");
        EXPECT_EQ(dialog->MessageText->text, "Do you realy want to buy Universal slot for 50 gems?");
        EXPECT_EQ(dialog->YesButton->interactable(), gems >= 50);
        if (gems < 50) {
            // The refused question has to be closed, or the one from the second turn would wait
            // behind it with yes still greyed out.
            dialog->NoClick();
            continue;
        }
        dialog->YesClick();
        // The price is taken in full: 50 - 50 leaves 0.
        EXPECT_EQ(Game::Character::PlayerInfoManager::Gems(), 0);
        EXPECT_TRUE(ShopManager::BoughtAlredy(unlock));
        // The button must redraw by itself after the purchase, since the test never switches it
        // off and on again.
        EXPECT_FALSE(locked->Button->interactable()) << "now an empty, usable slot";
        EXPECT_EQ(locked->ButtonIcon->sprite.Get(), emptySprite);
        // The search for a Heavy slot finds index 2, so a bought universal slot takes other weapon
        // types. Slot 3 is empty as well, but it is Additional.
        EXPECT_EQ(controller->WeaponSet.GetEmptySlotOfTypeInt(WeaponSlotTypes::Heavy), 2);
    }
}

}  // namespace

// Gives the engine's type system Weapon as the base of IdleWeapon. The class sits in the unnamed
// namespace, so the line must stay in this source, after the class.
ENGINE_TYPE(IdleWeapon, Game::Weapons::Weapon)
