// The bots come to the same end whatever the frame rate: the simulation steps at its own fixed
// rate, and the frames only decide how often the bots and the player look at it. Each run is
// held against a run at 50 frames a second, one frame per physics step. The fly-over and the
// walker set both traffic caps to 10: the streets fill with cars and pedestrians alike at every rate.
#include "bot_run.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

using namespace engine;

namespace {

constexpr double kReferenceFps = 50;

// One run of each bot at each rate, shared by the tests that look at its report.
const Json& BotRun(const char* bot, double seconds, double fps) {
    static std::map<std::pair<std::string, double>, Json> runs;
    auto [run, added] = runs.try_emplace({bot, fps});
    if (added) run->second = app_testing::RunBot(bot, seconds, fps);
    return run->second;
}
const Json& Reference(const char* bot, double seconds) { return BotRun(bot, seconds, kReferenceFps); }

// The traffic of a bot that set both caps to 10, against the reference run's.
void ExpectTheSameTraffic(const Json& report, const Json& reference) {
    ASSERT_TRUE(report.contains("traffic"));
    ASSERT_TRUE(reference.contains("traffic"));
    const Json& traffic = report["traffic"];
    for (const char* kind : {"vehicles", "pedestrians"}) {
        const Json& counts = traffic[kind];
        const Json& expected = reference["traffic"][kind];
        EXPECT_EQ(counts["cap"], 10) << kind;
        EXPECT_GT(counts["alive"]["median"].get<int>(), 0) << kind;
        EXPECT_LE(counts["alive"]["peak"].get<int>(), 10) << kind;
        EXPECT_EQ(counts["alive"]["peak"], expected["alive"]["peak"]) << kind;
        EXPECT_NEAR(counts["alive"]["median"].get<int>(), expected["alive"]["median"].get<int>(), 1) << kind;
        EXPECT_LE(counts["returned"].get<int>(), counts["spawned"].get<int>()) << kind;
    }
    EXPECT_EQ(traffic["stuck"]["wayClear"], 0) << "a car stood for no reason";
}

class BotFrameRate : public ::testing::TestWithParam<double> {};

// The walker's route takes about a minute; its get-up after the knock-down varies by a second or
// two with how the ragdoll settles, so the run leaves room to end the route at every rate.
constexpr double kWalkerSeconds = 66;

TEST_P(BotFrameRate, TheWalkerCompletesTheSameRoute) {
    const Json& reference = Reference("walker", kWalkerSeconds);
    const Json& report = BotRun("walker", kWalkerSeconds, GetParam());
    ASSERT_FALSE(reference.is_null());
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("hero"));
    const Json& hero = report["hero"];
    const float distance = reference["hero"]["distance"].get<float>();
    EXPECT_NEAR(hero["distance"].get<float>(), distance, distance * 0.02f) << "the whole route, up the ramp included";
    EXPECT_EQ(hero["moveStates"], reference["hero"]["moveStates"]);
    EXPECT_EQ(hero["animatorStates"], reference["hero"]["animatorStates"]);
    EXPECT_GT(hero["fallDamage"].get<float>(), 0) << "the drop off the roof";
    EXPECT_EQ(hero["knockDowns"], 1);
    EXPECT_GT(hero["health"].get<float>(), 0);
}

TEST_P(BotFrameRate, TheFlyOverStreamsTheSameSectors) {
    const Json& reference = Reference("fly-over", 30);
    const Json& report = BotRun("fly-over", 30, GetParam());
    ASSERT_FALSE(reference.is_null());
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    for (const char* count : {"sectorChanges", "stashActivated", "stashDeactivated"}) {
        EXPECT_EQ(report[count], reference[count]) << count;
    }
}

TEST_P(BotFrameRate, TheWalkerWalksAmongTheSameTraffic) {
    const Json& reference = Reference("walker", kWalkerSeconds);
    const Json& report = BotRun("walker", kWalkerSeconds, GetParam());
    ASSERT_FALSE(reference.is_null());
    ASSERT_FALSE(report.is_null());
    ExpectTheSameTraffic(report, reference);
}

TEST_P(BotFrameRate, TheFlyOverSeesTheSameTraffic) {
    const Json& reference = Reference("fly-over", 30);
    const Json& report = BotRun("fly-over", 30, GetParam());
    ASSERT_FALSE(reference.is_null());
    ASSERT_FALSE(report.is_null());
    ExpectTheSameTraffic(report, reference);
}

// Every kind of weapon fires and hits, the pistol reloads and both launches explode, at every rate.
TEST_P(BotFrameRate, TheGunnerFiresAndHitsWithEveryKind) {
    const Json& reference = Reference("gunner", 60);
    const Json report = app_testing::RunBot("gunner", 60, GetParam());
    ASSERT_FALSE(reference.is_null());
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("combat"));
    const Json& combat = report["combat"];
    for (const char* kind : {"Pistol", "Revolver", "Shotgun", "SemiRiffle", "AssaultRifle", "Launcher", "Lasergun",
                             "RocketLauncher", "Minigun", "Melee"}) {
        EXPECT_GE(combat["shots"].value(kind, 0), 1) << kind;
        EXPECT_GE(combat["hits"].value(kind, 0), 1) << kind;
    }
    // The minigun's barrage lasts to the end of the run, as fast as the frames let it fire.
    Json shots = combat["shots"], expected = reference["combat"]["shots"];
    shots.erase("Minigun");
    expected.erase("Minigun");
    EXPECT_EQ(shots, expected) << "the same attacks, whatever the rate";
    EXPECT_GE(combat["explosions"].get<int>(), 2);
    EXPECT_GE(combat["reloads"].get<int>(), 1);
    EXPECT_GT(combat["damage"].get<float>(), 0);
    EXPECT_GE(combat["propsDynamic"].get<int>(), 1) << "the blasts throw the props among the far dummies";
    EXPECT_LT(combat["ammunition"]["mm9"].get<int>(), 34) << "the pistol's reserve paid for the reload";
}

// The fighter's crimes against the civilians draw the police's attention, and its fight in the
// gang's block kills, knocks down and sees the knocked-down get up, at every rate.
TEST_P(BotFrameRate, TheFighterKillsKnocksDownAndIsWanted) {
    const Json report = app_testing::RunBot("fighter", 120, GetParam());
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("npcs"));
    const Json& npcs = report["npcs"];
    for (const char* count : {"killedByHero", "knockedDown", "gotUp", "highestWantedLevel", "alarmed"}) {
        EXPECT_GE(npcs[count].get<int>(), 1) << count;
    }
    EXPECT_GE(npcs["alivePeak"].get<int>(), npcs["aliveNow"].get<int>());
    EXPECT_LE(npcs["gotUp"].get<int>(), npcs["knockedDown"].get<int>());
    EXPECT_LE(npcs["pickupsTaken"].get<int>(), npcs["pickupsDropped"].get<int>());
    EXPECT_GT(npcs["heroDamageTaken"].get<float>(), 0) << "the gang fights back";
}

// The driver gets into a parked car, turns it round and drives it along the street, wrecks it
// against a wall and then takes a car from its driver, at every rate.
TEST_P(BotFrameRate, TheDriverWrecksACarAndPullsADriverOut) {
    const Json report = app_testing::RunBot("driver", 120, GetParam());
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("vehicles"));
    const Json& vehicles = report["vehicles"];
    ASSERT_GE(vehicles["entries"].size(), 2u);
    EXPECT_FALSE(vehicles["entries"][0]["left"].is_null()) << "the hero got out of the first car";
    EXPECT_GE(vehicles["distance"].get<float>(), 100);
    EXPECT_GE(vehicles["wrecks"].get<int>(), 1);
    EXPECT_GE(vehicles["driversPulledOut"].get<int>(), 1);
    EXPECT_GE(vehicles["collisions"].get<int>(), 1);
    EXPECT_GT(vehicles["damageTaken"].get<float>(), 0);
    EXPECT_GT(vehicles["topSpeed"].get<float>(), 20) << "km/h";
}

// The heroes bot plays all ten heroes, kicks and strikes bodies and cars, changes the transformer
// into a car and back, and dies once and comes back, at every rate.
TEST_P(BotFrameRate, TheHeroesBotPlaysEveryHero) {
    const Json& report = BotRun("heroes", 180, GetParam());
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("heroes"));
    const Json& heroes = report["heroes"];
    EXPECT_EQ(heroes["heroesPlayed"].size(), 10u) << heroes["heroesPlayed"].dump();
    EXPECT_GE(heroes["skillsUsed"].get<int>(), 10);
    EXPECT_GE(heroes["bodiesStruck"].get<int>(), 1);
    EXPECT_GE(heroes["vehiclesStruck"].get<int>(), 1);
    EXPECT_EQ(heroes["transformations"], 2) << "into the car and back";
    EXPECT_EQ(heroes["deaths"], 1);
    EXPECT_EQ(heroes["resurrections"], 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, BotFrameRate, ::testing::Values(30.0, 60.0, 144.0),
                         [](const ::testing::TestParamInfo<double>& rate) {
                             return std::to_string(static_cast<int>(rate.param)) + "fps";
                         });

}  // namespace
