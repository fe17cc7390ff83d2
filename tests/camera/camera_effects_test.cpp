/*
 * Checks what the camera effects add to a camera whose mode holds it at one known pose, so a
 * difference from that pose after a step is the effect's own work. An effect is fetched from the
 * manager, given its settings, played, and then carried forward by stepping frames. The probe
 * tests pin down the clock, the fades and the play, stop and update calls. The later tests compare
 * the camera's position or rotation with values worked out from the effect's settings, so those
 * settings must be in place before Play.
 */
#include "camera/effect_manager.h"
#include "camera/fire_kick.h"
#include "camera/nod_effects.h"
#include "camera/shake_effects.h"
#include "camera/smooth_random.h"
#include "camera/spring_effects.h"
#include "tests/camera/camera_rig.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

using namespace engine;
using namespace Game::Character::CameraEffects;
using Kind = Game::Character::CameraEffects::Type;
using camera_testing::PoseMode;

namespace {

// Counts the steps an effect is given and touches nothing.
class Probe : public CameraEffect {
public:
    static void Describe(TypeBuilder<Probe>&) {}
    void OnPlay() override { ++plays; }
    void OnStop() override { ++stops; }
    void OnUpdate() override { ++updates; }
    int plays = 0, stops = 0, updates = 0;
};

}  // namespace

ENGINE_TYPE(Probe, Game::Character::CameraEffects::CameraEffect)

namespace {

// The rig with a mode that puts the camera at a fixed pose every frame, and the effect manager.
class CameraEffectsTest : public camera_testing::CameraRigTest {
protected:
    // The pose is set before Wake, so the first frame already uses it. Later tests repeat the
    // angles 10 and 20 as literals and add an effect's angles to them, so a change here has to be
    // made there too.
    void SetUp() override {
        mode = AddMode("PoseMode");
        mode->position = {1, 2, 3};
        mode->rotation = Quaternion::Euler(10, 20, 0);
        effects = GameObject::Create("Effects", rig->transform())->AddComponent<EffectManager>();
        Wake(mode);
        // Five seconds in, the shakes' noise has left its quiet start.
        Step(100, 0.05);
    }

    // The manager hands back the effect it already has of this type, so calling this in a loop
    // reuses one component and overwrites only its three timing fields. Other settings keep the
    // values of the previous case. With the default zero fades the effect has its full weight from
    // the first step.
    template <class T>
    T* Effect(float length = 1.0f, float fadeIn = 0.0f, float fadeOut = 0.0f) {
        T* effect = effects->Create<T>();
        effect->Length = length;
        effect->FadeIn = fadeIn;
        effect->FadeOut = fadeOut;
        return effect;
    }

    Transform* camera() const { return cameraObject->transform(); }

    PoseMode* mode = nullptr;
    EffectManager* effects = nullptr;
};

// With a length of 1 the overlapping case reads as follows: at 0.5 s the fade-in stands at 0.5 /
// 0.8 = 0.625, while the fade-out began at 0.2 s and stands at (0.5 - 0.2) / 0.8 = 0.375. Both
// fractions are kept, but the state can name only one, and fading out wins.
TEST_F(CameraEffectsTest, FadeStatesFollowTheClockAndTheFadeOutTestComesSecond) {
    struct Case {
        const char* what;
        float fadeIn, fadeOut;
        int steps;  // of 0.25 s
        CameraEffect::FadeState state;
        float fadeInNormalized, fadeOutNormalized;
    };
    using FS = CameraEffect::FadeState;
    const std::vector<Case> cases = {
        {"fading in", 0.5f, 0.5f, 1, FS::FadeIn, 0.5f, 0.0f},
        {"fading out", 0.5f, 0.5f, 3, FS::FadeOut, 1.0f, 0.5f},
        {"overlapping fades", 0.8f, 0.8f, 2, FS::FadeOut, 0.625f, 0.375f},
        {"between short fades", 0.25f, 0.25f, 2, FS::Full, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Probe* probe = Effect<Probe>(1.0f, c.fadeIn, c.fadeOut);
        probe->Play();
        Step(c.steps, 0.25);
        // The first step after Play already moves the clock, so it reads 0.25 times the step
        // count. The normalized clock has the same value only because the length is 1.
        EXPECT_FLOAT_EQ(probe->timeout, 0.25f * c.steps) << c.what;
        EXPECT_FLOAT_EQ(probe->timeoutNormalized, 0.25f * c.steps) << c.what;
        EXPECT_EQ(probe->fadeState, c.state) << c.what;
        EXPECT_FLOAT_EQ(probe->fadeInNormalized, c.fadeInNormalized) << c.what;
        EXPECT_FLOAT_EQ(probe->fadeOutNormalized, c.fadeOutNormalized) << c.what;
        // The next case receives this same probe, so it is stopped before its fades are changed
        // and it is played again.
        probe->Stop();
    }
}

// The limits are applied by Play and written back into the public fields: a fade-in of 2 becomes
// the length, 1, and a negative fade-out becomes 0. Values set while the effect is idle stay as
// given until then.
TEST_F(CameraEffectsTest, PlayClampsTheFadesToTheLength) {
    Probe* probe = Effect<Probe>(1.0f, 2.0f, -1.0f);
    probe->Play();
    EXPECT_FLOAT_EQ(probe->FadeIn, 1.0f);
    EXPECT_FLOAT_EQ(probe->FadeOut, 0.0f);
    EXPECT_TRUE(probe->Playing());
    EXPECT_EQ(probe->plays, 1);
}

// Four quarter steps bring the clock to exactly 1.0, which equals the length but does not pass it,
// so the effect still plays. The fifth step passes it, and that step still delivers an update
// before the effect goes quiet, which makes five updates in all.
TEST_F(CameraEffectsTest, AnEffectEndsAfterItsLengthWithAFinalUpdate) {
    Probe* probe = Effect<Probe>();
    probe->Play();
    Step(4, 0.25);
    EXPECT_TRUE(probe->Playing());
    EXPECT_EQ(probe->stops, 0);
    Step(1, 0.25);
    EXPECT_FALSE(probe->Playing());
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(probe->updates, 5);
    Step(2, 0.25);
    EXPECT_EQ(probe->updates, 5);
}

// The restart sets the clock to 0 and does not carry over the 0.25 s by which the fifth step
// passed the length. It calls OnPlay a second time without an OnStop, so an effect cannot count on
// the two calls coming in pairs.
TEST_F(CameraEffectsTest, ALoopingEffectRestartsOnTheStepAfterItReachesItsLength) {
    Probe* probe = Effect<Probe>();
    probe->Loop = true;
    probe->Play();
    Step(4, 0.25);
    EXPECT_FLOAT_EQ(probe->timeout, 1.0f);
    Step(1, 0.25);
    EXPECT_TRUE(probe->Playing());
    EXPECT_FLOAT_EQ(probe->timeout, 0.0f);
    EXPECT_EQ(probe->plays, 2);
    EXPECT_EQ(probe->stops, 0);
}

TEST_F(CameraEffectsTest, CreateFindsOrAddsTheEffectOfEachKind) {
    struct Case {
        Kind kind;
        const std::type_info& type;
    };
    // typeid on the dereferenced pointer gives the dynamic type, so a kind wired to the wrong
    // class fails here even though Create returns the base type.
    const std::vector<Case> cases = {
        {Kind::Explosion, typeid(ExplosionCFX)}, {Kind::Stomp, typeid(Stomp)}, {Kind::Earthquake, typeid(Earthquake)},
        {Kind::Yes, typeid(Yes)},                {Kind::No, typeid(No)},       {Kind::FireKick, typeid(FireKick)},
        {Kind::SprintShake, typeid(SprintShake)},
    };
    for (const Case& c : cases) {
        CameraEffect* effect = effects->Create(c.kind);
        ASSERT_NE(effect, nullptr) << c.type.name();
        EXPECT_EQ(typeid(*effect), c.type);
        EXPECT_EQ(effect->gameObject(), effects->gameObject());
        EXPECT_EQ(effect->viewCamera.Get(), lens);
        EXPECT_FALSE(effect->Playing());
        // Asking again must find the first instance. The size checks below would also catch a
        // duplicate left in the list.
        EXPECT_EQ(effects->Create(c.kind), effect) << c.type.name();
    }
    EXPECT_EQ(effects->Effects().size(), cases.size());
    // A number that stands for no effect gives null and must leave nothing behind in the list.
    EXPECT_EQ(effects->Create(static_cast<Kind>(7)), nullptr);
    EXPECT_EQ(effects->Effects().size(), cases.size());
}

// Fetching an effect is not a restart: one that is under way keeps playing, so a caller that wants
// a fresh run has to ask for it.
TEST_F(CameraEffectsTest, CreateReturnsAPlayingEffectAsItIs) {
    Yes* yes = effects->Create<Yes>();
    yes->Play();
    EXPECT_EQ(effects->Create<Yes>(), yes);
    EXPECT_TRUE(yes->Playing());
    EXPECT_EQ(effects->Effects().size(), 1u);
}

// Stopping reaches OnStop within the call, with no frame needed. The steps afterwards show that a
// stopped effect stays in the list without being updated.
TEST_F(CameraEffectsTest, StopAllStopsEveryEffect) {
    Probe* probe = Effect<Probe>(5.0f);
    Earthquake* quake = Effect<Earthquake>(5.0f);
    probe->Play();
    quake->Play();
    effects->StopAll();
    EXPECT_FALSE(probe->Playing());
    EXPECT_FALSE(quake->Playing());
    EXPECT_EQ(probe->stops, 1);
    Step(2, 0.25);
    EXPECT_EQ(probe->updates, 0);
}

TEST_F(CameraEffectsTest, ADeletedEffectIsNoLongerAdvanced) {
    Probe* probe = Effect<Probe>(5.0f);
    // Registering null must not break the steps that follow. Create has already listed the probe,
    // so registering it again gives it two entries and two updates a frame.
    effects->Register(nullptr);
    effects->Register(probe);
    probe->Play();
    Step(1, 0.25);
    EXPECT_EQ(probe->updates, 2);  // listed twice
    // Delete takes away one entry at a time: the probe drops from two updates a frame to one, and
    // then to none. It does not stop the effect, which is why the probe still reports that it is
    // playing at the end.
    probe->Delete();
    Step(1, 0.25);
    EXPECT_EQ(probe->updates, 3);
    probe->Delete();
    Step(1, 0.25);
    EXPECT_EQ(probe->updates, 3);
    EXPECT_TRUE(probe->Playing());
}

// Adding the component by hand bypasses Create, so nothing is listed at first. The effect
// registers itself when it starts, during the next frame, and has its view camera by the end of
// that frame.
TEST_F(CameraEffectsTest, AnEffectPlacedInTheSceneJoinsTheManagerWhenItStarts) {
    GameObject* holder = GameObject::Create("Placed");
    Stomp* placed = holder->AddComponent<Stomp>();
    EXPECT_TRUE(effects->Effects().empty());
    Step();
    ASSERT_EQ(effects->Effects().size(), 1u);
    EXPECT_EQ(effects->Effects()[0].Get(), placed);
    EXPECT_EQ(placed->viewCamera.Get(), lens);
}

TEST_F(CameraEffectsTest, TheLastManagerToWakeIsTheInstance) {
    EXPECT_EQ(EffectManager::Instance(), effects);
    EffectManager* later = GameObject::Create("More effects")->AddComponent<EffectManager>();
    EXPECT_EQ(EffectManager::Instance(), later);
}

TEST_F(CameraEffectsTest, TheShakeLiesOnTheModesAnglesWithoutPilingUp) {
    Earthquake* quake = Effect<Earthquake>(100.0f);
    quake->Size = 10.0f;
    quake->Play();
    // The noise is added to the mode's Euler angles before the quaternion is built, not applied as
    // a second rotation. It has to be evaluated after each step, because it must be the noise of
    // the frame just drawn.
    const auto shaken = [&] { return Quaternion::Euler(Vector3(10, 20, 0) + SmoothRandom::GetVector3(quake->Speed) * 10.0f); };
    for (int frame = 0; frame < 5; ++frame) {
        Step(1, 0.02);
        EXPECT_LT(Quaternion::Angle(camera()->rotation(), shaken()), 0.05f) << "frame " << frame;
    }
    // A paused frame: the mode leaves the camera where it was, and the same noise stays on it once.
    Step(1, 0.0);
    EXPECT_LT(Quaternion::Angle(camera()->rotation(), shaken()), 0.05f);
    EXPECT_TRUE(Near(camera()->position(), mode->position));
}

// One millisecond into a fade of one second the weight is close to zero, so both the shake's size
// and the turn of the camera must be almost nothing. A shake that ignored its fade would jump at
// the start.
TEST_F(CameraEffectsTest, TheShakeFadesInFromNothing) {
    SprintShake* shake = Effect<SprintShake>(10.0f, 1.0f, 1.0f);
    shake->Play();
    Step(1, 0.001);
    EXPECT_LT(shake->size, 0.01f);
    EXPECT_LT(Quaternion::Angle(camera()->rotation(), mode->rotation), 0.02f);
}

// At 0.25 s the fade-in is half done, so the lift is 0.375 * 0.5 = 0.1875. From 0.5 s to 1.5 s the
// full 0.5 applies, and at 1.75 s the fade-out is half done and gives 0.1875 again.
TEST_F(CameraEffectsTest, SpringDisplacementIsWeightedByTheFades) {
    // Without strength the spring holds its distance, so only the fades move the camera.
    Stomp* stomp = Effect<Stomp>(2.0f, 0.5f, 0.5f);
    stomp->Mass = 1.0f;
    stomp->Distance = 0.5f;
    stomp->Play();
    struct Case {
        float until;  // seconds since the play
        float lift;
    };
    // LerpS3(0, 1, 0.5) = LerpS2(1, 0, 0.5) = 0.375.
    const std::vector<Case> cases = {{0.25f, 0.1875f}, {0.5f, 0.5f}, {1.5f, 0.5f}, {1.75f, 0.1875f}};
    // One play runs through all the cases, so their times must ascend. They are multiples of the
    // 0.25 s step, which lets the clock land on them exactly.
    for (const Case& c : cases) {
        while (stomp->timeout < c.until) Step(1, 0.25);
        EXPECT_NEAR(camera()->position().y - mode->position.y, c.lift, 1e-5f) << "at " << c.until;
    }
}

// Mass is left at its default. The strength of 10 would pull a spring with mass back toward rest,
// but here the camera must stay the full distance of 1 above the mode's position.
TEST_F(CameraEffectsTest, AMasslessSpringHoldsItsDistance) {
    Stomp* stomp = Effect<Stomp>();
    stomp->Strength = 10.0f;
    stomp->Distance = 1.0f;
    stomp->Play();
    Step(2, 0.25);
    EXPECT_TRUE(Near(camera()->position(), mode->position + Vector3::up));
}

TEST_F(CameraEffectsTest, TheLandingDipIsLimitedByTheImpact) {
    struct Case {
        float impactVelocity;
        float distanceMax;
        bool limited;
    };
    // The first two limits are a fifth of the impact velocity: 1 gives 0.2 and 2.5 gives 0.5. At
    // that ratio 30 would give 6, but the limit stops at 2, which this spring does not reach.
    const std::vector<Case> cases = {{1.0f, 0.2f, true}, {2.5f, 0.5f, true}, {30.0f, 2.0f, false}};
    for (const Case& c : cases) {
        Fall* fall = Effect<Fall>(2.0f);
        fall->Mass = 1.0f;
        fall->Strength = 60.0f;
        fall->Damping = 8.0f;
        fall->Force = 5.0f;
        fall->ForceFrames = 3;
        fall->ImpactVelocity = c.impactVelocity;
        fall->Play();
        float deepest = 0.0f, highest = 0.0f;
        while (fall->Playing()) {
            Step(1, 0.02);
            // Positive while the camera is below the mode's pose, so the negated value measures
            // the swing above it.
            const float dip = mode->position.y - camera()->position().y;
            deepest = Mathf::Max(deepest, dip);
            highest = Mathf::Max(highest, -dip);
        }
        EXPECT_FLOAT_EQ(fall->DistanceMax, c.distanceMax) << c.impactVelocity;
        if (c.limited) {
            EXPECT_NEAR(deepest, c.distanceMax, 1e-4f) << c.impactVelocity;
        } else {
            EXPECT_GT(deepest, 0.5f) << c.impactVelocity;
            EXPECT_LT(deepest, c.distanceMax) << c.impactVelocity;
        }
        // The spring swings back above the rest pose by less than it dipped.
        EXPECT_LT(highest, deepest) << c.impactVelocity;
    }
}

// The blast lies 10 units away along x, so its direction is the unit vector (1, 0, 0) and the
// camera moves by the distance of 0.5 along it, not by the 10 units. The shake works on the
// rotation at the same time, with its noise scaled by the size.
TEST_F(CameraEffectsTest, TheExplosionPushesTheCameraTowardTheBlast) {
    ExplosionCFX* blast = Effect<ExplosionCFX>(1.0f);
    blast->Mass = 1.0f;
    blast->Distance = 0.5f;
    blast->position = mode->position + Vector3(10, 0, 0);
    blast->Size = 10.0f;
    blast->Play();
    Step(1, 0.02);
    EXPECT_TRUE(Near(blast->v0, Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(camera()->position(), mode->position + Vector3(0.5f, 0, 0)));
    const Quaternion shaken = Quaternion::Euler(Vector3(10, 20, 0) + SmoothRandom::GetVector3(blast->Speed) * 10.0f);
    EXPECT_LT(Quaternion::Angle(camera()->rotation(), shaken), 0.05f);
}

TEST_F(CameraEffectsTest, TheFireKickPitchesUpAndComesBack) {
    FireKick* kick = Effect<FireKick>(1.0f);
    kick->KickTime = 0.25f;
    kick->KickAngle = 10.0f;
    kick->Play();
    struct Case {
        int steps;  // of 0.125 s
        float pitch;
    };
    // LerpS2(0, 10, 0.5) = 6.25.
    const std::vector<Case> cases = {{1, 6.25f}, {2, 10.0f}, {8, 0.0f}};
    // Step counts in the table run from the play, so only the difference from the previous case is
    // stepped. Pitching up lowers the x angle: after one step it is 10 - 6.25 = 3.75.
    int done = 0;
    for (const Case& c : cases) {
        Step(c.steps - done, 0.125);
        done = c.steps;
        EXPECT_TRUE(SameRotation(camera()->rotation(), Quaternion::Euler(10 - c.pitch, 20, 0))) << c.steps;
    }
}

// Play cuts the kick time of 2 down to the length of 0.5. Four steps reach that length and the
// fifth ends the effect, so its last update must leave no kick on the camera.
TEST_F(CameraEffectsTest, AKickAsLongAsTheEffectEndsAtRest) {
    FireKick* kick = Effect<FireKick>(0.5f);
    kick->KickTime = 2.0f;
    kick->KickAngle = 10.0f;
    kick->Play();
    EXPECT_FLOAT_EQ(kick->KickTime, 0.5f);
    Step(5, 0.125);
    EXPECT_FALSE(kick->Playing());
    EXPECT_TRUE(SameRotation(camera()->rotation(), mode->rotation));
}

TEST_F(CameraEffectsTest, NodAndHeadShakeSwingOneAngleAndHoldTheCamera) {
    struct Case {
        const char* what;
        Kind kind;
        Vector3 swing;
    };
    const std::vector<Case> cases = {{"yes", Kind::Yes, {8, 0, 0}}, {"no", Kind::No, {0, 8, 0}}};
    for (const Case& c : cases) {
        NodEffect* nod = static_cast<NodEffect*>(effects->Create(c.kind));
        nod->Length = 10.0f;
        nod->FadeIn = 0.0f;
        nod->FadeOut = 0.0f;
        nod->Angle = 8.0f;
        nod->Speed = Mathf::PI;
        // Recorded before the play, since the mode is then moved 5 units away. A nod that let the
        // mode's position through would fail the comparison below.
        const Vector3 held = camera()->position();
        nod->Play();
        mode->position = held + Vector3(5, 0, 0);
        Step(4, 0.125);  // sin(0.5 * PI) = 1
        EXPECT_TRUE(Near(camera()->position(), held)) << c.what;
        EXPECT_TRUE(SameRotation(camera()->rotation(), Quaternion::Euler(Vector3(10, 20, 0) + c.swing))) << c.what;
        nod->Stop();
        // A frame without the nod lets the mode place the camera again, so the next case records
        // its position from there.
        Step(1, 0.125);
    }
}

}  // namespace
