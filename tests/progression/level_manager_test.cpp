/*
 * Checks how experience turns into levels, from the growth curve through level-up callbacks to the
 * stored profile and the glow on the hero. Wake fills the store, creates the player values and the
 * level manager and runs a frame; the tests then add experience and compare level, surplus and
 * next need. The player values are reached through static calls, so a test must wake the managers
 * before it reads or sets them.
 */
#include "progression/level_manager.h"
#include "progression/on_level_up_effect_enabler.h"
#include "progression/player_info_manager.h"

#include "core/profile_fixture.h"
#include "hero/player_interactions_manager.h"
#include "quests/base_task.h"
#include "quests/game_event_manager.h"

#include "platform/engine.h"

#include <stdexcept>
#include <vector>

using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;
using Game::Character::Stats::LevelManager;
using Game::Character::Stats::OnLevelUpEffectEnabler;

namespace {

class LevelManagerTest : public core_testing::ProfileTest {
protected:
    // The values wake with what the store holds; the levels set their need from the stored level.
    LevelManager& Wake(int level = 1, int experience = 0, int vipLevel = 0) {
        BaseProfile::StoreValue(level, "LvLPlayerInfo");
        BaseProfile::StoreValue(experience, "ExperiencePlayerInfo");
        BaseProfile::StoreValue(vipLevel, "VipLvLPlayerInfo");
        engine::GameObject::Create("PlayerInfo")->AddComponent<PlayerInfoManager>();
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelManager>();
        levels->OnLevelUpAction.Subscribe([this] { levelUps.push_back(PlayerInfoManager::Level()); });
        Step();
        return *levels;
    }
    void Step() { runtime.Frame(0.02); }
    // A key that was never written reads as -999, which cannot be mistaken for an expected value.
    static int Stored(const char* key) { return BaseProfile::ResolveValue(key, -999); }

    engine::Runtime runtime;
    // The level as each level-up callback saw it.
    std::vector<int> levelUps;
};

TEST_F(LevelManagerTest, TheCurveTruncatesEveryStepInSinglePrecision) {
    LevelManager& levels = Wake();
    const int needs[] = {1000, 1100, 1210, 1331, 1464, 1610};
    // Level 0 gives the base itself, and each level adds a tenth and drops the fraction: 1331 *
    // 1.1 = 1464.1 becomes 1464, then 1610.4 becomes 1610.
    for (int level = 0; level < 6; ++level) EXPECT_EQ(levels.CalculateExpForLvl(level, 1000), needs[level]) << level;
    EXPECT_EQ(levels.CalculateExpForLvl(50, 1000), 117087);
    // Here a double-precision product or sum would give one less.
    levels.PercenOfExpForNextLevel = 0.33f;
    EXPECT_EQ(levels.CalculateExpForLvl(22, 500), 264674);
    levels.PercenOfExpForNextLevel = 0.3f;
    EXPECT_EQ(levels.CalculateExpForLvl(33, 1000), 5752070);
}

TEST_F(LevelManagerTest, TheNeedFollowsTheStoredLevelAndIsNeverBelowOne) {
    LevelManager& levels = Wake(4);
    EXPECT_EQ(levels.ExpForNextLevel, 1464);
    // A growth of -1.5 turns 1000 into -500 in the first step, so without the floor the need could
    // be zero or negative.
    levels.PercenOfExpForNextLevel = -1.5f;
    EXPECT_EQ(levels.CalculateExpForLvl(3, 1000), 1);
    levels.PercenOfExpForNextLevel = 0.1f;
    EXPECT_EQ(levels.CalculateExpForLvl(2, 0), 1);
    EXPECT_EQ(levels.CalculateExpForLvl(0, -20), 1);
}

TEST_F(LevelManagerTest, AGainLevelsUpOncePerNeedItCrossesAndKeepsTheSurplus) {
    struct Case {
        const char* what;
        int level, experience, vipLevel, gain;
        bool useVip;
        int levelAfter, experienceAfter, needAfter;
        std::vector<int> levelUps;
    };
    // Row two: 2400 - 1100 = 1300 reaches level 2, and 1300 - 1210 = 90 is left at level 3. In the
    // VIP row 1000 counts as 1400 and leaves 300; multiplying the surplus again would give 420. At
    // the top level 117100 - 117087 = 13 remains and the level stays 50, yet the callback and the
    // upgrade point still come.
    const Case cases[] = {
        {"one need crossed", 1, 1000, 0, 150, false, 2, 50, 1210, {2}},
        {"two needs in one gain", 1, 0, 0, 2400, false, 3, 90, 1331, {2, 3}},
        {"the VIP gain, its surplus not multiplied again", 1, 0, 2, 1000, true, 2, 300, 1210, {2}},
        {"short of the need", 3, 1000, 0, 330, false, 3, 1330, 1331, {}},
        {"exactly the need", 3, 1000, 0, 331, false, 4, 0, 1464, {4}},
        {"a loss, never below 0 nor a level down", 5, 100, 0, -500, false, 5, 0, 1610, {}},
        {"at the top level", 50, 117000, 0, 100, false, 50, 13, 117087, {50}},
    };
    LevelManager& levels = Wake();
    for (const Case& c : cases) {
        PlayerInfoManager::SetLevel(c.level);
        PlayerInfoManager::SetExperience(c.experience);
        PlayerInfoManager::SetVipLevel(c.vipLevel);
        // The need as a scene starting at that level sets it.
        levels.Start();
        levelUps.clear();
        // One manager serves all rows and the points add up across them, so only the difference is
        // compared.
        const int points = PlayerInfoManager::UpgradePoints();
        levels.AddExperience(c.gain, c.useVip);
        EXPECT_EQ(PlayerInfoManager::Level(), c.levelAfter) << c.what;
        EXPECT_EQ(PlayerInfoManager::Experience(), c.experienceAfter) << c.what;
        EXPECT_EQ(levels.ExpForNextLevel, c.needAfter) << c.what;
        EXPECT_EQ(levelUps, c.levelUps) << c.what;
        EXPECT_EQ(PlayerInfoManager::UpgradePoints() - points, static_cast<int>(c.levelUps.size())) << c.what;
    }
}

// Hears the level events the hub passes on.
struct LevelListener final : Game::GlobalComponent::Qwest::BaseTask {
    std::vector<int> levels;
    void GetLevelEvent(int level) override { levels.push_back(level); }
};

TEST_F(LevelManagerTest, EachLevelUpRaisesTheLevelEventOnTheHub) {
    auto* hub = engine::GameObject::Create("Hub")->AddComponent<Game::GlobalComponent::Qwest::GameEventManager>();
    hub->SerializedQwests = "NoQuestsHere";
    LevelListener listener;
    hub->activeAchievements.push_back(&listener);
    LevelManager& levels = Wake();
    levels.AddExperience(2400, false);
    EXPECT_EQ(listener.levels, (std::vector<int>{2, 3}));
    // The listener lives on this test's stack while the hub lives on in the fixture's runtime, so
    // the hub must let go of the pointer before the test returns.
    hub->activeAchievements.clear();
}

TEST_F(LevelManagerTest, ALevelUpStoresTheSpentExperienceAtOnce) {
    LevelManager& levels = Wake(1, 1000);
    levels.AddExperience(150, false);
    // A crash now must not give the 1000 back on top of the new level.
    EXPECT_EQ(Stored("LvLPlayerInfo"), 2);
    EXPECT_EQ(Stored("UpgradePointsPlayerInfo"), 1);
    // The surplus of 50 is not in the store yet at this point; what matters is that the spent 1000
    // is gone together with the new level.
    EXPECT_EQ(Stored("ExperiencePlayerInfo"), 0);
}

TEST_F(LevelManagerTest, AZeroFirstNeedStillEnds) {
    LevelManager& levels = Wake();
    // A base of 0 stays 0 under growth and is lifted to a need of 1 at each level, so a gain of 5
    // gives five level-ups, from 1 to 6. With a need of 0 the subtraction would never use up the
    // gain.
    levels.ExpForFirstLevel = 0;
    levels.Start();
    levels.AddExperience(5, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 6);
    EXPECT_EQ(PlayerInfoManager::Experience(), 0);
}

TEST_F(LevelManagerTest, AFailingListenerDoesNotStopTheLevelUp) {
    LevelManager& levels = Wake(1, 1000);
    // The exception must not escape AddExperience, and the surplus must still be worked out after
    // it.
    levels.OnLevelUpAction.Subscribe([] { throw std::runtime_error("listener failed"); });
    levels.AddExperience(150, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 2);
    EXPECT_EQ(PlayerInfoManager::Experience(), 50);
}

TEST_F(LevelManagerTest, TheLastManagerTakesThePlace) {
    Wake();
    auto* second = engine::GameObject::Create("Levels2")->AddComponent<LevelManager>();
    // No frame has run since the component was added, so adding it is enough to replace the
    // instance.
    EXPECT_EQ(LevelManager::Instance(), second);
}

class LevelUpEffectTest : public LevelManagerTest {
protected:
    // Call this before the first Step that should hide the effect: the enabler gets its Effect
    // here, and the object is still active when this returns.
    OnLevelUpEffectEnabler& Hero() {
        engine::GameObject* hero = engine::GameObject::Create("Hero");
        effect = engine::GameObject::Create("Glow");
        effect->transform()->SetParent(hero->transform());
        auto* enabler = hero->AddComponent<OnLevelUpEffectEnabler>();
        enabler->Effect = effect;
        return *enabler;
    }

    engine::GameObject* effect = nullptr;
};

TEST_F(LevelUpEffectTest, TheEffectShowsAtALevelUpOnlyOnFoot) {
    LevelManager& levels = Wake();
    Hero();
    auto* interactions = engine::GameObject::Create("Interactions")->AddComponent<Game::Character::PlayerInteractionsManager>();
    Step();
    EXPECT_FALSE(effect->activeSelf()) << "hidden at the first frame";

    interactions->inVehicle = true;
    // Exactly the need of level 1; the 1210 further down is exactly that of level 2, so each gain
    // causes one level-up and leaves no surplus.
    levels.AddExperience(1100, false);
    EXPECT_FALSE(effect->activeSelf()) << "not while driving";
    EXPECT_EQ(PlayerInfoManager::Level(), 2) << "the level-up itself happens";

    interactions->inVehicle = false;
    levels.AddExperience(1210, false);
    EXPECT_TRUE(effect->activeSelf());
}

}  // namespace
