/*
 * Checks the one-time conversion of a saved game to the version key "1.3". A test writes old
 * values to the profile, and Start then builds the player values, a panel with a text and the
 * SyncStoredData component, and runs the first frame, in which the conversion happens. Money and
 * experience are multiplied by their rates, the version key is written, and most other saved
 * entries are dropped or reset. A matching key, a save without money and experience, or the work
 * switch turned off leaves the saved values as they are. Tests with several starts call Leave in
 * between, so that the next start reads its values from the store.
 */
#include "core/sync_stored_data.h"

#include "profile_fixture.h"

#include "core/base_profile.h"
#include "progression/player_info_manager.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"

#include <string>

using Game::Character::PlayerInfoManager;

namespace {

class SyncStoredDataTest : public core_testing::ProfileTest {
protected:
    // The values wake from the store as it stands; the conversion runs at the first frame.
    SyncStoredData& Start(bool work = true, float moneyRate = 0.5f, float expRate = 2) {
        // Built before the sync component, because the conversion works on these player values and
        // needs them awake.
        engine::GameObject::Create("PlayerInfo")->AddComponent<PlayerInfoManager>();
        panel = engine::GameObject::Create("Panel");
        engine::GameObject* label = engine::GameObject::Create("Label");
        label->transform()->SetParent(panel->transform());
        text = label->AddComponent<engine::Text>();
        text->text = "unchanged";
        auto* sync = engine::GameObject::Create("Sync")->AddComponent<SyncStoredData>();
        // The object is already active, but the fields can still be filled in here because they
        // are first used in the coming frame.
        sync->work = work;
        sync->VersionKey = "1.3";
        sync->MoneyExchangeRate = moneyRate;
        sync->ExpExchangeRate = expRate;
        sync->debug = text;
        sync->Panel = panel;
        Step();
        return *sync;
    }
    // Ends the run's objects, the values among them, as quitting would.
    void Leave(SyncStoredData& sync) {
        // The player values must go as well; an instance left alive would carry its numbers into
        // the next start instead of reading the store.
        engine::Destroy(PlayerInfoManager::Instance().gameObject());
        engine::Destroy(sync.gameObject());
        engine::Destroy(panel);
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(0.1);
    }
    // What a later start finds: the values as last stored.
    static int StoredInt(const char* key) { return BaseProfile::ResolveValue(key, -999); }
    // Read straight from Prefs and not through the profile. "<absent>" keeps a missing key apart
    // from one stored as an empty string.
    std::string VersionStored() const { return engine::Prefs::HasKey("VersionKey") ? engine::Prefs::GetString("VersionKey") : "<absent>"; }

    engine::Runtime runtime;
    engine::GameObject* panel = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(SyncStoredDataTest, AnOldSaveIsConvertedAndEverythingElseReset) {
    BaseProfile::StoreValue(1000, "MoneyPlayerInfo");
    BaseProfile::StoreValue(500, "ExperiencePlayerInfo");
    BaseProfile::StoreValue(4, "UpgradePointsPlayerInfo");
    BaseProfile::StoreValue(7, "LvLPlayerInfo");
    BaseProfile::StoreValue(true, "Glock");
    BaseProfile::StoreValue(true, "Minigun");
    BaseProfile::StoreValue(false, "Uzi");
    BaseProfile::StoreValue(3, "Health");
    BaseProfile::StoreValue(2, "QualityLevel");
    Start();
    // Restarts the store so that the checks below see what was really saved and not values still
    // held in memory.
    store->Restart();

    // The conversion adds 6000 to the stored 1000 before it applies the rate: 7000 × 0.5 = 3500.
    // Experience is 500 × 2 = 1000.
    EXPECT_EQ(StoredInt("MoneyPlayerInfo"), 3500);
    EXPECT_EQ(StoredInt("ExperiencePlayerInfo"), 1000);
    EXPECT_EQ(StoredInt("UpgradePointsPlayerInfo"), 4);
    // The level goes back to 1, while the upgrade points and the quality setting come through
    // unchanged.
    EXPECT_EQ(StoredInt("LvLPlayerInfo"), 1);
    EXPECT_FALSE(BaseProfile::HasKey("Health"));
    EXPECT_FALSE(BaseProfile::HasKey("Glock"));
    EXPECT_EQ(StoredInt("QualityLevel"), 2);
    EXPECT_EQ(VersionStored(), "1.3");
    EXPECT_EQ(text->text, "old money 7000, new money 3500 \n old exp 500, new exp 1000");
    EXPECT_EQ(PlayerInfoManager::Money(), 3500);
}

TEST_F(SyncStoredDataTest, ConvertedValuesBelowTheirSaveStepAreStoredToo) {
    struct Case {
        const char* what;
        int oldMoney, oldExp;
        float moneyRate, expRate;
        // Results are cut and not rounded: 999 × 0.5 = 499.5 becomes 499, and 3 × 0.5 = 1.5
        // becomes 1. The third row would reach 8,000,000,000, beyond an int, and is held at
        // MoneyMaxValue. The last row uses a rate of 0 to show that experience alone is enough for
        // a conversion.
        int money, exp;
    };
    const Case cases[] = {
        {"small values", 300, 40, 1, 1, 300, 40},
        {"rates that cut toward zero", 999, 3, 0.5f, 0.5f, 499, 1},
        {"a rate past the int range", 2'000'000'000, 0, 4, 1, PlayerInfoManager::MoneyMaxValue, 0},
        {"only experience", 0, 10, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Called by hand for each case, on top of the run the test framework makes before the
        // test, so that each row begins from a fresh setup.
        SetUp();
        BaseProfile::StoreValue(c.oldMoney, "MoneyPlayerInfo");
        BaseProfile::StoreValue(c.oldExp, "ExperiencePlayerInfo");
        SyncStoredData& sync = Start(true, c.moneyRate, c.expRate);
        store->Restart();
        EXPECT_EQ(StoredInt("MoneyPlayerInfo"), c.money) << c.what;
        EXPECT_EQ(StoredInt("ExperiencePlayerInfo"), c.exp) << c.what;
        EXPECT_EQ(VersionStored(), "1.3") << c.what;
        Leave(sync);
    }
}

TEST_F(SyncStoredDataTest, ANewPlayerKeepsEverythingAndGetsTheKey) {
    // Health, a level and gems are saved, but no money or experience, and that makes the
    // conversion treat the save as a new player's.
    BaseProfile::StoreValue(3, "Health");
    BaseProfile::StoreValue(5, "LvLPlayerInfo");
    BaseProfile::StoreValue(12, "GemsPlayerInfo");
    SyncStoredData& sync = Start();
    EXPECT_EQ(VersionStored(), "1.3");
    EXPECT_EQ(StoredInt("Health"), 3);
    EXPECT_EQ(StoredInt("LvLPlayerInfo"), 5);
    EXPECT_EQ(StoredInt("GemsPlayerInfo"), 12);
    EXPECT_EQ(text->text, "unchanged");

    // The money of the first game does not make the next start take it for an old save.
    PlayerInfoManager::SetMoney(5000);
    Leave(sync);
    // Money is now present, which would otherwise mark an old save. The key written by the first
    // start is found and stops the conversion, as the text below confirms.
    Start();
    EXPECT_EQ(StoredInt("MoneyPlayerInfo"), 5000);
    EXPECT_EQ(StoredInt("Health"), 3);
    EXPECT_EQ(text->text, "User already have version actual key");
}

TEST_F(SyncStoredDataTest, TheVersionKeyDecidesWhetherToConvert) {
    struct Case {
        const char* stored;
        bool converted;
    };
    // The last case stores the key with an empty value: it exists but differs from "1.3", so the
    // save is converted like one from 1.2.
    for (const Case c : {Case{"1.3", false}, Case{"1.2", true}, Case{"", true}}) {
        SetUp();
        engine::Prefs::SetString("VersionKey", c.stored);
        BaseProfile::StoreValue(1000, "MoneyPlayerInfo");
        BaseProfile::StoreValue(3, "Health");
        SyncStoredData& sync = Start();
        // 1000 × 0.5 = 500 after a conversion. Health serves as the second sign, since a
        // conversion removes it.
        EXPECT_EQ(PlayerInfoManager::Money(), c.converted ? 500 : 1000) << c.stored;
        EXPECT_EQ(BaseProfile::HasKey("Health"), !c.converted) << c.stored;
        EXPECT_EQ(VersionStored(), "1.3") << c.stored;
        Leave(sync);
    }
}

TEST_F(SyncStoredDataTest, ThePanelHidesFiveSecondsAfterTheStart) {
    Start();
    // A frame lasts 0.1 s. Together with the one in Start this makes 4.6 s, just short of the
    // limit; the ten frames below bring it to 5.6 s.
    Step(45);
    EXPECT_TRUE(panel->activeSelf());
    Step(10);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SyncStoredDataTest, SwitchedOffItTouchesNothing) {
    BaseProfile::StoreValue(1000, "MoneyPlayerInfo");
    Start(false);
    // Six seconds, longer than the panel's five, so the panel still being visible shows that the
    // timer was not started either.
    Step(60);
    EXPECT_EQ(PlayerInfoManager::Money(), 1000);
    EXPECT_EQ(VersionStored(), "<absent>");
    EXPECT_FALSE(BaseProfile::HasKey("Glock"));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text, "unchanged");
}

}  // namespace
