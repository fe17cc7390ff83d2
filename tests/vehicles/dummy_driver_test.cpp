#include "vehicles/dummy_driver.h"

#include "combat/humanoid_status_npc.h"
#include "core/pool_manager.h"
#include "platform/json.h"
#include "tests/platform/engine_test_support.h"
#include "vehicles/drivable_car.h"
#include "vehicles/drivable_motorcycle.h"

#include <gtest/gtest.h>

#include <array>

namespace vehicles_testing {

// An NPC status that counts the alarms it hears.
class AlarmedStatus : public Game::Enemy::HumanoidStatusNPC {
public:
    static void Describe(engine::TypeBuilder<AlarmedStatus>&) {}
    void OnStatusAlarm(HitEntity* disturber) override {
        ++alarms;
        lastDisturber = disturber;
    }
    int alarms = 0;
    HitEntity* lastDisturber = nullptr;
};

}  // namespace vehicles_testing

ENGINE_TYPE(vehicles_testing::AlarmedStatus, Game::Enemy::HumanoidStatusNPC)

namespace {

using namespace engine;
using Game::Character::CharacterController::HitEntity;
using Game::GlobalComponent::PoolManager;
using Game::Vehicle::DrivableCar;
using Game::Vehicle::DrivableMotorcycle;
using Game::Vehicle::DummyDriver;
using vehicles_testing::AlarmedStatus;

class VehicleTest : public engine::testing::EngineTest {
protected:
    VehicleTest() { pools = GameObject::Create("Pools")->AddComponent<PoolManager>(); }

    GameObject* Template(const char* json) { return runtime.CreateTemplate(Json::parse(json), "test"); }

    // A motorcycle with a dummy driver whose NPC falls as a ragdoll with heavy hips.
    DummyDriver* SeatedDriver(DrivableMotorcycle*& motorcycle) {
        GameObject* bike = GameObject::Create("Motorcycle");
        bike->transform()->SetPosition({3.0f, 1.0f, 4.0f});
        bike->AddComponent<Rigidbody>()->SetUseGravity(false);
        motorcycle = bike->AddComponent<DrivableMotorcycle>();
        auto* driver = PooledDriver();
        driver->DriverModel = Template(R"({"name": "Rider"})");
        GameObject* npc = Template(R"({"name": "RiderNpc", "components": [{"type": "vehicles_testing::AlarmedStatus"}]})");
        npc->GetComponent<AlarmedStatus>()->Ragdoll = Template(R"({"name": "RiderRagdoll", "children": [{"name": "metarig",
            "children": [{"name": "hips", "components": [{"type": "Rigidbody", "useGravity": false, "mass": 100}]}]}]})");
        driver->DriverNPC = npc;
        driver->InitDriver(motorcycle);
        return driver;
    }

    DummyDriver* PooledDriver() {
        if (!driverTemplate) driverTemplate = Template(R"({"name": "Dummy", "components": [{"type": "Game::Vehicle::DummyDriver"}]})");
        return pools->GetFromPool(driverTemplate)->GetComponent<DummyDriver>();
    }

    AlarmedStatus* ThrownRider() {
        std::array<AlarmedStatus*, 4> riders{};
        return pools->GetItemInUse<AlarmedStatus>(riders) == 1 ? riders[0] : nullptr;
    }

    PoolManager* pools = nullptr;
    GameObject* driverTemplate = nullptr;
};

TEST_F(VehicleTest, ACarFindsItsWheelsAndSaysSoWhenItHasNone) {
    GameObject* car = GameObject::Create("Car");
    car->SetActive(false);
    car->AddComponent<Rigidbody>();
    for (const char* name : {"FrontLeft", "FrontRight", "Rear"}) GameObject::Create(name, car->transform())->AddComponent<WheelCollider>();
    auto* drivable = car->AddComponent<DrivableCar>();
    car->SetActive(true);
    EXPECT_EQ(drivable->wheels.size(), 3u);

    LogCapture log;
    GameObject* bare = GameObject::Create("Bare");
    bare->SetActive(false);
    auto* wheelless = bare->AddComponent<DrivableCar>();
    bare->SetActive(true);
    EXPECT_TRUE(wheelless->wheels.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "Drivable car without wheels"));
}

TEST_F(VehicleTest, ASeatedDriverDropsOnceAsARagdollPushedAlongTheDirection) {
    DrivableMotorcycle* motorcycle = nullptr;
    DummyDriver* driver = SeatedDriver(motorcycle);
    ASSERT_TRUE(driver->HaveDriver());
    EXPECT_EQ(motorcycle->DummyDriver.Get(), driver);

    HitEntity* hero = GameObject::Create("Hero")->AddComponent<HitEntity>();
    driver->DropRagdoll(hero, Vector3::up, true, false, 0.0f);
    AlarmedStatus* rider = ThrownRider();
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->alarms, 1);
    EXPECT_EQ(rider->lastDisturber, hero);
    ASSERT_NE(rider->GetRagdollHips(), nullptr);
    EXPECT_NEAR(Vector3::Distance(rider->CurrentRagdoll()->transform()->position(), {3.0f, 1.0f, 4.0f}), 0.0f, 1e-4f)
        << "the NPC falls where the driver sat";
    Step();
    const Vector3 thrown = rider->GetRagdollHips()->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(thrown.y, DummyDriver::DropForce / 100.0f, 1.0f);
    EXPECT_NEAR(thrown.x, 0.0f, 1e-3f);
    EXPECT_FALSE(motorcycle->DummyDriver) << "the vehicle forgets its driver";
    EXPECT_FALSE(driver->HaveDriver());

    driver->DropRagdoll(hero, Vector3::up, true, false, 0.0f);
    EXPECT_EQ(rider->alarms, 1) << "an empty seat drops nobody";
    EXPECT_EQ(ThrownRider(), rider);
}

TEST_F(VehicleTest, WithoutAModelNobodyIsSeatedOrDropped) {
    GameObject* bike = GameObject::Create("Motorcycle");
    auto* motorcycle = bike->AddComponent<DrivableMotorcycle>();
    auto* driver = PooledDriver();
    driver->DriverNPC = Template(R"({"name": "RiderNpc", "components": [{"type": "vehicles_testing::AlarmedStatus"}]})");
    driver->InitDriver(motorcycle);
    EXPECT_FALSE(driver->HaveDriver());
    EXPECT_FALSE(motorcycle->DummyDriver);
    driver->DropRagdoll(nullptr, Vector3::up, false, false, 0.0f);
    EXPECT_EQ(ThrownRider(), nullptr);
}

}  // namespace
