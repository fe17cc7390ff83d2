/*
 * Checks the sensors that tell whether ground or water is under a body, whether it is in water and
 * when it drowns. Slab builds terrain or a water volume and Sensor a body at a given height; a
 * test then hands enter and exit events to the sensor or lets physics raise them, steps the world
 * and reads the state. Slab heights matter twice: a ray meets the top face, while an entered
 * volume counts by its transform, half a unit lower. Drowner records the calls made on its entity.
 */
#include "hero/character_water_sensor.h"
#include "hero/hit_entity.h"
#include "hero/surface_sensor.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::HitEntity;

namespace {

class SurfaceSensorTest : public engine::testing::EngineTest {
protected:
    // Takes the height of the top face, not the centre. The box is 1 thick, so a top of 1 puts the
    // transform at 0.5 and the underside at 0.
    GameObject* Slab(const char* name, const char* layer, float top, bool trigger) {
        GameObject* slab = GameObject::Create(name);
        slab->SetLayer(LayerMask::NameToLayer(layer));
        slab->transform()->SetPosition({0.0f, top - 0.5f, 0.0f});
        auto* box = slab->AddComponent<BoxCollider>();
        box->SetSize({10.0f, 1.0f, 10.0f});
        box->SetIsTrigger(trigger);
        return slab;
    }

    template <class T = SurfaceSensor>
    T* Sensor(float y) {
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetPosition({0.0f, y, 0.0f});
        auto* sensor = body->AddComponent<T>();
        // The mask exists on SurfaceSensor and what derives from it; the compile-time test lets
        // the same helper build sensors without one.
        if constexpr (std::is_base_of_v<SurfaceSensor, T>) sensor->SurfaceLayerMask = LayerMask::GetMask({"Terrain", "Water"});
        return sensor;
    }
};

TEST_F(SurfaceSensorTest, GroundWithinTheRayIsSeenAndItsHeightKeptWhenLost) {
    GameObject* ground = Slab("Ground", "Terrain", 1.0f, false);
    SurfaceSensor* sensor = Sensor(2.5f);
    Step(1);
    EXPECT_TRUE(sensor->AboveGround());
    EXPECT_NEAR(sensor->CurrGroundSurfaceHeight(), 1.0f, 1e-4f);
    // With the near slab off, a reading of -1 would mean the ray reached the deep one. The sensor
    // must report no ground and still give the last height, 1.
    ground->SetActive(false);
    Slab("Deep", "Terrain", -1.0f, false);  // 3.5 below: out of the ray's 3
    Step(1);
    EXPECT_FALSE(sensor->AboveGround());
    EXPECT_NEAR(sensor->CurrGroundSurfaceHeight(), 1.0f, 1e-4f);
}

TEST_F(SurfaceSensorTest, WaterBelowIsAboveWaterButNeverInsideIt) {
    Slab("Ground", "Terrain", -2.0f, false);
    GameObject* water = Slab("Water", "Water", 0.0f, true);
    SurfaceSensor* sensor = Sensor(1.0f);
    Step(1);
    EXPECT_TRUE(sensor->AboveWater());
    EXPECT_NEAR(sensor->CurrWaterSurfaceHeight(), 0.0f, 1e-4f);
    EXPECT_FALSE(sensor->InWater());

    // The event is sent by hand, as the body at height 1 is not touching the water. From here the
    // height comes from the volume's transform, 0 - 0.5, and no longer from the ray's hit at 0.
    sensor->OnTriggerEnter(water->GetComponent<Collider>());
    Step(1);
    EXPECT_TRUE(sensor->InWater());
    EXPECT_FALSE(sensor->AboveWater()) << "the surface is still under the ray's start";
    EXPECT_NEAR(sensor->CurrWaterSurfaceHeight(), -0.5f, 1e-4f) << "the volume's transform height";
}

// Enters and exits of water volumes, as the physics reports them, and whether the body is then in
// the water.
TEST_F(SurfaceSensorTest, TheSensorIsInTheWaterWhileItOverlapsAVolume) {
    struct Case {
        const char* name;
        std::string events;  // 'A'/'B' enter that volume, 'a'/'b' leave it
        bool inWater;
    };
    // Overlaps behave as a set, not a count. "AAa" ends empty although it has two enters, "ABa"
    // leaves B, and in "aabA" the early exits change nothing, so the one enter is enough.
    const Case cases[] = {
        {"entered twice, left once", "AAa", false},
        {"left the volume not entered last", "ABa", true},
        {"left both in entry order", "ABab", false},
        {"more exits than entries", "aabA", true},
        {"more exits than entries, then left", "aabAa", false},
        {"entered, left, entered again", "AaA", true},
    };
    GameObject* ground = Slab("Land", "Terrain", 0.0f, false);
    Collider* land = ground->GetComponent<Collider>();
    Collider* volumes[] = {Slab("Sea", "Water", 0.0f, true)->GetComponent<Collider>(),
                           Slab("Lake", "Water", -0.3f, true)->GetComponent<Collider>()};
    for (const Case& c : cases) {
        WaterSensor* sensor = Sensor<WaterSensor>(0.0f);
        sensor->OnTriggerEnter(land);  // not water: ignored both ways
        for (char e : c.events) {
            // The lower-case letter less 'a' is the index: 'A' and 'a' give 0, the sea, 'B' and
            // 'b' give 1, the lake.
            Collider* volume = volumes[std::tolower(e) - 'a'];
            if (std::isupper(e)) sensor->OnTriggerEnter(volume);
            else sensor->OnTriggerExit(volume);
        }
        sensor->OnTriggerExit(land);
        Step(1);
        EXPECT_EQ(sensor->InWater(), c.inWater) << c.name;
    }
}

// A kinematic body on a real trigger: a volume switched off sends no exit.
TEST_F(SurfaceSensorTest, AVolumeSwitchedOffOrASensorSwitchedOffLeavesNoBodyInTheWater) {
    GameObject* sea = Slab("Sea", "Water", 0.0f, true);
    GameObject* body = GameObject::Create("Swimmer");
    body->transform()->SetPosition({0, -0.2f, 0});
    // Kinematic, so the body stays where the test puts it and still raises trigger events. At -0.2
    // with radius 0.3 it reaches across the surface at 0.
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    body->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* sensor = body->AddComponent<WaterSensor>();
    Step(2);
    ASSERT_TRUE(sensor->InWater());

    sea->SetActive(false);
    Step(2);
    EXPECT_FALSE(sensor->InWater()) << "switched off under the body";
    sea->SetActive(true);
    Step(2);
    EXPECT_TRUE(sensor->InWater()) << "back on around the body";

    body->SetActive(false);
    // Read without a step in between: switching the body off must clear the state by itself.
    EXPECT_FALSE(sensor->InWater());
    // Moved while off, so no exit can be reported for the sea; a remembered overlap would show
    // after the body is back on.
    body->transform()->SetPosition({0, 5, 0});
    body->SetActive(true);
    Step(2);
    EXPECT_FALSE(sensor->InWater()) << "taken out of the water while switched off";
    body->transform()->SetPosition({0, -0.2f, 0});
    Step(2);
    EXPECT_TRUE(sensor->InWater());
    // Leaves sideways at the same depth: the slab is 10 wide, so its edge is at 5 and 20 is well
    // outside.
    body->transform()->SetPosition({20, -0.2f, 0});
    Step(2);
    EXPECT_FALSE(sensor->InWater());
}

// Records the height passed with each drowning call, so a test can check both how often the calls
// came and what they carried.
class Drowner : public HitEntity {
public:
    std::vector<float> drowning;
    void Drowning(float waterHeight, float factor) override {
        drowning.push_back(waterHeight);
        EXPECT_EQ(factor, 1);
    }
};

}  // namespace

// Stands at file scope, which is why the unnamed namespace is closed before it and opened again
// after.
ENGINE_TYPE(Drowner, Game::Character::CharacterController::HitEntity)

namespace {

// The limit lies 1.6 below the surface: a body at -1.6 drowns and one at -1.5 does not. The height
// handed over is that limit, -1.6, even for the body at -3.
TEST_F(SurfaceSensorTest, ABodyDeepInTheWaterDrownsFourTimesASecondAndOneHigherIsOutOfIt) {
    struct Case {
        float y;
        int drownings;
    };
    // The volume's transform, the surface, at 0.
    const Case cases[] = {{-1.6f, 4}, {-3.0f, 4}, {-1.5f, 0}, {0.5f, 0}};
    // A top of 0.5 brings the transform to 0, the level the rows are measured from.
    Collider* sea = Slab("Sea", "Water", 0.5f, true)->GetComponent<Collider>();
    for (const Case& c : cases) {
        auto* body = Sensor<CharacterWaterSensor>(c.y);
        auto* drowner = body->gameObject()->AddComponent<Drowner>();
        // Set beforehand so the two higher rows show the sensor clearing the flag, not just
        // leaving it false.
        drowner->IsInWater = true;
        body->Init(drowner);
        body->OnTriggerEnter(sea);
        Step(50);  // 1 s: the first job at once, then every 0.25 s
        EXPECT_EQ(static_cast<int>(drowner->drowning.size()), c.drownings) << c.y;
        for (float height : drowner->drowning) EXPECT_EQ(height, -1.6f) << c.y;
        EXPECT_EQ(drowner->IsInWater, c.drownings > 0) << c.y;
    }
}

TEST_F(SurfaceSensorTest, ABodyThatLeftTheWaterDoesNotDrownUnderTheSurfaceItLeft) {
    Collider* lake = Slab("Lake", "Water", 0.0f, true)->GetComponent<Collider>();
    auto* body = Sensor<CharacterWaterSensor>(-3.0f);
    auto* drowner = body->gameObject()->AddComponent<Drowner>();
    body->Init(drowner);
    body->OnTriggerEnter(lake);
    Step(1);
    body->OnTriggerExit(lake);
    // Counted after the exit and not taken as zero, since the first step may already have brought
    // a call: -3 is deeper than the lake's transform at -0.5 less 1.6. What matters is that the
    // next second adds none.
    const std::size_t before = drowner->drowning.size();
    Step(50);
    EXPECT_EQ(drowner->drowning.size(), before);
}

}  // namespace
