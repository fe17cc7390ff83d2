/*
 * Drives the hero's proximity sensor through what can come within its reach: water, a passer-by
 * and a vehicle. The water test builds a real trigger volume and steps the world, so the physics
 * decides who is touched. The greeting and vehicle tests call the sensor's trigger handlers
 * directly with a collider and read the result from the audio source or the interactions manager.
 * In both, the collider sits on a child object while the component that matters is on its parent.
 */
#include "hero/character_sensor.h"

#include "combat/base_controller_npc.h"
#include "combat/base_npc.h"
#include "combat/talking_object.h"
#include "core/pool_manager.h"
#include "hero/player_interactions_manager.h"
#include "hero/player_surface_sensor.h"
#include "hero_fixture.h"
#include "platform/audio.h"
#include "platform/json.h"
#include "platform/navigation.h"
#include "vehicles/drivable_vehicle.h"

#include <cstdint>
#include <memory>

using namespace hero_test;

namespace {

class CharacterSensorTest : public HeroWorld {
protected:
    // The base class is constructed first, so its runtime is ready when the hero is built from it.
    CharacterSensorTest() : hero(HeroOnStreet(runtime)) {}

    GameObject* hero;
};

// The proximity trigger reaches 2 m round the hero; only the hero's own body is in the water.
TEST_F(CharacterSensorTest, WaterWithinReachOfTheHerosSensorIsNotWaterTheHeroIsIn) {
    const auto* sensor = hero->GetComponentInChildren<CharacterSensor>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->gameObject()->layer(), LayerMask::NameToLayer("HeroSensor"));
    const auto* surface = hero->GetComponent<PlayerSurfaceSensor>();
    ASSERT_NE(surface, nullptr);

    GameObject* sea = GameObject::Create("Sea");
    sea->SetLayer(LayerMask::NameToLayer("Water"));
    // The box is 10 wide and centred on x = 6.5, so it spans 1.5 to 11.5: inside the sensor's 2 m
    // reach but clear of a body standing at the origin.
    sea->transform()->SetPosition({6.5f, 0.5f, 0});
    auto* volume = sea->AddComponent<BoxCollider>();
    volume->SetSize({10, 2, 10});
    volume->SetIsTrigger(true);
    Step(10);
    EXPECT_FALSE(surface->InWater()) << "the sea begins 1.5 m from the hero";

    // At x = 5 the body itself stands inside the volume, and the steps after the move let the
    // physics report the contact.
    hero->transform()->SetPosition({5, 0, 0});
    Step(2);
    EXPECT_TRUE(surface->InWater());
}

// A passer-by whose voice has one sure greeting, and the hero's sensor reaching it.
class GreetingTest : public engine::testing::EngineTest {
protected:
    using BaseNPC = Game::Enemy::BaseNPC;
    using TalkingObject = Game::Enemy::TalkingObject;

    GreetingTest() {
        GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
        GameObject* quiet = runtime.CreateTemplate(
            Json::parse(R"({"name":"QuietController","components":[{"type":"BaseControllerNPC"}]})"), "test");
        GameObject* root = GameObject::Create("Walker");
        npc = root->AddComponent<BaseNPC>();
        // Listing the controller does not put it in charge; the test does that later with
        // ChangeController.
        npc->Controllers.push_back({BaseNPC::NPCControllerType::Simple, quiet->GetComponent<Game::Enemy::BaseControllerNPC>()});
        source = root->AddComponent<AudioSource>();
        TalkingObject* voice = root->AddComponent<TalkingObject>();
        TalkingObject::Phrase greeting;
        greeting.Clips.emplace_back(&clip);
        voice->Phrases = {greeting};
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform());
        npcBody = body->AddComponent<CapsuleCollider>();
        sensor = GameObject::Create("HeroSensor")->AddComponent<CharacterSensor>();
    }

    // The phrase keeps this clip's address, so the clip is a member and outlives the constructor.
    AudioClip clip{"hello", 1, 1000, 16, std::vector<std::uint8_t>(2000)};
    BaseNPC* npc = nullptr;
    AudioSource* source = nullptr;
    Collider* npcBody = nullptr;
    CharacterSensor* sensor = nullptr;
};

TEST_F(GreetingTest, APasserByGreetsTheHeroOnlyWhileItWalksQuietly) {
    sensor->OnTriggerEnter(npcBody);
    EXPECT_FALSE(source->isPlaying()) << "no controller in charge yet";
    npc->ChangeController(BaseNPC::NPCControllerType::Simple);
    // The walker's controller is already in charge here, so the silence comes from the lamp not
    // being a passer-by.
    sensor->OnTriggerEnter(GameObject::Create("Lamp")->AddComponent<BoxCollider>());
    EXPECT_FALSE(source->isPlaying()) << "not a passer-by";
    sensor->OnTriggerEnter(npcBody);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace

namespace {

// A vehicle in the hero's sensor is offered for the get-in button, unless the hero is walking to a
// car: then it is only something to walk around.
TEST_F(CharacterSensorTest, AVehicleInReachIsACandidateUnlessTheHeroWalksToACar) {
    auto* player = hero->GetComponent<Player>();
    GameObject::Create("Managers")->AddComponent<PlayerManager>()->Player = player;
    auto* interactions = GameObject::Create("Interactions")->AddComponent<Game::Character::PlayerInteractionsManager>();
    auto* sensor = hero->GetComponentInChildren<CharacterSensor>();
    GameObject* car = GameObject::Create("Car");
    auto* vehicle = car->AddComponent<Game::Vehicle::DrivableVehicle>();
    GameObject* body = GameObject::Create("Body", car->transform());
    auto* hull = body->AddComponent<BoxCollider>();

    player->MoveToCar = true;
    sensor->OnTriggerStay(hull);
    EXPECT_TRUE(interactions->NearestVehicles().empty());
    // The obstacle is expected on the car that holds the vehicle, not on the child whose collider
    // was touched.
    EXPECT_NE(car->GetComponent<NavMeshObstacle>(), nullptr);

    player->MoveToCar = false;
    sensor->OnTriggerStay(hull);
    // A collider with no vehicle above it must add nothing, which the count of exactly one below
    // confirms.
    sensor->OnTriggerStay(GameObject::Create("Lamp")->AddComponent<BoxCollider>());
    // Asserted rather than expected, because front() on an empty list would be undefined.
    ASSERT_EQ(interactions->NearestVehicles().size(), 1u);
    EXPECT_EQ(interactions->NearestVehicles().front().Get(), vehicle);
}

}  // namespace
