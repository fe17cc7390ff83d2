// Ten minutes of the fly-over above the densest traffic, in the sanitizers' build only (elsewhere
// it is skipped; the shorter bot runs cover the same paths): the run ends without a sanitizer
// report (one ends the test program), nothing alive and no memory grows after the first minute,
// and no controlled car stands stuck for a minute.
#include "bot_run.h"

#include <gtest/gtest.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr double kSeconds = 600;
// Resident memory may wander this much past the first minute's: the allocator's own pages.
constexpr double kMemorySlack = 0.05;

TEST(LongFlyOver, TenMinutesOfTrafficLeaveNothingBehind) {
    if (!kSanitized) GTEST_SKIP() << "runs in the asan build";
    const engine::Json report = app_testing::RunBot("fly-over", kSeconds, 60);
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("firstMinute"));
    const engine::Json& first = report["firstMinute"];
    EXPECT_LE(report["objectsAlive"].get<std::size_t>(), first["objectsAlive"].get<std::size_t>());
    EXPECT_LE(report["residentMemoryBytes"].get<double>(), first["residentMemoryBytes"].get<double>() * (1 + kMemorySlack));
    EXPECT_EQ(report["steadyAllocationsPerFrame"]["max"], 0);

    ASSERT_TRUE(report.contains("traffic"));
    const engine::Json& traffic = report["traffic"];
    EXPECT_GT(traffic["vehicles"]["alive"]["median"].get<int>(), 0);
    EXPECT_GT(traffic["pedestrians"]["alive"]["median"].get<int>(), 0);
    EXPECT_LT(traffic["stuck"]["longestSeconds"].get<float>(), 60) << "a controlled car stood for a minute";
}

}  // namespace
