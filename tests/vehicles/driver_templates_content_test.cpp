// The seated drivers' templates carry what the seat and the climb-out use, and a parked car's
// respawner seats its driver: posed in the car's seat, the car's damage on the driver's side, and
// the driver gone with the car when it goes back to its pool.
#include "combat/base_npc.h"
#include "combat/driver_status.h"
#include "combat/smart_humanoid_controller.h"
#include "core/object_respawner.h"
#include "core/pool_manager.h"
#include "hero/faction.h"
#include "platform/physics_test_support.h"
#include "platform/temp_folder.h"
#include "vehicles/drivable_car.h"
#include "vehicles/dummy_driver.h"
#include "vehicles/vehicle_status.h"

#include <string>

using namespace engine;
using Game::Character::CharacterController::Faction;
using Game::Enemy::BaseNPC;
using Game::GlobalComponent::ObjectRespawner;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::RespawnedObjectType;
using Game::Vehicle::DrivableCar;
using Game::Vehicle::DummyDriver;
using Game::Vehicle::VehicleStatus;

namespace {

// One row feeds both suites below: npc is read by DriverTemplate, faction by ParkedDriverTest. The
// name is at once the template's path under Drivers/ and the test's suffix, so it must be unique
// and made of letters, digits or underscores, as GoogleTest requires of parameter names.
struct DriverRow {
    const char* name;
    const char* npc;
    Faction faction;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case shows the driver's name
// instead of the raw bytes of the row.
void PrintTo(const DriverRow& row, std::ostream* out) { *out << row.name; }

// Empty on purpose: the test makes its own data folder and Runtime. The folder is declared first,
// so it is still there while the Runtime is destroyed.
class DriverTemplate : public ::testing::TestWithParam<DriverRow> {};

TEST_P(DriverTemplate, CarriesItsModelItsNpcAndItsDamageCollider) {
    const DriverRow row = GetParam();
    const TestDataFolder data;
    Runtime runtime;
    GameObject* prefab = Resources::Load<GameObject>(std::string("Drivers/") + row.name);
    ASSERT_NE(prefab, nullptr);
    const auto* driver = prefab->GetComponent<DummyDriver>();
    ASSERT_NE(driver, nullptr);
    // These are fatal assertions because the lines after them dereference all three references.
    ASSERT_TRUE(driver->DriverModel && driver->DriverNPC && driver->DriverVehStatusPrefab);
    EXPECT_NE(driver->DriverModel->transform()->Find("metarig/hips/thigh.L/shin.L"), nullptr);
    EXPECT_EQ(driver->DriverNPC->name(), row.npc);

    // The climb-out hands the NPC to its smart controller.
    const auto* npc = driver->DriverNPC->GetComponent<BaseNPC>();
    ASSERT_NE(npc, nullptr);
    const BaseNPC::NPCControllerLink* smart = nullptr;
    // Keeps a pointer into the Controllers list, the last smart link if there were several. It
    // stays valid because nothing changes the list during the test.
    for (const auto& link : npc->Controllers) {
        if (link.ControllerType == BaseNPC::NPCControllerType::Smart) smart = &link;
    }
    ASSERT_NE(smart, nullptr);
    ASSERT_TRUE(smart->Controller);
    EXPECT_NE(smart->Controller->gameObject()->GetComponent<Game::Enemy::SmartHumanoidController>(), nullptr);

    GameObject* status = driver->DriverVehStatusPrefab.Get();
    EXPECT_NE(status->GetComponent<Game::Enemy::DriverStatus>(), nullptr);
    ASSERT_NE(status->GetComponent<Collider>(), nullptr);
    // A copy is parented into the seat after it is taken, and a solid collider moved under a body
    // stays out of it and pushes it; shots reach a trigger all the same.
    EXPECT_TRUE(status->GetComponent<Collider>()->isTrigger());
    EXPECT_EQ(status->layer(), LayerMask::NameToLayer("Character"));
}

// ParkedDriverTest compares against the name PoliceDriver to choose the car, so renaming that row
// here without the test would put the police driver in a taxi.
const DriverRow kDrivers[] = {{"CivilianDriver", "CivilianA", Faction::Civilian},
                              {"PoliceDriver", "PoliceOfficer", Faction::Police},
                              {"TaxiDriver", "Worker", Faction::Civilian}};

INSTANTIATE_TEST_SUITE_P(Drivers, DriverTemplate, ::testing::ValuesIn(kDrivers),
                         [](const ::testing::TestParamInfo<DriverRow>& info) { return std::string(info.param.name); });

// A parked car's respawner on a flat ground.
class ParkedDriverTest : public engine::testing::PhysicsTest, public ::testing::WithParamInterface<DriverRow> {
protected:
    // The pool manager has to exist before a respawner is switched on, and street is the parent
    // under which Parked looks for the car.
    ParkedDriverTest() {
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        Box("Ground", Vector3(0, -0.5f, 0), Vector3(100, 1, 100))->gameObject()->SetLayer(LayerMask::NameToLayer("Terrain"));
        street = GameObject::Create("Street");
    }

    // Returns the respawner on an inactive object, so its fields are set before it starts. The
    // caller switches it on, and the car is expected at once, without a physics step. A null
    // driver leaves DriverPrefab unset.
    ObjectRespawner* Respawner(const char* car, const char* driver) {
        GameObject* point = GameObject::Create("Respawner", street->transform());
        point->SetActive(false);
        auto* respawner = point->AddComponent<ObjectRespawner>();
        respawner->ObjectPrefab = runtime.LoadTemplate(std::string("Vehicles/") + car);
        respawner->ObjectType = RespawnedObjectType::Entity;
        respawner->RespawnTime = 120;
        if (driver) respawner->DriverPrefab = runtime.LoadTemplate(std::string("Drivers/") + driver);
        return respawner;
    }

    // The car the respawner placed under the street.
    DrivableCar* Parked() const {
        // Looks at direct children only. The respawner's own point is a child of the street too
        // and is passed over because it has no DrivableCar. The result is null when no car was
        // placed.
        for (int i = 0; i < street->transform()->childCount(); ++i) {
            if (auto* car = street->transform()->GetChild(i)->GetComponent<DrivableCar>()) return car;
        }
        return nullptr;
    }

    const TestDataFolder data;
    PoolManager* pools = nullptr;
    GameObject* street = nullptr;
};

TEST_P(ParkedDriverTest, TheRespawnerSeatsTheDriverWhoLeavesWithTheCar) {
    const DriverRow row = GetParam();
    // The std::string makes this a comparison of text; two const char pointers would compare
    // addresses.
    Respawner(row.name == std::string("PoliceDriver") ? "Police" : "Taxi", row.name)->gameObject()->SetActive(true);
    DrivableCar* car = Parked();
    ASSERT_NE(car, nullptr);
    DummyDriver* driver = car->DummyDriver.Get();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->transform()->parent(), car->transform());
    ASSERT_TRUE(driver->HaveDriver());
    EXPECT_EQ(car->CurrentDriver.Get(), driver->DriverStatus.Get());
    ASSERT_TRUE(driver->DriverStatus);
    EXPECT_EQ(driver->DriverStatus->Faction, row.faction);
    EXPECT_EQ(car->GetVehicleStatus()->Faction, row.faction) << "the car's damage is on the driver's side";

    // Seated: the hips in the driver's seat, on the left, below the roof; the legs forward.
    const Transform* hips = driver->InitedDriverModel()->transform()->Find("metarig/hips");
    ASSERT_NE(hips, nullptr);
    // Taken in the car's own space, so the limits below do not depend on where the car stands or
    // which way it faces: negative x is left, y is up and z is forward.
    const Vector3 seat = car->transform()->InverseTransformPoint(hips->position());
    EXPECT_LT(seat.x, -0.2f);
    EXPECT_GT(seat.y, 0.4f);
    EXPECT_LT(seat.y, 1.0f);
    const Transform* shin = hips->Find("thigh.L/shin.L");
    ASSERT_NE(shin, nullptr);
    EXPECT_GT(car->transform()->InverseTransformPoint(shin->position()).z, seat.z + 0.3f) << "knees forward";
    const Vector3 parkedAt = car->transform()->position();
    // Gives the physics time to show a driver's collider pushing the car, which would move or tilt
    // it.
    Step(200);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), parkedAt), 0.05f) << "and stays where it is parked";
    // The y of the up vector is the cosine of the tilt, so staying above 0.99 allows a lean of
    // about 8 degrees.
    EXPECT_LT(car->transform()->up().y, 1.01f);
    EXPECT_GT(car->transform()->up().y, 0.99f) << "the car stands with its driver";

    // Fetched while the driver is still seated, because the checks after the return need the model
    // when HaveDriver is already false.
    GameObject* model = driver->InitedDriverModel();
    ASSERT_TRUE(pools->ReturnToPool(car->gameObject()));
    EXPECT_FALSE(driver->gameObject()->activeSelf()) << "the driver went back with the car";
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(driver->HaveDriver());
}

INSTANTIATE_TEST_SUITE_P(Drivers, ParkedDriverTest, ::testing::ValuesIn(kDrivers),
                         [](const ::testing::TestParamInfo<DriverRow>& info) { return std::string(info.param.name); });

// A plain TEST_F on a parameterised fixture runs once and has no row, so GetParam must not be
// called here.
TEST_F(ParkedDriverTest, WithoutADriverTemplateTheCarStandsEmpty) {
    Respawner("Alpine", nullptr)->gameObject()->SetActive(true);
    DrivableCar* car = Parked();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->DummyDriver);
    EXPECT_FALSE(car->CurrentDriver);
    EXPECT_EQ(car->GetVehicleStatus()->Faction, Faction::NoneFaction);
}

}  // namespace
