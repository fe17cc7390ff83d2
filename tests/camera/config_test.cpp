/*
 * Exercises a configuration of named camera modes: its built-in values, the blend between modes,
 * typed access, and loading and saving. Make() creates the configuration together with the
 * component that advances its blend, and a resource or file is applied during that call, so tests
 * write their files first. Getters given only a parameter name read the blended values, which move
 * as frames are stepped; getters given a mode as well read what that mode stores. Every test gets
 * its own temporary folders.
 */
#include "camera/config.h"

#include "tests/camera/config_fixture.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Two modes, every kind of parameter.
class TestConfig : public Config {
public:
    // Loading happens here, while the component is being added, so tests can read values as soon
    // as Make() returns, without stepping a frame.
    void Awake() override { LoadDefault(); }
    void LoadDefault() override {
        std::vector<std::pair<std::string, ParamMap>> modes;
        modes.emplace_back("Default", Mode(60, 1, {0, 1, 0}));
        modes.emplace_back("Aim", Mode(40, 0, {1, 2, -3}));
        Load(std::move(modes));
    }

private:
    // Derives the remaining parameters from the arguments so that the modes differ in them too:
    // DeadZone.x is 6 for Default and 4 for Aim, and Orthographic is true only for Aim, whose
    // follow value is 0.
    static ParamMap Mode(float fov, float follow, Vector3 offset) {
        ParamMap m;
        m.Put("FOV", std::make_unique<RangeParam>(fov, 20, 100));
        m.Put("FollowCoef", std::make_unique<RangeParam>(follow, 0, 1));
        m.Put("TargetOffset", std::make_unique<Vector3Param>(offset));
        m.Put("DeadZone", std::make_unique<Vector2Param>(Vector2(fov / 10, 0)));
        m.Put("Orthographic", std::make_unique<BoolParam>(follow == 0));
        m.Put("Tag", std::make_unique<StringParam>("Walls"));
        m.Put("CollisionAlgorithm",
              std::make_unique<SelectionParam>(0, std::vector<std::string>{"Simple", "Spherical", "Cone"}));
        return m;
    }
};
ENGINE_TYPE(TestConfig, Config)

// Runs the blend once per frame, as the owning camera mode does.
class Blender : public Behaviour {
public:
    // The blend moves only when Transit() is called; without this component, stepping frames would
    // leave the blended values where they were.
    void Update() override { config->Transit(); }
    Config* config = nullptr;
};
ENGINE_TYPE(Blender, Behaviour)

class ConfigTest : public camera_testing::ConfigTestBase {
protected:
    // Each call builds a new object with its own configuration, so a test can call it again to see
    // what a changed file gives.
    TestConfig* Make() {
        GameObject* object = GameObject::Create("Camera");
        auto* config = object->AddComponent<TestConfig>();
        object->AddComponent<Blender>()->config = config;
        return config;
    }
};

TEST_F(ConfigTest, BuiltInsStandWithoutFileOrResource) {
    TestConfig* config = Make();
    EXPECT_EQ(config->GetCurrentMode(), "Default");
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 60);
    EXPECT_FLOAT_EQ(config->GetFloat("Aim", "FOV"), 40);
    EXPECT_FLOAT_EQ(config->GetFloatMin("Aim", "FOV"), 20);
    // With a mode named, an unknown mode or parameter reads as -1 for floats. The vector getter
    // answers an unknown mode with zero, and a missing string is a null pointer.
    EXPECT_FLOAT_EQ(config->GetFloat("Nope", "FOV"), -1);
    EXPECT_FLOAT_EQ(config->GetFloat("Aim", "Nope"), -1);
    EXPECT_TRUE(Near(config->GetVector3("Nope", "TargetOffset"), Vector3::zero));
    EXPECT_EQ(config->GetString("Nope"), nullptr);
    EXPECT_EQ(*config->GetSelection("CollisionAlgorithm"), "Simple");
}

TEST_F(ConfigTest, BlendFollowsScaledTimeThroughTheEasedCurve) {
    TestConfig* config = Make();
    Step(1, 0.0625);
    ASSERT_TRUE(config->SetCameraMode("Aim"));
    Step(2, 0.0625);  // 0.125 s of 0.25 s: t = 0.5, s = 0.625
    EXPECT_FLOAT_EQ(config->GetTransitionTime("Aim"), 0.5f);
    // With s = 0.625 each value has covered that share of its way: FOV 60 - 0.625 * 20 = 47.5,
    // FollowCoef 1 - 0.625 = 0.375, and DeadZone.x 6 - 0.625 * 2 = 4.75.
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 47.5f);
    EXPECT_FLOAT_EQ(config->GetFloat("FollowCoef"), 0.375f);
    EXPECT_TRUE(Near(config->GetVector3("TargetOffset"), {0.625f, 1.625f, -1.875f}));
    EXPECT_FLOAT_EQ(config->GetVector2("DeadZone").x, 4.75f);

    // At time scale 0 frames still run but the blend stands still. The two steps after the scale
    // returns to 1 add the missing 0.125 s and complete it.
    Time::SetTimeScale(0);
    Step(3, 0.0625);
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 47.5f);
    Time::SetTimeScale(1);
    Step(2, 0.0625);
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 40);
}

TEST_F(ConfigTest, SwitchingToTheCurrentOrAnUnknownModeChangesNothing) {
    TestConfig* config = Make();
    int starts = 0;
    config->TransitionStartCallback = [&](const std::string& from, const std::string& to) {
        EXPECT_EQ(from, "Default");
        EXPECT_EQ(to, "Aim");
        ++starts;
    };
    ASSERT_TRUE(config->SetCameraMode("Aim"));
    Step(2, 0.0625);
    // Refused switches return false and do not call TransitionStartCallback, so the count below
    // stays at 1.
    EXPECT_FALSE(config->SetCameraMode("Aim"));
    EXPECT_FALSE(config->SetCameraMode("Swim"));
    EXPECT_EQ(config->GetCurrentMode(), "Aim");
    // These two frames bring the blend to 0.25 s. Had a refused switch restarted it from 47.5, FOV
    // would now be only half way in time, at about 42.8.
    Step(2, 0.0625);
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 40);  // the blend was not restarted
    EXPECT_EQ(starts, 1);
}

TEST_F(ConfigTest, ASwitchDuringABlendStartsFromTheBlendedValues) {
    TestConfig* config = Make();
    config->SetCameraMode("Aim");
    Step(2, 0.0625);  // FOV 47.5
    config->SetCameraMode("Default");
    Step(2, 0.0625);
    // The second blend runs from 47.5 back to 60, a distance of 12.5. Half its time gives 0.625 of
    // that, so 55.3125 is expected rather than a value measured from Aim's 40.
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 47.5f + 0.625f * 12.5f);
}

TEST_F(ConfigTest, TransitCallbackSeesOnlyFactorsStrictlyInsideTheBlend) {
    TestConfig* config = Make();
    std::vector<float> seen;
    config->TransitCallback = [&](const std::string& mode, float t) { seen.push_back(t); };
    config->SetCameraMode("Aim");
    // Each frame adds 0.0625 / 0.25 = 0.25 to the factor. The fourth frame reaches 1, which is not
    // reported, and neither are the six idle frames after it. These fractions are exact in binary,
    // so the list can be compared for equality.
    Step(10, 0.0625);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f}));
}

TEST_F(ConfigTest, StoredChangesReachTheBlendedValuesOnceTheBlendIsDone) {
    TestConfig* config = Make();
    config->SetFloat("Default", "FOV", 150);  // outside 20..100: never clamped
    // Thirteen frames make 0.26 s, just past the 0.25 s transition time, so the blended value must
    // have caught up with the stored one.
    Step(13, 0.02);
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 150);
    EXPECT_FLOAT_EQ(config->GetFloatMax("FOV"), 100);
}

TEST_F(ConfigTest, SelectionSettersKeepTheIndexInsideTheOptions) {
    TestConfig* config = Make();
    config->SetSelection("Default", "CollisionAlgorithm", "Cone");
    EXPECT_EQ(*config->GetSelection("CollisionAlgorithm"), "Cone");
    config->SetSelection("Default", "CollisionAlgorithm", "Sphere");
    EXPECT_EQ(*config->GetSelection("CollisionAlgorithm"), "Cone");

    // The capture starts after the call with the unknown option name, so the count covers only the
    // two index calls.
    LogCapture log;
    // Three options allow the indices 0 to 2. Both 3 and -1 are logged as errors and leave the
    // earlier choice in place.
    config->SetSelection("Default", "CollisionAlgorithm", 3);
    config->SetSelection("Default", "CollisionAlgorithm", -1);
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_EQ(*config->GetSelection("CollisionAlgorithm"), "Cone");
    config->SetSelection("Default", "CollisionAlgorithm", 1);
    EXPECT_EQ(*config->GetSelection("CollisionAlgorithm"), "Spherical");
}

TEST_F(ConfigTest, ReadsOfAMissingNameOrAnotherKindAreErrors) {
    TestConfig* config = Make();
    // Unlike the read with a mode named, a read by parameter name alone throws when the float is
    // missing. Asking for a parameter as another kind throws in both forms.
    EXPECT_THROW(config->GetFloat("Distance"), ConfigError);
    EXPECT_THROW(config->GetFloat("TargetOffset"), ConfigError);
    EXPECT_THROW(config->GetVector3("Aim", "FOV"), ConfigError);
    EXPECT_THROW(config->GetBool("Tag"), ConfigError);
    EXPECT_THROW(config->SetFloat("Aim", "Tag", 1), ConfigError);
    // Setting a parameter the mode lacks does not throw, whereas setting one of another kind does.
    EXPECT_NO_THROW(config->SetFloat("Aim", "Nope", 1));
    // IsFloat is also true for this vector parameter, on which GetFloat throws above, so a true
    // answer does not promise a readable float.
    EXPECT_TRUE(config->IsFloat("TargetOffset"));
    EXPECT_FALSE(config->IsBool("Nope"));
}

TEST_F(ConfigTest, AddModeCopiesDefaultAndDeleteModeRemovesIt) {
    TestConfig* config = Make();
    // Default is changed before the copy, so finding Cone in Swim shows that AddMode takes the
    // stored values of the moment and not the built-in ones.
    config->SetSelection("Default", "CollisionAlgorithm", 2);
    config->AddMode("Swim");
    EXPECT_EQ(*config->GetSelection("Swim", "CollisionAlgorithm"), "Cone");
    EXPECT_FLOAT_EQ(config->GetFloat("Swim", "FOV"), 60);
    EXPECT_FLOAT_EQ(*config->Transitions.Find("Swim"), 0.25f);
    EXPECT_THROW(config->AddMode("Aim"), ConfigError);
    // Index 2 is Swim, after Default and Aim. Deleting it would leave the index past the end, so
    // it has to fall back to 0.
    config->ModeIndex = 2;
    config->DeleteMode("Swim");
    EXPECT_FALSE(config->SetCameraMode("Swim"));
    EXPECT_EQ(config->ModeIndex, 0);
}

TEST_F(ConfigTest, AFileChangesOnlyWhatItLists) {
    // A range lists its value, minimum and maximum in that order, here 30, 10 and 90. FollowCoef
    // is not listed and must keep its built-in 0.
    folders.WriteFile("TestConfig", R"({"Aim":{"FOV":["Range",30.0,10.0,90.0]}})");
    TestConfig* config = Make();
    EXPECT_FLOAT_EQ(config->GetFloat("Aim", "FOV"), 30);
    EXPECT_FLOAT_EQ(config->GetFloatMin("Aim", "FOV"), 10);
    EXPECT_FLOAT_EQ(config->GetFloat("Aim", "FollowCoef"), 0);
    EXPECT_FLOAT_EQ(config->GetFloat("Default", "FOV"), 60);
}

TEST_F(ConfigTest, TheDataFolderFileWinsOverTheResource) {
    folders.WriteResource("TestConfig", R"({"Default":{"FOV":["Range",70.0,20.0,100.0]}})");
    EXPECT_FLOAT_EQ(Make()->GetFloat("FOV"), 70);
    // The resource is still there with 70, so reading 80 from a new configuration shows the order
    // of precedence.
    folders.WriteFile("TestConfig", R"({"Default":{"FOV":["Range",80.0,20.0,100.0]}})");
    EXPECT_FLOAT_EQ(Make()->GetFloat("FOV"), 80);
}

TEST_F(ConfigTest, ReadsTheTypedFormItWrites) {
    TestConfig* config = Make();
    // Everything set here differs from the built-in values; otherwise the reread below could
    // succeed without the file having been used.
    config->SetFloat("Aim", "FOV", 0.7f);
    config->SetVector3("Aim", "TargetOffset", {1.5f, -2, 0.25f});
    config->SetSelection("Aim", "CollisionAlgorithm", 1);
    config->SetString("Aim", "Tag", "Glass");
    config->Transitions.Put("Aim", 0.5f);
    // This is the path from which the next Make() loads, which is what lets the reread below see
    // these values.
    config->Serialize(config->DefaultConfigPath());

    const std::string text = *Files::ReadAllText(config->DefaultConfigPath());
    // The float 0.7f has to be written as 0.7, not as the longer decimal expansion of its binary
    // value, and a whole number keeps its decimal point, as in 60.0.
    EXPECT_NE(text.find(R"({"$content":0.7,"$type":"System.Single"})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"$content":60.0,"$type":"System.Single"})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Transitions":{"Default":{"$content":0.25)"), std::string::npos) << text;
    // The root and every mode are text-to-object dictionaries that name their type last.
    EXPECT_TRUE(text.ends_with(R"(],[System.Object, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]"})"))
        << text;
    EXPECT_NE(text.find(R"(}],"$type":"System.Collections.Generic.Dictionary`2[[System.String, mscorlib)"), std::string::npos)
        << text;

    TestConfig* reread = Make();
    EXPECT_FLOAT_EQ(reread->GetFloat("Aim", "FOV"), 0.7f);
    EXPECT_TRUE(Near(reread->GetVector3("Aim", "TargetOffset"), {1.5f, -2, 0.25f}));
    EXPECT_EQ(*reread->GetSelection("Aim", "CollisionAlgorithm"), "Spherical");
    EXPECT_EQ(*reread->GetString("Aim", "Tag"), "Glass");
    EXPECT_FLOAT_EQ(*reread->Transitions.Find("Aim"), 0.5f);
}

TEST_F(ConfigTest, ASingleModeFileHasNoTransitions) {
    TestConfig* config = Make();
    config->DeleteMode("Aim");
    config->Serialize(config->DefaultConfigPath());
    EXPECT_EQ(Files::ReadAllText(config->DefaultConfigPath())->find("Transitions"), std::string::npos);
    // The file lists only Default, so the new configuration still has Aim from the built-ins, with
    // the usual 0.25 s.
    EXPECT_FLOAT_EQ(*Make()->Transitions.Find("Aim"), 0.25f);
}

TEST_F(ConfigTest, AMalformedFileIsReportedAndTheBuiltInsStay) {
    // The text breaks off after a readable 30.0, yet FOV must stay at 60 below. The modes also
    // have to remain usable, which the switch to Aim checks.
    folders.WriteFile("TestConfig", R"({"Default":{"FOV":["Range",30.0,)");
    LogCapture log;
    TestConfig* config = Make();
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_NE(log.entries()[0].message.find("TestConfig.json"), std::string::npos) << log.entries()[0].message;
    EXPECT_NE(log.entries()[0].message.find("byte"), std::string::npos) << log.entries()[0].message;
    EXPECT_EQ(config->GetCurrentMode(), "Default");
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 60);
    EXPECT_TRUE(config->SetCameraMode("Aim"));
    Step(20, 0.02);
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 40);
}

// The same two entries in each form a file may carry: bare values, typed scalars (the shipped
// files), and typed scalars inside typed parameter arrays.
TEST_F(ConfigTest, ReadsParameterArraysWithAndWithoutTheirType) {
    const std::string typedRange =
        R"({"$content":[{"$content":"Range","$type":"System.String"},{"$content":30.0,"$type":"System.Single"},)"
        R"({"$content":10.0,"$type":"System.Single"},{"$content":90.0,"$type":"System.Single"}],"$type":"System.Object[]"})";
    const std::string typedSelection =
        R"({"$content":[{"$content":"Selection","$type":"System.String"},{"$content":2,"$type":"System.Int32"},)"
        R"({"$content":"Simple","$type":"System.String"},{"$content":"Spherical","$type":"System.String"},)"
        R"({"$content":"Cone","$type":"System.String"}],"$type":"System.Object[]"})";
    // This type entry sits among the parameters and also among the modes, so the loader must not
    // take it for either.
    const std::string dictionary = R"("$type":"System.Collections.Generic.Dictionary`2[[System.String, mscorlib]]")";
    const std::string forms[] = {
        R"({"Aim":{"FOV":["Range",30,10,90],"CollisionAlgorithm":["Selection",2,"Simple","Spherical","Cone"]}})",
        R"({"Aim":{"FOV":[{"$content":"Range","$type":"System.String"},{"$content":30.0,"$type":"System.Single"},)"
        R"({"$content":10.0,"$type":"System.Single"},{"$content":90.0,"$type":"System.Single"}],)"
        R"("CollisionAlgorithm":["Selection",2,"Simple","Spherical","Cone"]}})",
        R"({"Aim":{"FOV":)" + typedRange + R"(,"CollisionAlgorithm":)" + typedSelection + "," + dictionary + "}," + dictionary + "}",
    };
    // Each round overwrites the same file and builds a new configuration, so a form cannot pass on
    // values left by the one before it.
    for (const std::string& form : forms) {
        folders.WriteFile("TestConfig", form);
        LogCapture log;
        TestConfig* config = Make();
        EXPECT_EQ(log.Count(LogType::Error), 0) << form;
        EXPECT_FLOAT_EQ(config->GetFloat("Aim", "FOV"), 30) << form;
        EXPECT_FLOAT_EQ(config->GetFloatMax("Aim", "FOV"), 90) << form;
        EXPECT_EQ(*config->GetSelection("Aim", "CollisionAlgorithm"), "Cone") << form;
        EXPECT_FLOAT_EQ(config->GetFloat("Default", "FOV"), 60) << form;
    }
}

// A file wrong anywhere is refused whole: what it got right before the fault is not applied,
// and the error names the file and the place.
TEST_F(ConfigTest, AFileThatIsWrongAnywhereIsRefusedWhole) {
    struct Case {
        const char* text;
        const char* place;
    };
    // The first six cases begin with a valid FOV of 30, so a reading of 60 shows that even the
    // sound part was dropped. In the last case the literal is split after \x7f because a hex
    // escape takes in all hex digits that follow, and E is one.
    const Case cases[] = {
        {R"({"Default":{"FOV":["Range",30.0,20.0,100.0],"FollowCoef":0.5}})", R"("Default" / "FollowCoef": expected an array)"},
        {R"({"Default":{"FOV":["Range",30.0,20.0,100.0]},"Aim":"not a mode"})", R"("Aim": expected an object of parameters)"},
        {R"({"Default":{"FOV":["Range",30.0,20.0,100.0]},"Aim":{"FOV":["Bool",true]}})", R"("Aim" / "FOV": a Bool cannot replace a Range)"},
        {R"({"Default":{"FOV":["Range",30.0,20.0,100.0],"CollisionAlgorithm":["Selection",7,"Simple"]}})",
         R"("Default" / "CollisionAlgorithm": option index 7 outside the 1 options)"},
        {R"({"Default":{"FOV":["Range",30.0,20.0,100.0],"TargetOffset":["Vector3",0,NaN.0,0]}})",
         R"("Default" / "TargetOffset": expected a finite number)"},
        {R"({"Default":{"FOV":["Range",30.0,20.0,100.0]},"Transitions":{"Default":"slow"}})",
         R"("Transitions" / "Default": a transition time must be a number)"},
        {R"({"Default":{"FOV":{"$content":[],"$type":"System.Single[]"}}})", R"("Default" / "FOV": JSON: "System.Single[]" is no system scalar type)"},
        {"[1, 2, 3]", "expected an object of configuration modes"},
        {"\x7f" "ELF\x02\x01\x01 garbage", "at byte 0"},
    };
    for (const Case& c : cases) {
        folders.WriteFile("TestConfig", c.text);
        LogCapture log;
        TestConfig* config = Make();
        // This has to stop the test on failure, since the next line reads the first entry and
        // there may be none.
        ASSERT_EQ(log.Count(LogType::Error), 1) << c.text;
        const std::string& message = log.entries()[0].message;
        EXPECT_NE(message.find("TestConfig.json: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.place), std::string::npos) << message;
        EXPECT_NE(message.find("the file is refused"), std::string::npos) << message;
        EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 60) << c.text;
        EXPECT_EQ(*config->GetSelection("CollisionAlgorithm"), "Simple") << c.text;
        EXPECT_FLOAT_EQ(*config->Transitions.Find("Default"), 0.25f) << c.text;
    }
}

// A refused file leaves what applies without it: the shipped resource.
TEST_F(ConfigTest, ARefusedFileFallsBackToTheResource) {
    folders.WriteResource("TestConfig", R"({"Default":{"TargetOffset":["Vector3",0.35,1.55,0.0]}})");
    // FOV is valid here but TargetOffset is not. The offset therefore comes from the resource, and
    // FOV, which the resource does not list, keeps its built-in 60.
    folders.WriteFile("TestConfig", R"({"Default":{"FOV":["Range",30.0,20.0,100.0],"TargetOffset":"head"}})");
    LogCapture log;
    TestConfig* config = Make();
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(Near(config->GetVector3("TargetOffset"), {0.35f, 1.55f, 0}));
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 60);
}

TEST_F(ConfigTest, AModeAFileAddsTakesTheRestFromDefault) {
    folders.WriteFile("TestConfig", R"({"Swim": {"FOV": ["Range", 90.0, 20.0, 100.0]}})");
    TestConfig* config = Make();
    // The value 1 comes from Default; Aim holds 0, so a fill from the wrong mode would show.
    EXPECT_FLOAT_EQ(config->GetFloat("Swim", "FollowCoef"), 1);
    EXPECT_FLOAT_EQ(*config->Transitions.Find("Swim"), 0.25f);
    ASSERT_TRUE(config->SetCameraMode("Swim"));
    // Twenty frames make 0.4 s, well past the 0.25 s blend, so the blended values equal those
    // stored for Swim.
    Step(20, 0.02);
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 90);
    EXPECT_TRUE(Near(config->GetVector3("TargetOffset"), {0, 1, 0}));
}

}  // namespace
