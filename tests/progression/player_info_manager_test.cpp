/*
 * Checks how player values such as money, gems and level are loaded and clamped, when a change
 * reaches the profile, and what a progress reset keeps. Tests on the first fixture write any
 * stored values, wake a manager on a bare runtime and then change it. The second fixture loads
 * small scene files instead, with the manager coming from the first scene, to see how scene
 * changes affect listeners, totals and saving. In both, the manager gives the value in memory and
 * StoredInt the value in the profile, and many checks rest on the two differing.
 */
#include "progression/player_info_manager.h"

#include "core/profile_fixture.h"
#include "ui/ui_game.h"

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

#include <memory>
#include <string>
#include <vector>

using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;

namespace {

class PlayerInfoManagerTest : public core_testing::ProfileTest {
protected:
    // The frame lets the manager start before a test uses it. Values meant to be loaded must be in
    // the profile before this call. The game object keeps ownership of the returned manager.
    PlayerInfoManager& Wake() {
        auto* manager = engine::GameObject::Create("PlayerInfo")->AddComponent<PlayerInfoManager>();
        Step();
        return *manager;
    }
    void Step() { runtime.Frame(0.02); }
    // Reads the profile past the manager. No test stores -999, so that result means the key is
    // missing, which a fallback of 0 would hide.
    static int StoredInt(PlayerInfoType type) { return BaseProfile::ResolveValue(PlayerInfoManager::StoredKey(type), -999); }

    engine::Runtime runtime;
};

// The stored level 80 comes down to the top level 50 and the stored money -5 comes up to 0. Gems
// have no key, so they begin at 0.
TEST_F(PlayerInfoManagerTest, LoadsStartValuesAndClampsStoredOnes) {
    BaseProfile::StoreValue(80, "LvLPlayerInfo");
    BaseProfile::StoreValue(-5, "MoneyPlayerInfo");
    PlayerInfoManager& info = Wake();
    EXPECT_EQ(info.GetInfoValue(PlayerInfoType::LvL), 50);
    EXPECT_EQ(info.GetInfoValue(PlayerInfoType::Money), 0);
    EXPECT_EQ(info.GetInfoValue(PlayerInfoType::Gems), 0);
    EXPECT_EQ(StoredInt(PlayerInfoType::Gems), 0);  // a missing value is stored at its start
    EXPECT_EQ(info.GetMaxValue(PlayerInfoType::Money), 2'147'000'000);
}

// At VIP level 3 a gain of 1000 becomes 1300, which is 10% a level for money. The same gain
// without the flag adds a plain 1000 and gives 2300. Level 11 is cut to 10.
TEST_F(PlayerInfoManagerTest, VipLevelsRaiseGainsThatAskForThem) {
    PlayerInfoManager& info = Wake();
    PlayerInfoManager::SetVipLevel(3);
    info.ChangeInfoValue(PlayerInfoType::Money, 1000, true);
    EXPECT_EQ(PlayerInfoManager::Money(), 1300);
    info.ChangeInfoValue(PlayerInfoType::Money, 1000, false);
    EXPECT_EQ(PlayerInfoManager::Money(), 2300);
    EXPECT_FLOAT_EQ(info.GetVipMult(PlayerInfoType::Experience), 60);
    PlayerInfoManager::SetVipLevel(11);
    EXPECT_EQ(PlayerInfoManager::VipLevel(), 10);
}

TEST_F(PlayerInfoManagerTest, StoresAtOnceOnlyAGrowthOfTheSaveStep) {
    PlayerInfoManager& info = Wake();
    std::vector<int> heard;
    // Each change adds a pair to the list, first the new value and then what the profile holds at
    // that moment. This shows that a save comes before the listeners run.
    info.AddOnValueChangedEvent(PlayerInfoType::Money, [&](int value) {
        heard.push_back(value);
        heard.push_back(StoredInt(PlayerInfoType::Money));
    });
    // Growth is measured from the stored value, not from the last change. 999 over a stored 0
    // stays in memory, and 1 more makes the step of 1000 and is stored. 1500 is only 500 above
    // that and waits. After the drop to 200 is stored, 1199 waits and 1200 is stored.
    info.ChangeInfoValue(PlayerInfoType::Money, 999, false);
    info.ChangeInfoValue(PlayerInfoType::Money, 1, false);
    info.ChangeInfoValue(PlayerInfoType::Money, 500, false);
    PlayerInfoManager::SetMoney(200);
    info.ChangeInfoValue(PlayerInfoType::Money, 999, false);
    info.ChangeInfoValue(PlayerInfoType::Money, 1, false);
    // The stored value is what was saved when each listener ran: a drop is stored at once, and
    // the next growth counts from it.
    EXPECT_EQ(heard, (std::vector<int>{999, 0, 1000, 1000, 1500, 1000, 200, 200, 1199, 200, 1200, 1200}));
}

TEST_F(PlayerInfoManagerTest, ChangesNearTheLimitsClampInsteadOfWrapping) {
    struct Case {
        const char* what;
        int start;
        int amount;
        int vipLevel;
        bool useVip;
        int money;
    };
    constexpr int kMax = PlayerInfoManager::MoneyMaxValue;
    // The maximum lies less than 500'000 below the int limit, so a sum taken in int could wrap to
    // a negative number before it is clamped. The first case adds up to 2'148'999'000, already
    // past that limit. In the VIP cases the amount alone leaves the range, as level 10 doubles
    // 2'000'000'000.
    const Case cases[] = {
        {"a gain past the maximum", kMax - 1000, 2'000'000, 0, false, kMax},
        {"the largest gain at the maximum", kMax, 2'147'483'647, 0, false, kMax},
        {"a VIP gain beyond the int range", 0, 2'000'000'000, 10, true, kMax},
        {"the largest spend at 0", 0, -2'147'483'647 - 1, 0, false, 0},
        {"a VIP spend beyond the int range", 1000, -2'000'000'000, 10, true, 0},
    };
    PlayerInfoManager& info = Wake();
    for (const Case& c : cases) {
        // The level and the start are set anew for each case, so nothing carries over from the
        // case before.
        PlayerInfoManager::SetVipLevel(c.vipLevel);
        PlayerInfoManager::SetMoney(c.start);
        info.ChangeInfoValue(PlayerInfoType::Money, c.amount, c.useVip);
        EXPECT_EQ(PlayerInfoManager::Money(), c.money) << c.what;
    }
    PlayerInfoManager::SetMoney(1000);
    // The lowest int is written as a subtraction because 2'147'483'648 does not fit in an int
    // before the minus is applied.
    PlayerInfoManager::SetMoney(-2'147'483'647 - 1);
    EXPECT_EQ(PlayerInfoManager::Money(), 0) << "set to the lowest int";
}

// Spending moves this total downwards, so it counts as a drop and is stored without waiting for a
// save step. The total has a floor: -2'000'300 is held at -1'000'000.
TEST_F(PlayerInfoManagerTest, SpendingIsTotalledAsANegativeNumberAndStoredAtOnce) {
    PlayerInfoManager& info = Wake();
    info.AddSpendMoney(-300);
    EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), -300);
    EXPECT_EQ(StoredInt(PlayerInfoType::TotalSpentMoney), -300);
    info.AddSpendMoney(-2'000'000);
    EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), -1'000'000);
}

TEST_F(PlayerInfoManagerTest, AFullSaveStoresEveryValueOnlyFromTheRegisteredManager) {
    PlayerInfoManager& info = Wake();
    PlayerInfoManager::SetMoney(500);
    info.ChangeInfoValue(PlayerInfoType::Experience, 20, false);
    // 500 is below the save step of 1000, so until a full save it exists only in memory.
    EXPECT_EQ(StoredInt(PlayerInfoType::Money), 0);
    // False means the application comes back from a pause, which saves nothing. Only going into
    // the pause does.
    info.OnApplicationPause(false);
    EXPECT_EQ(StoredInt(PlayerInfoType::Money), 0);
    info.OnApplicationPause(true);
    EXPECT_EQ(StoredInt(PlayerInfoType::Money), 500);
    EXPECT_EQ(StoredInt(PlayerInfoType::Experience), 20);

    // A copy that gave way stores nothing of its own.
    PlayerInfoManager::SetMoney(800);
    // No frame runs between creating the copy and asking it to save, because the copy destroys
    // itself within a frame. The 800 must stay out of the profile until the registered manager
    // saves on quitting.
    engine::Ref<PlayerInfoManager> second = engine::GameObject::Create("Again")->AddComponent<PlayerInfoManager>();
    second->SaveAllInfoValues();
    EXPECT_EQ(StoredInt(PlayerInfoType::Money), 500);
    info.OnApplicationQuit();
    EXPECT_EQ(StoredInt(PlayerInfoType::Money), 800);
}

TEST_F(PlayerInfoManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsValues) {
    PlayerInfoManager& first = Wake();
    PlayerInfoManager::SetGems(7);
    engine::Ref<PlayerInfoManager> second = engine::GameObject::Create("Again")->AddComponent<PlayerInfoManager>();
    Step();
    // A Ref reads as false once its object is destroyed, where a raw pointer could not be tested.
    EXPECT_FALSE(second);
    EXPECT_EQ(&PlayerInfoManager::Instance(), &first);
    EXPECT_EQ(PlayerInfoManager::Gems(), 7);
}

TEST_F(PlayerInfoManagerTest, TheResetGivesBackEveryGemEverReceivedAndKeepsTheTotals) {
    BaseProfile::StoreValue(15, "GemsPlayerInfo");
    BaseProfile::StoreValue(40, "AllReceivedGemsPlayerInfo");
    BaseProfile::StoreValue(5000, "MoneyPlayerInfo");
    BaseProfile::StoreValue(7, "LvLPlayerInfo");
    BaseProfile::StoreValue(90, "TotalTimeInGamePlayerInfo");
    BaseProfile::StoreValue(-300, "TotalSpentMoneyPlayerInfo");
    PlayerInfoManager& info = Wake();

    ResetProgressAndRestart();

    EXPECT_EQ(PlayerInfoManager::Gems(), 40);
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_EQ(info.GetInfoValue(PlayerInfoType::LvL), 1);
    EXPECT_EQ(info.GetInfoValue(PlayerInfoType::TotalTimeInGame), 90);
    EXPECT_EQ(info.GetInfoValue(PlayerInfoType::TotalSpentMoney), -300);
    // The profile is read straight after the reset, so the new values must be stored by the reset
    // itself and not by a later save.
    EXPECT_EQ(StoredInt(PlayerInfoType::Gems), 40);
    EXPECT_EQ(StoredInt(PlayerInfoType::LvL), 1);
}

TEST_F(PlayerInfoManagerTest, TheResetKeepsTheTotalsAsTheyAreInPlayNotAsLastStored) {
    PlayerInfoManager& info = Wake();
    // The drop to -300 is stored at once. After the refund memory holds -100 and the profile still
    // -300, so a reset that took the total from the profile would bring back -300.
    info.AddSpendMoney(-300);
    // A refund grows the total by less than its save step: only in memory.
    info.AddSpendMoney(200);
    ResetProgressAndRestart();
    EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), -100);
    EXPECT_EQ(StoredInt(PlayerInfoType::TotalSpentMoney), -100);
}

// With no manager awake the reset works on the profile alone. The money key disappears, while gems
// are written as 0 and not 12, as no received total was stored to give back.
TEST_F(PlayerInfoManagerTest, TheResetWorksWithoutAManager) {
    BaseProfile::StoreValue(5000, "MoneyPlayerInfo");
    BaseProfile::StoreValue(12, "GemsPlayerInfo");
    ResetProgressAndRestart();
    EXPECT_FALSE(BaseProfile::HasKey("MoneyPlayerInfo"));
    EXPECT_EQ(StoredInt(PlayerInfoType::Gems), 0);
}

// The manager kept from a first scene while "Menu" and "Game" come and go.
class PlayerInfoScenesTest : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The scene files must be written before Boot is loaded from them, and the runtime is
        // given the folder's path when it is created.
        engine::Files::CreateDirectory(content / "scenes");
        Scene("Boot", R"({"name":"PlayerInfo","components":[{"type":"PlayerInfoManager"}]})");
        Scene("Menu", R"({"name":"Title"})");
        Scene("Game", R"({"name":"UI","components":[{"type":"UIGame"}]})");
        Scene("ShopRoom", R"({"name":"Room"})");
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{content.path().string()});
        Load("Boot");
    }
    void TearDown() override {
        // The runtime and its objects go first, while the profile of the base fixture is still in
        // place.
        runtime.reset();
        ProfileTest::TearDown();
    }
    // The object is JSON text pasted in as it stands, so it must be one valid object.
    void Scene(const std::string& name, const std::string& object) {
        engine::Files::WriteAllText(content / ("scenes/" + name + ".json"), R"({"objects":[)" + object + "]}");
    }
    void Load(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        runtime->Frame(0.02);
    }
    static int StoredInt(PlayerInfoType type) { return BaseProfile::ResolveValue(PlayerInfoManager::StoredKey(type), -999); }

    engine::TempFolder content;
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(PlayerInfoScenesTest, TheTotalsFollowGainsOnlyWhileMenuOrGameIsLoaded) {
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    PlayerInfoManager::SetGems(5);
    EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 0) << "not wired outside the menu and the game";

    Load("Menu");
    // Going from 5 to 15 adds 10 to the total. The drop to 12 and the change of 0 add nothing.
    PlayerInfoManager::SetGems(15);
    PlayerInfoManager::SetGems(12);
    info.ChangeInfoValue(PlayerInfoType::Gems, 0, false);
    EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 10) << "gains only";
    PlayerInfoManager::SetMoney(700);
    PlayerInfoManager::SetMoney(100);
    info.ChangeInfoValue(PlayerInfoType::Money, 0, false);
    EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 700) << "gains and changes of 0";

    // Leaving the menu drops its listeners; the game wires them once again, not twice.
    Load("Game");
    // Two more gems bring the total from 10 to 12. Listeners wired twice would make it 14.
    PlayerInfoManager::SetGems(14);
    EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 12);
    Load("ShopRoom");
    PlayerInfoManager::SetGems(20);
    EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 12);
}

TEST_F(PlayerInfoScenesTest, LeavingAPlaySceneDropsItsListenersAndStoresEverything) {
    Load("Menu");
    std::vector<int> heard;
    PlayerInfoManager::Instance().AddOnValueChangedEvent(PlayerInfoType::Money, [&](int value) { heard.push_back(value); });
    // 300 is under the save step, so only leaving the menu can have stored it. The later 400 no
    // longer reaches the listener added in the menu.
    PlayerInfoManager::SetMoney(300);
    EXPECT_EQ(StoredInt(PlayerInfoType::Money), 0);
    Load("Game");
    EXPECT_EQ(StoredInt(PlayerInfoType::Money), 300);
    PlayerInfoManager::SetMoney(400);
    EXPECT_EQ(heard, std::vector<int>{300});
}

TEST_F(PlayerInfoScenesTest, OpeningThePausePanelStoresEverything) {
    Load("Game");
    PlayerInfoManager::SetMoney(300);
    // The event is raised directly in place of opening the panel. 300 is under the save step, so
    // the stored value must come from this event.
    Game::UI::UIGame::Instance()->OnPausePanelOpen.Raise();
    EXPECT_EQ(StoredInt(PlayerInfoType::Money), 300);
}

}  // namespace
