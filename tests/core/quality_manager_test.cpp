/*
 * Checks the quality settings from the stored values through to the engine, the camera, the fog
 * and the traffic. Static setters store their values at once; a change is then applied directly
 * or, when a waiting panel exists, a little later behind it. A manager object is needed to apply
 * the stored settings as a scene starts, while most setters work without one. Level 6 is the
 * special case throughout: it holds both traffic caps at 3 and keeps the fog off. Tests add just
 * the scene pieces they need, and leaving one out is often the point.
 */
#include "tests/core/quality_fixture.h"

#include "core/quality_manager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using QualitySettingsTest = core_testing::QualityTest;

TEST_F(QualitySettingsTest, AFirstRunStartsAtLevelSixWhoseCapsAreThree) {
    // Nothing is stored yet, so these are the defaults. The caps read 5 here and drop to 3 once a
    // manager has started.
    EXPECT_EQ(QualityManager::QualityLevel(), 6);
    EXPECT_EQ(QualityManager::FarClipPlane(), 150);
    EXPECT_FALSE(QualityManager::CameraOptimization());
    EXPECT_EQ(QualityManager::CountVehicles(), 5);
    EXPECT_EQ(QualityManager::CountPedestrians(), 5);

    MakeCamera();
    auto* traffic = MakeTraffic();
    MakePanel();
    MakeManager();
    Step(1);
    // Level 6 holds both caps to 3 at every scene start, over what was stored.
    EXPECT_EQ(QualityManager::CountVehicles(), 3);
    EXPECT_EQ(QualityManager::CountPedestrians(), 3);
    EXPECT_EQ(traffic->MaxCountVehicles, 3);
    EXPECT_EQ(traffic->MaxCountPedestrians, 3);
    // A panel exists, so the start's settings wait for a second end of frame before they reach the
    // engine and the camera.
    Step(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 6);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 150.0f);
    EXPECT_FALSE(RenderSettings::fog());
}

TEST_F(QualitySettingsTest, EveryPresetStoresLevelSixFarClip300AndTheOptimisation) {
    for (QualityLvls lvl : {QualityLvls::Low, QualityLvls::Mid, QualityLvls::High, QualityLvls::Ultra}) {
        // Puts different values in place before each preset, so that a preset that left one of
        // them alone would be caught.
        QualityManager::SetQuality(9, 600, false, false);
        QualityManager::SetCountVehicles(8);
        QualityManager::SetCountPedestrians(8);
        QualityManager::ChangeQuality(lvl, false);
        const int n = static_cast<int>(lvl);
        EXPECT_EQ(QualityManager::QualityLevel(), 6) << n;
        EXPECT_EQ(QualityManager::FarClipPlane(), 300) << n;
        EXPECT_TRUE(QualityManager::CameraOptimization()) << n;
        EXPECT_EQ(QualityManager::CountVehicles(), 3) << n;
        EXPECT_EQ(QualityManager::CountPedestrians(), 3) << n;
        // The preset is worked out from the stored level, not remembered. All four store level 6,
        // so even Ultra reads back as Low.
        EXPECT_EQ(QualityManager::QualityLvl(), QualityLvls::Low) << n;
    }
    QualityManager::SetQuality(9, 600, false, false);
    QualityManager::ChangeQuality(static_cast<QualityLvls>(4), false);
    EXPECT_EQ(QualityManager::QualityLevel(), 9) << "a preset outside the four does nothing";
}

// Takes a number, unlike the preset version, and has an answer for any of these values: 7 to 9 all
// become level 7, and the rest, 10 included, become level 6 with the optimisation on.
TEST_F(QualitySettingsTest, ANumberedLevelAboveSixIsLevelSevenAtFarClip200) {
    struct Case {
        int level;
        int storedLevel;
        int farClip;
        bool optimization;
    };
    const Case cases[] = {{7, 7, 200, false}, {8, 7, 200, false}, {9, 7, 200, false},
                          {6, 6, 300, true},  {0, 6, 300, true},  {10, 6, 300, true}};
    for (const Case& c : cases) {
        QualityManager::ChangeQuality(c.level, false);
        EXPECT_EQ(QualityManager::QualityLevel(), c.storedLevel) << c.level;
        EXPECT_EQ(QualityManager::FarClipPlane(), c.farClip) << c.level;
        EXPECT_EQ(QualityManager::CameraOptimization(), c.optimization) << c.level;
    }
}

// Levels 6 to 9 map to the four presets in order, and a level outside that range, such as 0 or 42,
// reads as Low.
TEST_F(QualitySettingsTest, PresetsOfTheStoredLevel) {
    const std::pair<int, QualityLvls> cases[] = {{6, QualityLvls::Low},  {7, QualityLvls::Mid},   {8, QualityLvls::High},
                                                 {9, QualityLvls::Ultra}, {0, QualityLvls::Low}, {42, QualityLvls::Low}};
    for (const auto& [level, lvl] : cases) {
        QualityManager::SetQualityLevel(level);
        EXPECT_EQ(QualityManager::QualityLvl(), lvl) << level;
    }
}

TEST_F(QualitySettingsTest, TheCapsAreStoredClampedAndTheTrafficGetsTheStoredCap) {
    auto* traffic = MakeTraffic();
    struct Case {
        int value;
        int stored;
    };
    // The range is 3 to 10 with both ends allowed: 15 is stored as 10, and both 2 and -4 as 3. The
    // traffic must get the clamped number, not the one passed in.
    const Case cases[] = {{15, 10}, {10, 10}, {7, 7}, {3, 3}, {2, 3}, {-4, 3}};
    for (const Case& c : cases) {
        QualityManager::SetCountVehicles(c.value);
        EXPECT_EQ(QualityManager::CountVehicles(), c.stored) << c.value;
        EXPECT_EQ(traffic->MaxCountVehicles, c.stored) << c.value;
        QualityManager::SetCountPedestrians(c.value);
        EXPECT_EQ(QualityManager::CountPedestrians(), c.stored) << c.value;
        EXPECT_EQ(traffic->MaxCountPedestrians, c.stored) << c.value;
    }
}

// No traffic manager exists here, so the setter has to skip that part and still store the cap.
TEST_F(QualitySettingsTest, WithoutTrafficTheCapsAreOnlyStored) {
    QualityManager::SetCountVehicles(8);
    EXPECT_EQ(QualityManager::CountVehicles(), 8);
}

TEST_F(QualitySettingsTest, LevelsAboveSixKeepTheStoredCaps) {
    auto* traffic = MakeTraffic();
    QualityManager::SetCountVehicles(9);
    QualityManager::SetCountPedestrians(4);
    // The third argument is false, which keeps the level from the engine and the camera, yet the
    // caps still reach the traffic at once.
    QualityManager::SetQuality(7, 200, false, false);
    EXPECT_EQ(traffic->MaxCountVehicles, 9);
    EXPECT_EQ(traffic->MaxCountPedestrians, 4);
    QualityManager::SetQuality(6, 200, false, false);
    EXPECT_EQ(traffic->MaxCountVehicles, 3);
    EXPECT_EQ(QualityManager::CountVehicles(), 3) << "level 6 stores its caps over the slider's";
}

TEST_F(QualitySettingsTest, TheFarClipIsTruncatedAndTheFogFollowsItAboveLevelSix) {
    MakeCamera();
    QualityManager* manager = MakeManager();
    Step(1);
    manager->ChangeCameraCliping(401.9f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 401.0f);
    EXPECT_EQ(QualityManager::FarClipPlane(), 401);
    EXPECT_FALSE(RenderSettings::fog()) << "level 6";

    QualityManager::SetQualityLevel(7);
    // Repeats the call with the same value, because the fog is worked out when the clip distance
    // changes and the level is now 7.
    manager->ChangeCameraCliping(401.9f);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Linear);
    // A division in floating point would give 100.25 and fail here.
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 100.0f) << "401 / 4 in whole numbers";
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 401.0f);

    // Passing true switches the fog off, even at a level that has it.
    QualityManager::ChangeFog(true);
    EXPECT_FALSE(RenderSettings::fog());
}

// The panel shows for ten frames; the settings go in after two end-of-frame waits, while it shows.
TEST_F(QualitySettingsTest, AChangeIsAppliedBehindTheWaitingPanel) {
    MakeCamera();
    WaitingPanelController* controller = MakePanel();
    const int startFrame = Time::frameCount();
    // No quality manager exists in this scene; the static call and the panel are enough to carry
    // the change.
    QualityManager::SetQuality(7, 250, true, true);
    EXPECT_EQ(QualityManager::QualityLevel(), 7) << "stored at once";
    EXPECT_TRUE(panel->activeSelf());
    // The timer holds the number of the frame at which the panel may go, not a length of time.
    EXPECT_FLOAT_EQ(controller->timer, static_cast<float>(startFrame + 10));

    Step(1);
    EXPECT_NE(QualitySettings::GetQualityLevel(), 7) << "one end of frame";
    // Still the distance from before the change, so nothing has been applied early.
    EXPECT_FLOAT_EQ(camera->farClipPlane, 1000.0f);
    Step(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 7);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 250.0f);
    EXPECT_TRUE(RenderSettings::fog());
    // 250 / 4 in whole numbers, 62 and not 62.5.
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 62.0f);
    EXPECT_TRUE(panel->activeSelf());

    // Follows the frame counter because that is what the timer is compared with.
    while (Time::frameCount() < startFrame + 10) {
        EXPECT_TRUE(panel->activeSelf()) << Time::frameCount();
        Step(1);
    }
    EXPECT_TRUE(panel->activeSelf()) << "the frame numbered start + 10 has not run its late step yet";
    Step(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(controller->timer, 0.0f);
}

TEST_F(QualitySettingsTest, WithoutAPanelAChangeIsAppliedAtOnce) {
    MakeCamera();
    // No frame is stepped before the checks, so the change has to be complete when the call
    // returns. The level must be stored before the fog is worked out: the default level 6 would
    // leave it off.
    QualityManager::SetQuality(7, 250, true, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 7);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 250.0f);
    EXPECT_TRUE(RenderSettings::fog()) << "the fog reads the level just stored";
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 250.0f);
}

TEST_F(QualitySettingsTest, WithoutAChangeNothingReachesTheEngineOrTheCamera) {
    MakeCamera();
    MakePanel();
    const int level = QualitySettings::GetQualityLevel();
    // With the third argument false the level is stored, but the panel stays hidden even though
    // one exists, and the engine keeps the level read above.
    QualityManager::SetQuality(8, 250, false, true);
    Step(3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), level);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 1000.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(QualityManager::QualityLevel(), 8);
}

TEST_F(QualitySettingsTest, TheSceneStartAppliesTheStoredSettingsAndTheLastManagerWins) {
    // Stored before any scene object exists and not applied, so the values checked below must come
    // from the managers' start.
    QualityManager::SetQuality(9, 500, false, true);
    MakeCamera();
    MakeManager();
    QualityManager* last = MakeManager();
    EXPECT_EQ(&QualityManager::Instance(), last);
    Step(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 9);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 500.0f);
    // 500 / 4 is 125, so the start sets the fog as well.
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 125.0f);
}

TEST_F(QualitySettingsTest, WithoutAManagerTheInstanceThrows) {
    EXPECT_THROW(
        {
            try {
                QualityManager::Instance();
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "QualityManager is not initialized");
                // Passes the exception on after its text has been checked; without this the outer
                // EXPECT_THROW would see none.
                throw;
            }
        },
        std::exception);
}

// Counts one call for a preset and one for a direct set, so a preset that stores several values
// still notifies once. Both pass false, so listeners hear of sets that are not applied too.
TEST_F(QualitySettingsTest, ListenersHearEverySet) {
    int heard = 0;
    const EventToken token = QualityManager::updateQuality.Subscribe([&] { ++heard; });
    QualityManager::ChangeQuality(QualityLvls::High, false);
    QualityManager::SetQuality(7, 200, false, false);
    // The event is static and outlives the test, while the listener refers to a local counter, so
    // it must be removed before the test ends.
    QualityManager::updateQuality.Unsubscribe(token);
    EXPECT_EQ(heard, 2);
}

// The settings are system settings or survive the reset as it stands: none of them is progress.
TEST_F(QualitySettingsTest, TheSettingsSurviveTheProgressReset) {
    // Level 7 is needed here, as level 6 would hold the caps at 3 and hide whether 9 and 8
    // survived.
    QualityManager::SetQuality(7, 400, false, true);
    QualityManager::SetCountVehicles(9);
    QualityManager::SetCountPedestrians(8);
    // Includes a restart of the store, so the values below must have been saved and not merely
    // set.
    ResetProgressAndRestart();
    EXPECT_EQ(QualityManager::QualityLevel(), 7);
    EXPECT_EQ(QualityManager::FarClipPlane(), 400);
    EXPECT_TRUE(QualityManager::CameraOptimization());
    EXPECT_EQ(QualityManager::CountVehicles(), 9);
    EXPECT_EQ(QualityManager::CountPedestrians(), 8);
}

}  // namespace
