#include "progression/player_info_manager.h"

#include "core/profile_fixture.h"

#include "platform/engine.h"

#include <string>
#include <vector>

using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;

namespace {

class PlayerInfoManagerTest : public core_testing::ProfileTest {
protected:
    PlayerInfoManager& Wake() {
        auto* manager = engine::GameObject::Create("PlayerInfo")->AddComponent<PlayerInfoManager>();
        Step();
        return *manager;
    }
    void Step() { runtime.Frame(0.02); }
    static int StoredInt(PlayerInfoType type) { return BaseProfile::ResolveValue(PlayerInfoManager::StoredKey(type), -999); }

    engine::Runtime runtime;
};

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
    info.AddOnValueChangedEvent(PlayerInfoType::Money, [&](int value) {
        heard.push_back(value);
        heard.push_back(StoredInt(PlayerInfoType::Money));
    });
    info.ChangeInfoValue(PlayerInfoType::Money, 999, false);
    info.ChangeInfoValue(PlayerInfoType::Money, 1, false);
    PlayerInfoManager::SetMoney(200);
    // The stored value is what was saved when each listener ran.
    EXPECT_EQ(heard, (std::vector<int>{999, 0, 1000, 1000, 200, 1000}));
}

TEST_F(PlayerInfoManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsValues) {
    PlayerInfoManager& first = Wake();
    PlayerInfoManager::SetGems(7);
    engine::Ref<PlayerInfoManager> second = engine::GameObject::Create("Again")->AddComponent<PlayerInfoManager>();
    Step();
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
    EXPECT_EQ(StoredInt(PlayerInfoType::Gems), 40);
    EXPECT_EQ(StoredInt(PlayerInfoType::LvL), 1);
}

TEST_F(PlayerInfoManagerTest, TheResetWorksWithoutAManager) {
    BaseProfile::StoreValue(5000, "MoneyPlayerInfo");
    BaseProfile::StoreValue(12, "GemsPlayerInfo");
    ResetProgressAndRestart();
    EXPECT_FALSE(BaseProfile::HasKey("MoneyPlayerInfo"));
    EXPECT_EQ(StoredInt(PlayerInfoType::Gems), 0);
}

}  // namespace
