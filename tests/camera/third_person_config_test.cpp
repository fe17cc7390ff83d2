/*
 * Checks the parameter tables behind the third-person camera, twelve modes of thirteen parameters
 * each, for ThirdPersonConfig and ThirdPersonConfigBIG. MakeConfig puts a config on a new object
 * beside a step that advances its blend each frame, so values read without a mode name can move
 * while the runtime is stepped. ExpectTheFullTable serves two fixtures: one for the values that
 * apply without shipped tuning, one for the tuning in the content folder. An override file has to
 * be written before the config that should read it is made.
 */
#include "camera/third_person_config.h"

#include "tests/camera/config_fixture.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Matched by position against Params, so a mode added to the config needs its name at the same
// place here.
const std::vector<std::string> kModes = {"Default",  "Crouch",    "Aim",        "Sprint",   "Ragdoll",        "MeleeAim",
                                         "WallClimb", "BigFoot",  "MechSpider", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls"};

// Also matched by position. The second member is the type the parameter must have, so a right name
// with another kind of value still fails.
const std::vector<std::pair<std::string, Config::ConfigValue>> kParameters = {
    {"FOV", Config::ConfigValue::Range},           {"Distance", Config::ConfigValue::Range},
    {"RotationSpeedX", Config::ConfigValue::Range}, {"RotationSpeedY", Config::ConfigValue::Range},
    {"RotationYMax", Config::ConfigValue::Range},  {"RotationYMin", Config::ConfigValue::Range},
    {"TargetOffset", Config::ConfigValue::Vector3}, {"FollowCoef", Config::ConfigValue::Range},
    {"Spring", Config::ConfigValue::Range},        {"DefaultYRotation", Config::ConfigValue::Range},
    {"AutoYRotation", Config::ConfigValue::Range}, {"DeadZone", Config::ConfigValue::Vector2},
    {"Orthographic", Config::ConfigValue::Bool},
};

// Runs the blend once per frame, as the owning camera mode does.
class ConfigBlendStep : public Behaviour {
public:
    void Update() override { config->Transit(); }
    Config* config = nullptr;
};

}  // namespace

// Stands at global scope, so the unnamed namespace is closed before it and reopened after; the
// class stays visible within this translation unit.
ENGINE_TYPE(ConfigBlendStep, Behaviour)

namespace {

template <class C>
C* MakeConfig() {
    GameObject* object = GameObject::Create("Camera");
    auto* config = object->AddComponent<C>();
    // The pointer is set before any frame runs, because Update uses it without a null check.
    object->AddComponent<ConfigBlendStep>()->config = config;
    return config;
}

// A failed ASSERT returns from this helper and not from the calling test, which carries on with
// its next statement.
void ExpectTheFullTable(const Config& config) {
    // The count is settled first because the loop indexes kModes with m; a thirteenth mode would
    // otherwise read past the end of the list.
    ASSERT_EQ(config.Params.size(), kModes.size());
    std::size_t m = 0;
    for (const auto& [mode, params] : config.Params) {
        EXPECT_EQ(mode, kModes[m++]);
        EXPECT_FLOAT_EQ(*config.Transitions.Find(mode), 0.25f) << mode;
        // Guards the index p into kParameters in the same way, for each mode.
        ASSERT_EQ(params.size(), kParameters.size()) << mode;
        std::size_t p = 0;
        for (const auto& [name, param] : params) {
            EXPECT_EQ(name, kParameters[p].first) << mode;
            EXPECT_EQ(param->Type(), kParameters[p].second) << mode << " " << name;
            ++p;
        }
    }
}

class ThirdPersonConfigTest : public camera_testing::ConfigTestBase {};

TEST_F(ThirdPersonConfigTest, EveryModeHoldsTheWalkingParameterSetInOrder) {
    ExpectTheFullTable(*MakeConfig<ThirdPersonConfig>());
    ExpectTheFullTable(*MakeConfig<ThirdPersonConfigBIG>());
}

TEST_F(ThirdPersonConfigTest, WalkingValues) {
    // Each row is value, minimum, maximum. The two pitch limits start on the edge of their own
    // ranges: 80 of 0 to 80, and -80 of -80 to 0.
    const struct {
        const char* name;
        float value, min, max;
    } ranges[] = {
        {"FOV", 60, 20, 100},        {"Distance", 2, 0, 10},        {"RotationSpeedX", 8, 0, 10},
        {"RotationSpeedY", 5, 0, 10}, {"RotationYMax", 80, 0, 80},  {"RotationYMin", -80, -80, 0},
        {"FollowCoef", 1, 0, 10},    {"Spring", 0, 0, 1},           {"DefaultYRotation", 0, -80, 80},
        {"AutoYRotation", 0, 0, 1},
    };
    const Config& config = *MakeConfig<ThirdPersonConfig>();
    for (const auto& r : ranges) {
        EXPECT_FLOAT_EQ(config.GetFloat("Default", r.name), r.value) << r.name;
        EXPECT_FLOAT_EQ(config.GetFloatMin("Default", r.name), r.min) << r.name;
        EXPECT_FLOAT_EQ(config.GetFloatMax("Default", r.name), r.max) << r.name;
    }
    EXPECT_EQ(config.GetVector3("Default", "TargetOffset"), Vector3::zero);
    EXPECT_EQ(config.GetVector2("Default", "DeadZone"), Vector2::zero);
    EXPECT_FALSE(config.GetBool("Default", "Orthographic"));
}

TEST_F(ThirdPersonConfigTest, EachModeDiffersFromWalkingOnlyWhereItShould) {
    // Crouch, Sprint and Ragdoll match walking in these columns. Aim and MeleeAim narrow FOV from
    // 60 to 40, the eight modes other than those three drop FollowCoef from 1 to 0, and
    // SuperFlyNearWalls alone tightens the pitch limits to 50 and -50.
    const struct {
        const char* mode;
        float fov, followCoef, rotationYMax, rotationYMin;
    } cases[] = {
        {"Crouch", 60, 1, 80, -80},        {"Aim", 40, 0, 80, -80},          {"Sprint", 60, 1, 80, -80},
        {"Ragdoll", 60, 1, 80, -80},       {"MeleeAim", 40, 0, 80, -80},     {"WallClimb", 60, 0, 80, -80},
        {"BigFoot", 60, 0, 80, -80},       {"MechSpider", 60, 0, 80, -80},   {"SuperFly", 60, 0, 80, -80},
        {"SuperFlySprint", 60, 0, 80, -80}, {"SuperFlyNearWalls", 60, 0, 50, -50},
    };
    // The casts give both pointers one type, without which the braced list could not be deduced
    // for the loop.
    for (const Config* config : {static_cast<Config*>(MakeConfig<ThirdPersonConfig>()),
                                 static_cast<Config*>(MakeConfig<ThirdPersonConfigBIG>())}) {
        for (const auto& c : cases) {
            EXPECT_FLOAT_EQ(config->GetFloat(c.mode, "FOV"), c.fov) << c.mode;
            EXPECT_FLOAT_EQ(config->GetFloat(c.mode, "FollowCoef"), c.followCoef) << c.mode;
            EXPECT_FLOAT_EQ(config->GetFloat(c.mode, "RotationYMax"), c.rotationYMax) << c.mode;
            EXPECT_FLOAT_EQ(config->GetFloat(c.mode, "RotationYMin"), c.rotationYMin) << c.mode;
            // The limits of a changed range stay those of walking.
            EXPECT_FLOAT_EQ(config->GetFloatMin(c.mode, "RotationYMax"), 0) << c.mode;
            EXPECT_FLOAT_EQ(config->GetFloatMax(c.mode, "RotationYMin"), 0) << c.mode;
            // Compared with Default of the same config rather than with fixed numbers, so the
            // check follows a change to the walking values.
            for (const char* same : {"Distance", "RotationSpeedX", "RotationSpeedY", "Spring", "DefaultYRotation",
                                     "AutoYRotation"}) {
                EXPECT_FLOAT_EQ(config->GetFloat(c.mode, same), config->GetFloat("Default", same)) << c.mode << same;
            }
        }
    }
}

TEST_F(ThirdPersonConfigTest, AimingBlendsTheViewInAQuarterSecond) {
    ThirdPersonConfig* config = MakeConfig<ThirdPersonConfig>();
    Step(1, 0.0625);
    ASSERT_TRUE(config->SetCameraMode("Aim"));
    Step(2, 0.0625);  // t = 0.5, eased to 0.625
    // Without a mode name GetFloat gives the blended value: 60 - 0.625 x 20 = 47.5, with
    // FollowCoef at 0.375 on its way from 1 to 0.
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 60 - 0.625f * 20);
    EXPECT_FLOAT_EQ(config->GetFloat("FollowCoef"), 1 - 0.625f);
    // Four frames of 0.0625 s make exactly 0.25 s in binary, so the blend is complete and the Aim
    // values are reached in full.
    Step(2, 0.0625);
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 40);
    EXPECT_FLOAT_EQ(config->GetFloat("FollowCoef"), 0);
}

TEST_F(ThirdPersonConfigTest, TheBigVariantReadsItsOwnFile) {
    folders.WriteFile("ThirdPersonConfigBIG", R"({"Default": {"Distance": ["Range", 5, 0, 10]}})");
    EXPECT_FLOAT_EQ(MakeConfig<ThirdPersonConfigBIG>()->GetFloat("Distance"), 5);
    // Still 2, the walking distance: the override written above belongs to the other type's file
    // name.
    EXPECT_FLOAT_EQ(MakeConfig<ThirdPersonConfig>()->GetFloat("Distance"), 2);
}

// The game's shipped tuning, from the content folder.
class ShippedThirdPersonConfigTest : public engine::testing::EngineTest {
protected:
    camera_testing::ConfigFolders folders;  // an empty data folder: no player files
    LogCapture log;
};

TEST_F(ShippedThirdPersonConfigTest, ResourcesTuneEveryModeWithTheFullParameterSet) {
    for (Config* config : {static_cast<Config*>(MakeConfig<ThirdPersonConfig>()),
                           static_cast<Config*>(MakeConfig<ThirdPersonConfigBIG>())}) {
        ASSERT_TRUE(config->ResourceAsset);
        // A misspelt name in the file would show up as a fourteenth parameter.
        ExpectTheFullTable(*config);
        // Distance is 2 and the offset zero without tuning, so larger values show that the shipped
        // numbers were really applied and not just that an asset was found.
        EXPECT_GT(config->GetFloat("Default", "Distance"), 2);
        EXPECT_GT(config->GetVector3("Default", "TargetOffset").y, 1);
    }
    EXPECT_TRUE(log.entries().empty());
}

// A damaged override in the player's data folder: the hero's camera keeps looking at the head.
TEST_F(ShippedThirdPersonConfigTest, AGarbageOverrideLeavesTheShippedTuning) {
    // Taken before the override exists, and held as a copy for the comparison with the second
    // config.
    const Vector3 shipped = MakeConfig<ThirdPersonConfig>()->GetVector3("Default", "TargetOffset");
    // The content is not JSON, so parsing fails and the second config has to keep what the shipped
    // resource gave it.
    folders.WriteFile("ThirdPersonConfig", "\x89PNG\r\n\x1a\n not a configuration");
    Config* config = MakeConfig<ThirdPersonConfig>();
    // Stops the test unless there is exactly one error, since the next line reads the first log
    // entry.
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_NE(log.entries()[0].message.find("ThirdPersonConfig.json: JSON: "), std::string::npos) << log.entries()[0].message;
    EXPECT_GT(config->GetVector3("TargetOffset").y, 1);
    // Equality with the earlier reading rules out a partly applied override, which the check on y
    // alone could let through.
    EXPECT_EQ(config->GetVector3("TargetOffset"), shipped);
    ExpectTheFullTable(*config);
}

}  // namespace
