// The car's engine pitch and clips, its brake lights and brake sound, and the sparks of a scrape.
#include "car_test_support.h"

#include "vehicles/vehicle_sound.h"

#include <memory>

namespace {

// Counts the spark copies out of the pool and where the last one came out.
class SparksProbe : public engine::Behaviour {
public:
    // Nothing is described because the counters are static: they are shared by all copies and
    // carry over between tests, so a test compares with the count it started from.
    static void Describe(engine::TypeBuilder<SparksProbe>&) {}
    void OnEnable() override {
        ++out;
        // The position is read on enabling, so it is right when the pool places a copy before
        // switching it on.
        at = transform()->position();
    }
    void OnDisable() override { --out; }
    static inline int out = 0;
    static inline engine::Vector3 at;
};

}  // namespace

ENGINE_TYPE(SparksProbe, engine::Behaviour)

namespace {

using namespace engine;
using Game::Vehicle::CarSpecific;
using Game::Vehicle::DrivableCar;
using Game::Vehicle::VehicleSound;
using vehicles_testing::CarTest;
using vehicles_testing::ProbeCarController;

constexpr float Kmh = 1.0f / 3.6f;

class CarEffectsTest : public CarTest {
protected:
    // A car whose controller has engine and brake sources, whose model has two brake lights and a
    // brake clip, and whose sounds hold one engine clip per gear.
    // The pools know a template by its name, so each car's are named apart.
    DrivableCar* SoundingCar(float pitchOffset = 0) {
        const std::string n = std::to_string(++made);
        controllerTemplate = Template("SoundingController" + n);
        auto* probe = controllerTemplate->AddComponent<ProbeCarController>();
        probe->EngineAudioSource = controllerTemplate->AddComponent<AudioSource>();
        probe->BrakeAudioSource = GameObject::Create("Brake", controllerTemplate->transform())->AddComponent<AudioSource>();
        GameObject* sparks = Template("Sparks" + n);
        sparks->AddComponent<SparksProbe>();
        probe->ScratchParticles = sparks;

        GameObject* model = Template("Model" + n);
        auto* specific = model->AddComponent<CarSpecific>();
        specific->PitchOffset = pitchOffset;
        specific->BrakeSound = Clip();
        for (const char* side : {"LeftLight", "RightLight"}) {
            GameObject* light = GameObject::Create(side, model->transform());
            // The lights start off, so a lit one must have been switched on by the controller.
            light->SetActive(false);
            specific->Taillights.push_back(light);
        }

        DrivableCar* car = MakeCar("Car" + n);
        car->VehicleSpecificPrefab = model;
        GameObject* sounds = GameObject::Create("Sounds", car->transform());
        auto* vehicleSound = sounds->AddComponent<VehicleSound>();
        for (int gear = 0; gear < ProbeCarController::GearsCount; ++gear) vehicleSound->EngineSounds.push_back(Clip());
        car->SoundsPrefab = sounds;
        Step(50);  // settle on the wheels
        // Drive comes last, once the controller template, the model and the sounds are in place
        // for it to use.
        car->Drive(nullptr);
        return car;
    }

    // A silent mono clip of a second.
    AudioClip* Clip() {
        // A 16-bit sample takes two bytes, so 2000 bytes hold 1000 samples, one second at a rate
        // of 1000.
        clips.push_back(std::make_unique<AudioClip>("clip", 1, 1000, 16, std::vector<std::uint8_t>(2000)));
        return clips.back().get();
    }

    static CarSpecific* Model(ProbeCarController* controller) {
        // The argument true makes the search include objects that are switched off.
        return controller->GetComponentInChildren<CarSpecific>(true);
    }

    // The fixture owns the clips while the cars point at them. Holding them by unique_ptr keeps
    // their addresses fixed when the vector grows.
    std::vector<std::unique_ptr<AudioClip>> clips;
    int made = 0;
};

// In first at 7 km/h the pitch is 0.4 + 7 / 14 × 0.4 = 0.6; at 70 the same sum gives 2.4 and is
// cut to 1.5. An offset of 0.1 counts twice in the low gears: low becomes 0.5 and the fraction
// 0.6, so 0.5 + 0.6 × 0.5 = 0.8. In third, 42 / (14 × 3) gives 1.0 and the offset is simply added.
// Second at 5 km/h gives 0.18 and is raised to 0.45.
TEST_F(CarEffectsTest, TheEnginePitchFollowsTheSpeedWithinEachGearsBand) {
    struct Case {
        const char* what;
        float offset;
        int gear;
        float kmh;
        float pitch;
    };
    // S = 14: the low gears read low + (|v| / S + offset) × low in [0.4, 1.5] (offset added to
    // both ends), the others v / (S × g) + offset in [0.45, 2].
    const Case cases[] = {
        {"idle in neutral", 0, 0, 0, 0.4f},
        {"half way through first", 0, 1, 7, 0.6f},
        {"first at five gears' speed is capped", 0, 1, 70, 1.5f},
        {"third", 0, 3, 42, 1.0f},
        {"second, slow, at its floor", 0, 2, 5, 0.45f},
        {"third with an offset", 0.1f, 3, 42, 1.1f},
        {"first with an offset", 0.1f, 1, 7, 0.8f},
    };
    for (const Case& c : cases) {
        DrivableCar* car = SoundingCar(c.offset);
        ProbeCarController* controller = Controller(car);
        ASSERT_NE(controller, nullptr);
        controller->SetState(c.kmh, c.gear, 0);
        // The averaged speed is set along with the current one, so the car's earlier motion has no
        // say in the pitch.
        controller->SetAverageSpeed(c.kmh);
        controller->ProceedEnginePitchSound(1);
        EXPECT_NEAR(controller->EngineAudioSource->pitch(), c.pitch, 1e-4f) << c.what;
        car->gameObject()->SetActive(false);
    }
}

TEST_F(CarEffectsTest, OffTheThrottleThePitchFallsAndComesBackSmoothly) {
    ProbeCarController* controller = Controller(SoundingCar());
    ASSERT_NE(controller, nullptr);
    AudioSource* engine = controller->EngineAudioSource.Get();
    auto call = [&](float throttle) {
        // No step runs between the calls, so the step time stays the same and a call stands for
        // one driving step. With 0.02 s the first one moves a tenth of the way, from 1.0 to 0.945.
        controller->SetState(42, 3, 0);
        controller->SetAverageSpeed(42);
        controller->ProceedEnginePitchSound(throttle);
        return engine->pitch();
    };
    ASSERT_NEAR(call(1), 1.0f, 1e-4f);
    // Off the throttle it sinks towards third's floor by 5 × step time a call.
    const float first = call(0);
    EXPECT_NEAR(first, Mathf::Lerp(1.0f, 0.45f, 5 * Time::deltaTime()), 1e-4f);
    for (int i = 0; i < 200; ++i) call(0);
    EXPECT_NEAR(engine->pitch(), 0.45f, 0.01f);
    // Back on it climbs, not jumps, and holds the target once there.
    const float climbing = call(1);
    // At the same rate one call from 0.45 towards 1.0 gives about 0.505, inside these bounds; a
    // jump would land on 1.0.
    EXPECT_GT(climbing, 0.45f);
    EXPECT_LT(climbing, 0.6f);
    for (int i = 0; i < 200; ++i) call(1);
    EXPECT_NEAR(engine->pitch(), 1.0f, 1e-4f);
}

TEST_F(CarEffectsTest, EachGearHasItsEngineClip) {
    DrivableCar* car = SoundingCar();
    ProbeCarController* controller = Controller(car);
    ASSERT_NE(controller, nullptr);
    auto* sounds = car->SoundsPrefab->GetComponent<VehicleSound>();
    for (int gear : {0, 1, 2, 5, 6}) {
        controller->SetState(10, gear, 0);
        controller->ProceedEnginePitchSound(1);
        // Clips are indexed by gear from neutral at 0, and a gear past the end of the list uses
        // the last clip.
        const int index = gear < ProbeCarController::GearsCount ? gear : ProbeCarController::GearsCount - 1;
        EXPECT_EQ(controller->EngineAudioSource->clip(), sounds->EngineSounds[static_cast<std::size_t>(index)].Get()) << gear;
        EXPECT_TRUE(controller->EngineAudioSource->isPlaying()) << gear;
    }
}

// The lights follow the braking alone, while the sound also needs ground contact and more than 14
// km/h. So 10 km/h lights them silently, and so does 30 in the air.
TEST_F(CarEffectsTest, BrakeLightsLightWhileBrakingAndTheBrakeSoundsOnlyFastOnTheGround) {
    struct Case {
        const char* what;
        float kmh;
        float throttle;
        bool airborne;
        bool lights;
        bool sound;
    };
    // S = 14: the brake sounds only above it.
    const Case cases[] = {
        {"braking fast", 30, -1, false, true, true},
        {"braking slow", 10, -1, false, true, false},
        {"not braking", 30, 1, false, false, false},
        {"braking in the air", 30, -1, true, true, false},
    };
    for (const Case& c : cases) {
        DrivableCar* car = SoundingCar();
        ProbeCarController* controller = Controller(car);
        ASSERT_NE(controller, nullptr);
        if (c.airborne) {
            // Without gravity the lifted car stays up through the steps, so its wheels touch
            // nothing.
            car->MainRigidbody()->SetUseGravity(false);
            car->transform()->SetPosition(Vector3(0, 20, 0));
        }
        car->MainRigidbody()->SetVelocity(Vector3(0, 0, c.kmh * Kmh));
        VirtualInput::SetAxis("Vertical", c.throttle);
        Step(2);  // the wheels leave the ground in the first
        for (const Ref<GameObject>& light : Model(controller)->Taillights) {
            EXPECT_EQ(light->activeSelf(), c.lights) << c.what;
        }
        EXPECT_EQ(controller->BrakeAudioSource->isPlaying(), c.sound) << c.what;
        car->gameObject()->SetActive(false);
    }
}

// Sparks need enough speed and a motion mostly along the surface. With the normal on x, (-3, 0,
// 10) meets the side at about 17 degrees and passes, (-12, 0, 10) at about 50 degrees does not,
// and a head-on hit has no sliding part at all. The slow case slides perfectly but at 2.9 falls
// short.
TEST_F(CarEffectsTest, AFastScrapeThrowsSparksForASecond) {
    struct Case {
        const char* what;
        Vector3 normal;
        Vector3 relative;
        bool sparks;
    };
    const Case cases[] = {
        {"along the side", Vector3(1, 0, 0), Vector3(0, 0, 10), true},
        {"mostly along the side", Vector3(1, 0, 0), Vector3(-3, 0, 10), true},
        {"head on", Vector3(0, 0, -1), Vector3(0, 0, 10), false},
        {"too slow", Vector3(1, 0, 0), Vector3(0, 0, 2.9f), false},
        {"too steep", Vector3(1, 0, 0), Vector3(-12, 0, 10), false},
    };
    ProbeCarController* controller = Controller(SoundingCar());
    ASSERT_NE(controller, nullptr);
    for (const Case& c : cases) {
        const ContactPoint contact{Vector3(1, 1, 2), c.normal};
        Collision collision;
        collision.relativeVelocity = c.relative;
        collision.contactCount = 1;
        // The collision refers to the local contact without owning it, so the contact has to
        // outlive the call to Particles.
        collision.contacts = {&contact, 1};
        const int before = SparksProbe::out;
        controller->Particles(collision);
        EXPECT_EQ(SparksProbe::out - before, c.sparks ? 1 : 0) << c.what;
        if (!c.sparks) continue;
        EXPECT_EQ(SparksProbe::at, contact.point) << c.what;
        // A second is 50 steps of 0.02 s. The two extra steps cover the fraction lost in the cast
        // and the step in which the copy goes back.
        Step(static_cast<int>(1.0f / Time::fixedDeltaTime()) + 2);
        EXPECT_EQ(SparksProbe::out, before) << c.what << ": back in the pool after a second";
    }
}

}  // namespace
