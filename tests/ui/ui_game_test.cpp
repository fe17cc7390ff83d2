#include "ui/ui_game.h"
#include "ui/ui_weapon_helper.h"
#include "ui/universal_yes_no_panel.h"

#include "combat/weapon.h"
#include "combat/weapon_controller.h"
#include "core/gameplay_utils.h"
#include "core/profile_fixture.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "progression/game_item.h"
#include "progression/player_info_manager.h"
#include "progression/shop_manager.h"

#include <memory>
#include <string>

using namespace engine;
using Game::Shop::ShopManager;
using Game::UI::UIGame;
using Game::UI::UIWeaponHelper;
using Game::UI::UniversalYesNoPanel;
using namespace Game::Weapons;

namespace {

class IdleWeapon : public Weapon {
public:
    void Attack(HitEntity*) override {}
    void Attack(HitEntity*, Vector3) override {}
    void Attack(HitEntity*, HitEntity*) override {}
};

class LevelScreenTest : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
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
        dialog->Content->SetActive(false);
    }
    void TearDown() override {
        runtime.reset();
        ProfileTest::TearDown();
    }

    std::unique_ptr<Runtime> runtime;
    UIGame* screen = nullptr;
    UniversalYesNoPanel* dialog = nullptr;
};

TEST_F(LevelScreenTest, PauseTellsItsListenersWhilePlayStillRunsThenStopsIt) {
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
    for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(std::to_string(c.pausedBefore) + " " + std::to_string(c.yes));
        if (c.pausedBefore) screen->Pause();
        int yes = 0;
        int no = 0;
        float scaleDuringAction = -1;
        dialog->DisplayOffer("Head", "Sure?", [&] { ++yes; scaleDuringAction = Time::timeScale(); },
                             [&] { ++no; scaleDuringAction = Time::timeScale(); }, false);
        EXPECT_TRUE(dialog->Content->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        c.yes ? dialog->YesClick() : dialog->NoClick();
        EXPECT_EQ(yes, c.yes ? 1 : 0);
        EXPECT_EQ(no, c.yes ? 0 : 1);
        EXPECT_FLOAT_EQ(scaleDuringAction, 0) << "actions run while play stands still";
        EXPECT_FLOAT_EQ(Time::timeScale(), c.pausedBefore ? 0 : 1);
        EXPECT_FALSE(dialog->Content->activeSelf());
        screen->Resume();
    }
}

TEST_F(LevelScreenTest, TheShortOfferHasNoHeaderAndNoNoAction) {
    int yes = 0;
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
    std::string answers;
    dialog->DisplayOffer("Repair", "Watch a video?", [&] { answers += "repair-yes "; }, [&] { answers += "repair-no "; }, true);
    dialog->DisplayOffer("Exit game", "Are you sure?", [&] { answers += "exit-yes "; }, [&] { answers += "exit-no "; }, false);
    EXPECT_EQ(dialog->MessageText->text, "Watch a video?") << "the open question stays";
    EXPECT_FALSE(dialog->YesButton->interactable());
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
    dialog->DisplayOffer("First", [&] { dialog->DisplayOffer("Second", [&] { ++second; }); });
    dialog->DisplayOffer("Third", [&] { ++second; });
    dialog->YesClick();
    EXPECT_EQ(dialog->MessageText->text, "Third") << "asked earlier, shown first";
    dialog->HidePanel();
    EXPECT_EQ(dialog->MessageText->text, "Second");
    dialog->YesClick();
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

class WeaponChoiceTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        GameObject::Create("Info")->AddComponent<Game::Character::PlayerInfoManager>();
        shop = GameObject::Create("Shop")->AddComponent<ShopManager>();
        Texture2D* atlas = Texture2D::Create(4, 4);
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
        unlock->ID = 640;
        unlock->ShopVariables.Name = "Universal slot";
        unlock->ShopVariables.price = 50;
        unlock->ShopVariables.gemPrice = true;
        controller->WeaponSet.Slots = {
            {WeaponSlotTypes::None, fists, fists, nullptr, nullptr},
            {WeaponSlotTypes::Main, rifle, rifle, nullptr, nullptr},
            {WeaponSlotTypes::Universal, nullptr, nullptr, nullptr, unlock},
            {WeaponSlotTypes::Additional, nullptr, nullptr, nullptr, nullptr},
        };
        controller->Initialization();
        GameObject::Create("Players")->AddComponent<Game::Character::CharacterController::PlayerManager>();
    }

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
    filled->Button->onClick.Invoke();
    EXPECT_EQ(controller->CurrentWeapon(), rifle);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(WeaponChoiceTest, ALockedSlotIsBoughtThroughTheDialogWhenTheGemsSuffice) {
    UIWeaponHelper* locked = MakeButton(2);
    for (int gems : {49, 50}) {
        SCOPED_TRACE(gems);
        Game::Character::PlayerInfoManager::SetGems(gems);
        locked->Button->onClick.Invoke();
        EXPECT_TRUE(dialog->Content->activeSelf());
        EXPECT_EQ(dialog->HeaderText->text, "Buy slot?");
        EXPECT_EQ(dialog->MessageText->text, "Do you realy want to buy Universal slot for 50 gems?");
        EXPECT_EQ(dialog->YesButton->interactable(), gems >= 50);
        if (gems < 50) {
            dialog->NoClick();
            continue;
        }
        dialog->YesClick();
        EXPECT_EQ(Game::Character::PlayerInfoManager::Gems(), 0);
        EXPECT_TRUE(ShopManager::BoughtAlredy(unlock));
        EXPECT_FALSE(locked->Button->interactable()) << "now an empty, usable slot";
        EXPECT_EQ(locked->ButtonIcon->sprite.Get(), emptySprite);
        EXPECT_EQ(controller->WeaponSet.GetEmptySlotOfTypeInt(WeaponSlotTypes::Heavy), 2);
    }
}

}  // namespace

ENGINE_TYPE(IdleWeapon, Game::Weapons::Weapon)
