/*
 * Checks a trigger volume that changes the camera while a marked body is inside it and can put the
 * change back on leaving or after a time. The tests call the enter and exit handlers directly
 * instead of moving bodies, and step frames only to run blends and time-outs. Values are read from
 * the configurations themselves, so a change written to the wrong one shows up. The volume keeps
 * its settings and its tracked collider between calls, which matters where a test enters it more
 * than once.
 */
#include "camera/camera_event.h"

#include "camera/camera_trigger.h"
#include "camera/interpolation.h"
#include "camera/simple_camera_modes.h"
#include "camera/simple_mode_configs.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/config_fixture.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace Game::Character::Events;
namespace CameraEffects = Game::Character::CameraEffects;

namespace {

// Counts the messages an event sends it.
class Receiver : public Behaviour {
public:
    // Ties the strings a message event carries to these methods. They must match the StringParam0
    // and StringParam1 values used in the message test.
    static void Describe(TypeBuilder<Receiver>& t) {
        t.Method("Open", &Receiver::Open);
        t.Method("Close", &Receiver::Close);
    }
    void Open() { calls.push_back("Open"); }
    void Close() { calls.push_back("Close"); }
    // Keeps the order of the calls as well as their number.
    std::vector<std::string> calls;
};

}  // namespace

ENGINE_TYPE(Receiver, engine::Behaviour)

namespace {

// A tenth of a second has no exact binary form, so the sums of frames drift slightly. The tests
// that wait for a deadline therefore run at least one frame past it.
constexpr double kFrame = 0.1;

// Two camera modes with their configurations (FPS first, Dead beside it), a hero that carries
// `CameraTrigger`, a second marked body and an unmarked one, and one volume.
class CameraEventTest : public camera_testing::CameraRigTest {
protected:
    // The configurations are attached before Wake, so the modes have them when the rig starts. The
    // volume is made after the first frame, and its collider is a trigger.
    void SetUp() override {
        fps = AddMode<FPSCameraMode>("FPSMode");
        fps->gameObject()->AddComponent<FPSConfig>();
        dead = AddMode<DeadCameraMode>("DeadMode");
        deadConfig = dead->gameObject()->AddComponent<DeadConfig>();
        hero = Body(target, true);
        effects = GameObject::Create("Effects", rig->transform())->AddComponent<CameraEffects::EffectManager>();
        Wake(fps);
        Step(1, kFrame);
        volume = GameObject::Create("Volume")->AddComponent<CameraEvent>();
        volume->gameObject()->AddComponent<BoxCollider>()->SetIsTrigger(true);
    }

    // The marker component decides whether a volume reacts to a body: the tests expect one without
    // it to be ignored both entering and leaving.
    static Collider* Body(GameObject* object, bool marked) {
        if (marked) object->AddComponent<CameraTrigger>();
        return object->AddComponent<SphereCollider>();
    }

    // Raises the FPS field of view from 60 to 90 and restores it on leaving. The blend time of 2 s
    // matters only when smoothing is on. Tests that need other restore rules change the fields
    // after this call, because it sets RestoreOnExit again.
    void FovEvent(bool smooth) {
        volume->Type = EventType::ConfigParam;
        volume->StringParam0 = "FOV";
        volume->ConfigParamValueType = Config::ConfigValue::Range;
        volume->ConfigParamFloat = 90;
        volume->RestoreOnExit = true;
        volume->SmoothFloatParams = smooth;
        volume->SmoothTimeout = 2;
    }

    // Goes through the mode itself and not through the manager, so it still reads the FPS value
    // after the camera has switched to the other mode.
    float FpsFov() const { return fps->Configuration()->GetFloat("Default", "FOV"); }
    float DeadFov() const { return deadConfig->GetFloat("Default", "FOV"); }

    camera_testing::ConfigFolders folders;
    FPSCameraMode* fps = nullptr;
    DeadCameraMode* dead = nullptr;
    Config* deadConfig = nullptr;
    Collider* hero = nullptr;
    // These two bodies are made by member initializers, which run after the base fixture is
    // constructed but before SetUp. Creating objects must already work at that point.
    Collider* other = Body(GameObject::Create("Other"), true);
    Collider* unmarked = Body(GameObject::Create("Unmarked"), false);
    CameraEvent* volume = nullptr;
    CameraEffects::EffectManager* effects = nullptr;
};

TEST_F(CameraEventTest, SmoothRangeBlendsInOverItsTimeAndBackOutOnLeaving) {
    FovEvent(true);
    // A second of frames at each rate must reach the same midpoint, so the blend has to follow
    // time and not the number of frames. Each pass ends at 60, which is where the next one begins.
    for (int rate : {30, 60, 144}) {
        SCOPED_TRACE(rate);
        const double dt = 1.0 / rate;
        volume->OnTriggerEnter(hero);
        EXPECT_FLOAT_EQ(FpsFov(), 60) << "a smooth change is not set at once";
        Step(rate, dt);
        EXPECT_NEAR(FpsFov(), Interpolation::LerpS(60, 90, 0.5f), 1e-2f);
        // The extra frame covers rounding in the sum of the frame times, which could otherwise
        // fall just short of 2 s.
        Step(rate + 1, dt);
        EXPECT_FLOAT_EQ(FpsFov(), 90);
        EXPECT_TRUE(volume->Tweens().empty());

        volume->OnTriggerExit(hero);
        // The collider is released as soon as it leaves, while the value still has its 2 s way
        // back ahead of it.
        EXPECT_EQ(volume->TrackedCollider(), nullptr);
        Step(rate, dt);
        EXPECT_NEAR(FpsFov(), Interpolation::LerpS(90, 60, 0.5f), 1e-2f);
        Step(rate + 1, dt);
        EXPECT_FLOAT_EQ(FpsFov(), 60);
    }
}

TEST_F(CameraEventTest, Vector3WithoutSmoothingIsSetAtOnceAndPutBackOnLeaving) {
    fps->Configuration()->SetVector3("Default", "TargetOffset", {0, 1, 0});
    volume->Type = EventType::ConfigParam;
    volume->StringParam0 = "TargetOffset";
    volume->ConfigParamValueType = Config::ConfigValue::Vector3;
    volume->ConfigParamVector3 = {1, 2, 3};
    volume->RestoreOnExit = true;
    volume->OnTriggerEnter(hero);
    // No frame runs between the handler and this check, so the value must have been written inside
    // the call. The same holds for the restore below.
    EXPECT_TRUE(Near(fps->Configuration()->GetVector3("Default", "TargetOffset"), Vector3(1, 2, 3)));
    Step(3, kFrame);
    volume->OnTriggerExit(hero);
    EXPECT_TRUE(Near(fps->Configuration()->GetVector3("Default", "TargetOffset"), Vector3(0, 1, 0)));
}

// The camera switches modes while the hero is inside: the change is put back into the
// configuration it was made in, and the new mode's configuration is left alone.
TEST_F(CameraEventTest, ACameraModeChangeInsideRestoresIntoTheConfigurationOfTheEntry) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "at once");
        FovEvent(smooth);
        volume->OnTriggerEnter(hero);
        // Half a second into the blend of 2 s when smoothing is on. The 25 frames after the switch
        // are enough to finish it, which shows that the blend outlives the mode it started under.
        Step(5, kFrame);
        manager->SetMode(dead, true);
        // A value that differs from both 60 and 90, so a stray write to this configuration cannot
        // go unnoticed.
        deadConfig->SetFloat("Default", "FOV", 45);
        Step(25, kFrame);
        EXPECT_FLOAT_EQ(FpsFov(), 90) << "a running blend keeps to the configuration of the entry";
        EXPECT_FLOAT_EQ(DeadFov(), 45);

        volume->OnTriggerExit(hero);
        Step(25, kFrame);
        EXPECT_FLOAT_EQ(FpsFov(), 60);
        EXPECT_FLOAT_EQ(DeadFov(), 45);
        // The next pass must enter with the FPS mode current again, because the entry picks the
        // configuration of the mode in use.
        manager->SetMode(fps, true);
        Step(1, kFrame);
    }
}

// The entry has to remember both the configuration and the name of its earlier mode. Looking up
// the current camera mode on leaving would find the other configuration and leave this one in
// Crouch.
TEST_F(CameraEventTest, AConfigModeSwitchIsUndoneInItsOwnConfigurationAcrossAModeChange) {
    volume->Type = EventType::ConfigMode;
    volume->StringParam0 = "Crouch";
    volume->RestoreOnExit = true;
    volume->OnTriggerEnter(hero);
    EXPECT_EQ(fps->Configuration()->GetCurrentMode(), "Crouch");
    manager->SetMode(dead, true);
    Step(2, kFrame);
    volume->OnTriggerExit(hero);
    EXPECT_EQ(fps->Configuration()->GetCurrentMode(), "Default");
    EXPECT_EQ(deadConfig->GetCurrentMode(), "Default");
}

// An entry that finds the named mode already set has nothing to undo. If it recorded Crouch as the
// mode to restore, leaving would overwrite the choice made in the meantime.
TEST_F(CameraEventTest, AConfigModeNamingTheCurrentModeChangesNothing) {
    fps->Configuration()->SetCameraMode("Crouch");
    volume->Type = EventType::ConfigMode;
    volume->StringParam0 = "Crouch";
    volume->RestoreOnExit = true;
    volume->OnTriggerEnter(hero);
    fps->Configuration()->SetCameraMode("Default");  // by the game, while inside
    volume->OnTriggerExit(hero);
    EXPECT_EQ(fps->Configuration()->GetCurrentMode(), "Default");
}

// Only the tracked collider counts: another marked body entering while it is inside is
// ignored, and neither that body nor an unmarked one leaving puts anything back.
TEST_F(CameraEventTest, ASecondColliderLeavingHasNoEffect) {
    struct Case {
        const char* what;
        bool restoreOnExit;
    };
    for (const Case& c : {Case{"restore on exit", true}, Case{"no restoration", false}}) {
        SCOPED_TRACE(c.what);
        FovEvent(false);
        volume->RestoreOnExit = c.restoreOnExit;
        volume->OnTriggerEnter(hero);
        volume->OnTriggerEnter(other);
        volume->OnTriggerEnter(unmarked);
        volume->OnTriggerExit(other);
        volume->OnTriggerExit(unmarked);
        EXPECT_EQ(volume->TrackedCollider(), hero);
        EXPECT_FLOAT_EQ(FpsFov(), 90);

        volume->OnTriggerExit(hero);
        EXPECT_EQ(volume->TrackedCollider(), nullptr);
        EXPECT_FLOAT_EQ(FpsFov(), c.restoreOnExit ? 60 : 90);
        // Set by hand because the case without restoration leaves 90 behind.
        fps->Configuration()->SetFloat("Default", "FOV", 60);
    }
}

TEST_F(CameraEventTest, TheTimeOutRestoresAfterTheTrackedEntryAndOnlyItReArmsIt) {
    FovEvent(false);
    volume->RestoreOnExit = false;
    volume->RestoreOnTimeout = true;
    volume->RestoreTimeout = 3;
    volume->OnTriggerEnter(hero);
    Step(10, kFrame);
    volume->OnTriggerExit(hero);
    EXPECT_FLOAT_EQ(FpsFov(), 90) << "leaving waits for the time-out";
    // This entry comes 1 s after the hero's. Had it started the time again, the value would last
    // until 4 s. Instead it still holds at 2.9 s and is back by 3.1 s.
    volume->OnTriggerEnter(other);
    volume->OnTriggerEnter(unmarked);
    Step(19, kFrame);
    EXPECT_FLOAT_EQ(FpsFov(), 90);
    Step(2, kFrame);
    EXPECT_FLOAT_EQ(FpsFov(), 60) << "3 s after the hero's entry, whoever else came in";
    EXPECT_EQ(volume->TrackedCollider(), nullptr);

    // The tracked collider coming back re-arms it.
    volume->OnTriggerEnter(hero);
    Step(20, kFrame);
    // The second entry comes at 2 s and moves the deadline from 3 s to 5 s, so 90 still stands at
    // 4 s and is gone at 5.1 s. The entry finds 90 already in place, yet the value put back must
    // be the original 60.
    volume->OnTriggerEnter(hero);
    Step(20, kFrame);
    EXPECT_FLOAT_EQ(FpsFov(), 90);
    Step(11, kFrame);
    EXPECT_FLOAT_EQ(FpsFov(), 60);
}

// Both blends last 0.5 s and are over by the sixth frame, but a frame removes only one finished
// blend from the list. The other goes in the next frame, and both must end on their exact targets.
TEST_F(CameraEventTest, TwoTweensEndingInOneFrameLeaveOverTwoFrames) {
    Config* config = fps->Configuration();
    volume->SmoothParam(config, "Default", "FOV", 60.0f, 80.0f, 0.5f);
    volume->SmoothParam(config, "Default", "TargetOffset", Vector3::zero, Vector3(0, 2, 0), 0.5f);
    Step(6, kFrame);
    ASSERT_EQ(volume->Tweens().size(), 1u);
    EXPECT_FLOAT_EQ(config->GetFloat("Default", "FOV"), 80);
    Step(1, kFrame);
    EXPECT_TRUE(volume->Tweens().empty());
    EXPECT_TRUE(Near(config->GetVector3("Default", "TargetOffset"), Vector3(0, 2, 0)));
}

// The event tries to write a number into a boolean parameter, which throws. Leaving after such a
// failed entry must not write anything either, since no value was replaced.
TEST_F(CameraEventTest, AValueOfAnotherKindIsAnErrorAndChangesNothing) {
    FovEvent(false);
    volume->StringParam0 = "Orthographic";  // a Bool
    EXPECT_THROW(volume->OnTriggerEnter(hero), ConfigError);
    EXPECT_FALSE(fps->Configuration()->GetBool("Default", "Orthographic"));
    volume->OnTriggerExit(hero);
    EXPECT_FALSE(fps->Configuration()->GetBool("Default", "Orthographic"));
    EXPECT_FLOAT_EQ(FpsFov(), 60);
}

TEST_F(CameraEventTest, AnEffectEventPlaysItsKindOnEntering) {
    volume->Type = EventType::Effect;
    volume->CameraEffect = CameraEffects::Type::Earthquake;
    volume->OnTriggerEnter(unmarked);
    // Checked before the hero enters, to show that an ignored body does not even create the
    // effect. The entry that counts both creates it and starts it.
    EXPECT_TRUE(effects->Effects().empty());
    volume->OnTriggerEnter(hero);
    ASSERT_EQ(effects->Effects().size(), 1u);
    EXPECT_TRUE(effects->Effects()[0]->Playing());
}

TEST_F(CameraEventTest, MessagesGoOutOnEnteringAndLeavingAndALookAtSetsTheDefaultConfiguration) {
    auto* receiver = GameObject::Create("Door")->AddComponent<Receiver>();
    volume->Type = EventType::CustomMessage;
    volume->CustomObject = receiver->gameObject();
    volume->StringParam0 = "Open";
    volume->StringParam1 = "Close";
    volume->RestoreOnExit = true;
    volume->OnTriggerEnter(hero);
    volume->OnTriggerExit(hero);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Open", "Close"}));

    // The same volume is used again, which works because the exit above released the hero.
    volume->Type = EventType::LookAt;
    volume->LookAtTo = true;
    volume->LookAtToObject = receiver->transform();
    volume->RestoreConfiguration = true;
    volume->RestoreConfigurationName = "Crouch";
    volume->OnTriggerEnter(hero);
    // The switch comes before the exit, so the configuration name must go to the mode that was
    // current on entering, not to the one in use now.
    manager->SetMode(dead, true);
    volume->OnTriggerExit(hero);
    EXPECT_EQ(fps->DefaultConfiguration, "Crouch") << "the mode of the entry";
    EXPECT_EQ(dead->DefaultConfiguration, "Default");
}

}  // namespace
