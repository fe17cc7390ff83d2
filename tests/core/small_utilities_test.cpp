/*
 * Checks a set of small helpers: pausing and resuming, time texts and layer masks, transform
 * copying and child removal, and cooldown and date checks. The pause tests work on the global time
 * scale and sound state, so what one test leaves behind matters to the next. The time tests
 * replace the clock that DateTime reads and clear the replacement afterwards.
 */
#include "core/constants.h"
#include "core/extension_methods.h"
#include "core/gameplay_utils.h"
#include "core/sound_manager.h"
#include "core/time_manager.h"
#include "core/utils.h"

#include "profile_fixture.h"

#include "platform/engine_test_support.h"
#include "platform/files.h"

#include <chrono>

using namespace engine;

namespace {

class GameplayUtilsTest : public core_testing::ProfileTest {
protected:
    Runtime runtime;
};

TEST_F(GameplayUtilsTest, PauseStopsTimeAndMutesGameSoundAndResumeRestoresTheScaleFromBeforeTheFirstPause) {
    Time::SetTimeScale(0.5f);
    GameplayUtils::PauseGame();
    // Time is already stopped here, so saving the scale again would make the resume below restore
    // 0 instead of 0.5.
    GameplayUtils::PauseGame();
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_TRUE(SoundManager::instance().GameSoundMuted());
    EXPECT_FALSE(SoundManager::instance().SoundMuted());
    GameplayUtils::ResumeGame();
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
    // The remembered scale outlives a test, so one more pause and resume at 1 leaves 1 behind for
    // the next test, which resumes without pausing.
    Time::SetTimeScale(1);
    GameplayUtils::PauseGame();
    GameplayUtils::ResumeGame();
}

TEST_F(GameplayUtilsTest, ResumeWithoutAPauseSetsTheLastRememberedScale) {
    GameplayUtils::ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(Constants, GetTimeFromSecond) {
    // Minutes are not carried into hours, so 3600 gives 60:00, and a negative time is shown as
    // zero.
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"}, {59, "00:59"}, {75, "01:15"}, {599, "09:59"}, {600, "10:00"},
        {605, "10:05"}, {3600, "60:00"}, {-5, "00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Constants::GetTimeFromSecond(seconds), text) << seconds;
}

TEST(ExtensionMethods, LayerInMaskUsesTheLowFiveBitsOfTheLayer) {
    // 40 & 31 is 8 and -1 & 31 is 31, so those layers match bits 8 and 31 of the mask.
    const std::tuple<int, int, bool> cases[] = {
        {1 << 8, 8, true}, {1 << 8, 9, false}, {1 << 8, 40, true}, {static_cast<int>(1u << 31), -1, true}, {1, -1, false},
    };
    for (const auto& [mask, layer, inside] : cases) EXPECT_EQ(ExtensionMethods::LayerInMask(mask, layer), inside) << layer;
}

class TransformUtilsTest : public engine::testing::EngineTest {};

TEST_F(TransformUtilsTest, CopyTransformsMatchesChildrenByIndexThenByName) {
    auto* model = GameObject::Create("Model");
    auto* a = GameObject::Create("A", model->transform());
    auto* b = GameObject::Create("B", model->transform());
    GameObject::Create("Only", model->transform());
    a->transform()->SetLocalPosition({1, 2, 3});
    b->transform()->SetLocalScale({2, 2, 2});
    model->transform()->SetLocalPosition({5, 0, 0});

    auto* subject = GameObject::Create("Subject");
    // The children are created in the opposite order to the model's, so index alone would pair A
    // with B and the names have to decide. The model's Only has no partner here and is passed
    // over.
    auto* sb = GameObject::Create("B", subject->transform());
    auto* sa = GameObject::Create("A", subject->transform());

    Game::GlobalComponent::Utils::CopyTransforms(model->transform(), subject->transform());
    EXPECT_EQ(subject->transform()->localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(sa->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(sb->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(TransformUtilsTest, DestroyChildrensDetachesAtOnceAndDestroysAtTheEndOfTheFrame) {
    auto* parent = GameObject::Create("Parent");
    Ref<GameObject> child = GameObject::Create("Child", parent->transform());
    GameObject::Create("Other", parent->transform());
    ExtensionMethods::DestroyChildrens(parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_TRUE(child);
    Step();
    EXPECT_FALSE(child);
    EXPECT_EQ(ExtensionMethods::MyGetComponent<Transform>(nullptr), nullptr);
    EXPECT_EQ(ExtensionMethods::MyGetComponent<Transform>(parent), parent->transform());
}

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Local dates depend on the time zone, so it is fixed to UTC, and tzset makes the C
        // library read the new value.
        setenv("TZ", "UTC", 1);
        tzset();
        SetNow(2026, 3, 10, 9, 0, 0);
    }
    void TearDown() override { DateTime::SetClock({}); }
    void SetNow(int y, unsigned m, unsigned d, int h, int min, int s) {
        using namespace std::chrono;
        const auto t = sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
        DateTime::SetClock([t] { return time_point_cast<system_clock::duration>(t); });
    }
    static std::int64_t Now() { return DateTime::Now().ToFileTime(); }
};

TEST_F(TimeManagerTest, CooldownsCountWholeSecondsTowardsZero) {
    const std::int64_t start = Now() - 10'000'000LL * 30 - 5'000'000;  // 30.5 s ago
    EXPECT_TRUE(TimeManager::OnCoolDown(start, 60));
    // File times count units of 100 ns, ten million to a second. The 29.5 s left becomes 29, while
    // -0.5 becomes 0 and -10.5 becomes -10 below.
    EXPECT_EQ(TimeManager::RemainingCooldawn(start, 60), 29);
    EXPECT_FALSE(TimeManager::OnCoolDown(start, 30));
    EXPECT_EQ(TimeManager::RemainingCooldawn(start, 30), 0);
    EXPECT_EQ(TimeManager::RemainingCooldawn(start, 20), -10);
}

TEST_F(TimeManagerTest, AnotherDayComparesLocalDates) {
    // Only 18 hours and a minute separate this moment from the checks at 18:00, so a rule based on
    // 24 elapsed hours would miss the change of date.
    SetNow(2026, 3, 9, 23, 59, 0);
    const std::int64_t lateYesterday = Now();
    SetNow(2026, 3, 10, 7, 0, 0);
    const std::int64_t thisMorning = Now();
    SetNow(2026, 3, 10, 18, 0, 0);
    EXPECT_TRUE(TimeManager::AnotherDay(lateYesterday));
    EXPECT_FALSE(TimeManager::AnotherDay(thisMorning));
}

}  // namespace
