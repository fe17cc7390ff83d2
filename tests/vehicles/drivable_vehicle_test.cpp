/*
 * Follows a vehicle from entry to removal: Drive attaches a controller from a pool, GetOut gives
 * it back, and in between come collisions, doors, water, seated drivers and exits. The tests use
 * small cars built in code or, where wheels do not matter, a bare kinematic body from a pool. They
 * call the vehicle's methods directly and step the physics only where time, collider queries or
 * delayed removal count. What went back to a pool is checked on the fixture's PoolManager. One
 * step is 0.02 s, so the step counts below stand for the times that the timers are expected to
 * keep.
 */
#include "car_test_support.h"

#include "combat/driver_status.h"
#include "core/sector_manager.h"
#include "hero/player_interactions_manager.h"
#include "hero/water_sensor.h"
#include "platform/animation.h"
#include "platform/navigation.h"
#include "platform/render.h"
#include "vehicles/dummy_driver.h"
#include "vehicles/simple_wheel_controller.h"
#include "vehicles/traffic_driver.h"
#include "vehicles/vehicle_sound.h"
#include "vehicles/vehicle_source.h"

#include <array>

namespace vehicles_testing {

// A traffic driver that only counts the vehicles it is asked to send away.
class CountingTrafficDriver : public Game::Traffic::TrafficDriver {
public:
    static void Describe(engine::TypeBuilder<CountingTrafficDriver>&) {}
    // Leaves the base call out, so the vehicle stays as it was and a test can see that the
    // decision was left to the driver.
    void DestroyVehicle() override { ++destroyed; }
    int destroyed = 0;
};

}  // namespace vehicles_testing

// Ties the type to its base for the engine, so that a vehicle looking for a TrafficDriver finds
// this one too.
ENGINE_TYPE(vehicles_testing::CountingTrafficDriver, Game::Traffic::TrafficDriver)

namespace {

using namespace engine;
using Game::Vehicle::CarSpecific;
using Game::Vehicle::DrivableCar;
using Game::Vehicle::DrivableCarForTransformer;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::DummyDriver;
using Game::Vehicle::SimpleWheelController;
using Game::Vehicle::VehicleDoor;
using Game::Vehicle::VehicleSound;
using Game::Vehicle::VehicleSpecific;
using Game::Vehicle::VehicleStatus;
using Game::Character::CharacterController::Faction;
using vehicles_testing::CarTest;
using vehicles_testing::ProbeCarController;

// Adds pooled vehicles and dummy drivers to the car fixture, for tests of what happens on the way
// back to a pool.
class DrivableVehicleTest : public CarTest {
protected:
    int ControllersInUse() {
        // Room for four, while the tests that ask have at most one controller out.
        std::array<ProbeCarController*, 4> inUse{};
        return pools->GetItemInUse<ProbeCarController>(inUse);
    }

    // A pooled body whose source box sits off its origin, on a child.
    GameObject* VehicleTemplate() {
        GameObject* vehicle = Template("PooledVehicle");
        // Kinematic, so it stays where it is put without wheels or ground.
        vehicle->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* source = GameObject::Create("Source", vehicle->transform());
        source->transform()->SetLocalPosition(Vector3(0, 0.5f, 0.25f));
        auto* box = source->AddComponent<BoxCollider>();
        box->SetSize(Vector3(2, 1.5f, 4.5f));
        // Together with the child's own offset this puts the box centre at (0, 0.5 + 0.1, 0.25) =
        // (0, 0.6, 0.25) on the vehicle, the place the obstacle test expects.
        box->SetCenter(Vector3(0, 0.1f, 0));
        box->SetIsTrigger(true);
        source->AddComponent<Game::Vehicle::VehicleSource>();
        auto* drivable = vehicle->AddComponent<DrivableVehicle>();
        drivable->VehicleControllerPrefab = Template("NoController");
        return vehicle;
    }

    // A dummy driver from its pool, carrying a status of its own.
    DummyDriver* PooledDummy(Faction faction) {
        // Made once per test, so that further dummies come from the same pool.
        if (!dummyTemplate) {
            dummyTemplate = Template("Dummy");
            dummyTemplate->AddComponent<DummyDriver>();
        }
        auto* dummy = pools->GetFromPool(dummyTemplate)->GetComponent<DummyDriver>();
        // An object of its own and not a child of the dummy, so the record stays alive after the
        // dummy returns to its pool.
        auto* status = GameObject::Create("DriverStatus")->AddComponent<Game::Enemy::DriverStatus>();
        status->Faction = faction;
        dummy->DriverStatus = status;
        return dummy;
    }

    GameObject* dummyTemplate = nullptr;
};

TEST_F(DrivableVehicleTest, DriveAttachesOneControllerAndGetOutReturnsIt) {
    DrivableCar* car = MakeCar();
    GameObject* simple = GameObject::Create("Simple", car->transform());
    car->SimpleModel = simple;
    car->Drive(nullptr);
    ProbeCarController* first = Controller(car);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsInitialized());
    EXPECT_EQ(first->transform()->parent(), car->transform());
    EXPECT_FALSE(simple->activeSelf());
    EXPECT_EQ(first->VehicleSpecific.Get(), nullptr) << "no specific template, no copy";

    // A repeated Drive has to keep the controller it has. Taking another would change the pointer
    // or leave two in use.
    car->Drive(nullptr);
    EXPECT_EQ(Controller(car), first);
    EXPECT_EQ(ControllersInUse(), 1);

    // No step runs between GetOut and the checks, so the release has to be finished when the call
    // returns. Reading the old pointer afterwards is fine because the pool keeps the object.
    car->GetOut();
    EXPECT_EQ(car->Controller(), nullptr);
    EXPECT_FALSE(first->IsInitialized());
    EXPECT_EQ(ControllersInUse(), 0) << "back in the pool at once without a door animation";
    EXPECT_TRUE(simple->activeSelf());
}

TEST_F(DrivableVehicleTest, ControllerReleaseWithoutCallbackCompletes) {
    DrivableCar* car = MakeCar();
    car->Drive(nullptr);
    ProbeCarController* controller = Controller(car);
    ASSERT_NE(controller, nullptr);
    // Called directly, not through GetOut, and with nothing to call back: the controller still has
    // to let go of its vehicle within the call.
    controller->DeInit();
    EXPECT_FALSE(controller->IsInitialized());
    EXPECT_EQ(controller->DrivableVehicle.Get(), nullptr);
}

TEST_F(DrivableVehicleTest, EntryNeedsASlowCarAndNoOpenDoor) {
    struct Case {
        float speed;
        bool able;
    };
    // The limit itself is already too fast: 19.9 lets the hero in, 20 does not.
    const Case cases[] = {{0, true}, {19.9f, true}, {20, false}, {35, false}};
    DrivableCar* car = MakeCar();
    DrivableCarForTransformer* robot = MakeCar<DrivableCarForTransformer>("Robot", Vector3(10, 1, 0));
    for (const Case& c : cases) {
        // The velocity runs along X, across a car that looks along +Z, so a sideways slide counts
        // as speed too.
        car->MainRigidbody()->SetVelocity(Vector3(c.speed, 0, 0));
        robot->MainRigidbody()->SetVelocity(Vector3(c.speed, 0, 0));
        EXPECT_EQ(car->IsAbleToEnter(), c.able) << c.speed;
        EXPECT_TRUE(robot->IsAbleToEnter()) << "a robot's car always lets its rider in";
    }
    // At rest the car can be entered, as the first case showed, so the refusal below comes from
    // the water alone.
    car->MainRigidbody()->SetVelocity(Vector3::zero);
    car->DeepInWater = true;
    EXPECT_FALSE(car->IsAbleToEnter()) << "not while sunk";
}

// A hit of `relative` along the contact normal against `other`.
struct Hit {
    ContactPoint contact;
    Collision collision;
    Hit(Collider* other, float relative) : contact{Vector3(0, 1, 2), Vector3(0, 0, -1), nullptr, other, 0} {
        collision.collider = other;
        collision.gameObject = other->gameObject();
        // The contact normal is -Z, so a positive value runs against the normal and a negative one
        // along it.
        collision.relativeVelocity = Vector3(0, 0, relative);
        collision.contactCount = 1;
        // The span points at this object's own contact. A copied Hit would still refer to the
        // contact of the one it was copied from, so build each in place and keep it alive during
        // the call.
        collision.contacts = std::span<const ContactPoint>(&contact, 1);
    }
};

TEST_F(DrivableVehicleTest, CrashesDamageByTheImpactWhicheverItsSign) {
    struct Case {
        float relative;
        float damage;
    };
    // 10 damage per unit of impact speed, from 7 up.
    const Case cases[] = {{8, 80}, {-8, 80}, {6.9f, 0}, {-6.9f, 0}, {7, 70}};
    DrivableCar* car = MakeCar();
    VehicleStatus* status = car->GetVehicleStatus();
    BoxCollider* wall = Box("Wall", Vector3(0, 1, 10));
    wall->gameObject()->SetLayer(LayerMask::NameToLayer("SimpleStaticObject"));
    for (const Case& c : cases) {
        // Back to full health before each hit. Otherwise the damage would add up: after the first
        // 80, the second hit would no longer be measured from 100.
        status->Initialization(true);
        Hit hit(wall, c.relative);
        // Called by hand with a made-up collision, so the impact is exactly the one in the table
        // and no physics step adds to it.
        car->OnCollisionEnter(hit.collision);
        EXPECT_NEAR(100 - status->Health.Current, c.damage, 1e-3f) << c.relative;
    }
}

TEST_F(DrivableVehicleTest, TheDriverSeesSparksOnScrapesOfWallsAndCars) {
    struct Case {
        const char* layer;
        float relative;
        bool scrapes;
    };
    // Static objects and the Default layer spark even at 1. BigDynamic, the cars' layer, sparks at
    // 8 but not at 6, and Terrain and Character do not spark even at 40.
    const Case cases[] = {
        {"SimpleStaticObject", 1, true}, {"ComplexStaticObject", 40, true}, {"BigDynamic", 8, true},
        {"BigDynamic", 6, false},        {"Default", 1, true},              {"Terrain", 40, false},
        {"Character", 40, false},
    };
    DrivableCar* car = MakeCar();
    // The sparks go through the controller, and a car has none until it is driven.
    car->Drive(nullptr);
    ProbeCarController* controller = Controller(car);
    ASSERT_NE(controller, nullptr);
    BoxCollider* other = Box("Other", Vector3(0, 1, 10));
    for (const Case& c : cases) {
        other->gameObject()->SetLayer(LayerMask::NameToLayer(c.layer));
        // The cases share one controller, so the count has to start from zero for each of them.
        controller->scrapes = 0;
        Hit hit(other, c.relative);
        car->OnCollisionEnter(hit.collision);
        EXPECT_EQ(controller->scrapes, c.scrapes ? 1 : 0) << c.layer << " at " << c.relative;
    }
}

TEST_F(DrivableVehicleTest, AVehicleTheHeroDrivesIsNotDestroyed) {
    // A Ref, because the car is destroyed below: it then reads as false, where a raw pointer would
    // dangle.
    Ref<DrivableCar> car(MakeCar());
    car->Drive(nullptr);
    // Has to exist before the refused call to catch its warning.
    LogCapture log;
    EXPECT_FALSE(car->DestroyVehicle());
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains(LogType::Warning, "DestroyVehicle refused"));

    car->GetOut();
    EXPECT_TRUE(car->DestroyVehicle());
    // Gives the destruction time to take effect before the Ref is read.
    Step(1);
    EXPECT_FALSE(car) << "not pooled: destroyed outright";
}

TEST_F(DrivableVehicleTest, ATunedVehicleWithoutMaterialsKeepsItsOwn) {
    DrivableCar* car = MakeCar();
    auto* renderer = GameObject::Create("Body", car->transform())->AddComponent<MeshRenderer>();
    Material* own = Material::Create(nullptr);
    // The mark in the name is what makes this material slot open to body paint.
    own->SetName("Paint #colored");
    renderer->SetSharedMaterials({own});
    car->BodyRenderers = {renderer};
    car->Tuning = true;
    // Tuning is on but there is no paint to choose from, so Init has to leave the slot alone
    // instead of picking from an empty list.
    EXPECT_NO_THROW(car->Init());
    EXPECT_EQ(renderer->sharedMaterials().front(), own);

    Material* red = Material::Create(nullptr);
    // With a single paint in the list the choice can only be this one.
    car->BodyMaterials = {red};
    car->Init();
    EXPECT_EQ(renderer->sharedMaterials().front(), red);
}

TEST_F(DrivableVehicleTest, AVehicleWithoutControllerTemplateFailsInitByName) {
    DrivableCar* car = MakeCar("Bare");
    // Cleared after MakeCar, whose own Init needs the template.
    car->VehicleControllerPrefab = nullptr;
    try {
        car->Init();
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Bare DrivableVehicle is missing VehicleControllerPrefab");
    }
    // Drive, unlike Init, does not throw here; it leaves the car without a controller.
    car->Drive(nullptr);
    EXPECT_EQ(car->Controller(), nullptr);
}

TEST_F(DrivableVehicleTest, TheEngineClipComesFromTheSoundsItWasTestedOn) {
    DrivableCar* car = MakeCar();
    GameObject* sounds = Template("Sounds");
    AudioClip* clip = AudioClip::Load("click");
    ASSERT_NE(clip, nullptr);
    // The only clip in the list, so whichever way one is picked, it has to be this.
    sounds->AddComponent<VehicleSound>()->EngineSounds = {clip};
    car->SoundsPrefab = sounds;
    GameObject* specific = Template("CarModel");
    specific->AddComponent<VehicleSpecific>();
    car->VehicleSpecificPrefab = specific;
    // The template exists only once MakeCar has run, and it has to carry the source before Drive
    // takes a copy of it from the pool.
    controllerTemplate->AddComponent<AudioSource>();
    controllerTemplate->GetComponent<ProbeCarController>()->EngineAudioSource = controllerTemplate->GetComponent<AudioSource>();
    car->Drive(nullptr);
    ProbeCarController* controller = Controller(car);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->EngineAudioSource.Get(), nullptr);
    EXPECT_EQ(controller->EngineAudioSource->clip(), clip);
    ASSERT_NE(controller->VehicleSpecific.Get(), nullptr);
    // The copy hangs on the controller and not on the car, so it moves along with the controller.
    EXPECT_EQ(controller->VehicleSpecific->transform()->parent(), controller->transform());
}

TEST_F(DrivableVehicleTest, TheDoorCopyTakesTheColourOfTheCarWhoseDoorOpens) {
    GameObject* door = Template("Door");
    auto* specific = door->AddComponent<CarSpecific>();
    // One second, or 50 steps, from opening the door to the return of its copy.
    specific->GetOutAnimationTime = 1;
    auto* renderer = GameObject::Create("DoorBody", door->transform())->AddComponent<MeshRenderer>();
    Material* paintSlot = Material::Create(nullptr);
    // Written with a capital C here and in lower case on the paints: both spellings have to count
    // as the mark.
    paintSlot->SetName("Door #Colored");
    renderer->SetSharedMaterials({paintSlot});
    specific->BodyRenderers = {renderer};

    // Body paints carry the slot's mark, so that a reused copy can be painted again.
    Material* blue = Material::Create(nullptr);
    blue->SetName("Blue #colored");
    Material* green = Material::Create(nullptr);
    green->SetName("Green #colored");
    DrivableCar* first = MakeCar("First");
    DrivableCar* second = MakeCar("Second", Vector3(10, 1, 0));
    // Both cars use the same door template but different paints, so a copy coloured for the wrong
    // car would show.
    for (auto [car, paint] : {std::pair{first, blue}, std::pair{second, green}}) {
        car->Tuning = true;
        car->BodyMaterials = {paint};
        car->VehicleSpecificPrefab = door;
        car->Init();
    }
    // The second car goes first. When the first car opens its door later, a reused copy arrives in
    // green and has to be repainted blue.
    second->OpenVehicleDoor(VehicleDoor::LeftDoor, true);
    GameObject* copy = second->DoorCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<CarSpecific>()->BodyRenderers.front()->sharedMaterials().front(), green);
    EXPECT_TRUE(second->DoorOpenLocked());
    EXPECT_FALSE(second->IsAbleToEnter());

    // No step has run since the first request, so the door is still playing.
    second->OpenVehicleDoor(VehicleDoor::RightDoor, true);
    EXPECT_EQ(second->DoorCopy(), copy) << "a second request while the door plays is ignored";

    Step(30);  // half the animation
    // After 0.6 s the lock is off while the copy is still out: the lock ends before the animation
    // does.
    EXPECT_FALSE(second->DoorOpenLocked());
    EXPECT_EQ(second->DoorCopy(), copy);
    Step(30);
    // At 1.2 s the one-second animation is over and the copy is gone.
    EXPECT_EQ(second->DoorCopy(), nullptr);

    first->OpenVehicleDoor(VehicleDoor::LeftDoor, true);
    ASSERT_NE(first->DoorCopy(), nullptr);
    EXPECT_EQ(first->DoorCopy()->GetComponent<CarSpecific>()->BodyRenderers.front()->sharedMaterials().front(), blue);
    // The door has only just opened and no step follows, so the copy can only be gone because
    // Drive returned it.
    first->Drive(nullptr);
    EXPECT_EQ(first->DoorCopy(), nullptr) << "driving returns the door copy first";
}

TEST_F(DrivableVehicleTest, StabilisationTurnsARollingCarBackOnItsWheels) {
    DrivableCar* car = MakeCar();
    car->Drive(nullptr);
    // One second to settle on the wheels before the car is tipped.
    Step(50);
    car->transform()->SetRotation(Quaternion::Euler(0, 0, 8));
    // Starts from no spin, so whatever is read after the step was added during that step.
    car->MainRigidbody()->SetAngularVelocity(Vector3::zero);
    Step(1);
    // Read in the car's own axes, where Z is the roll axis. The car was tipped by +8 degrees, so a
    // negative spin turns it back. Only the direction is checked, not the strength.
    const Vector3 spin = car->transform()->InverseTransformDirection(car->MainRigidbody()->angularVelocity());
    EXPECT_LT(spin.z, 0) << "against the roll";
}

TEST_F(DrivableVehicleTest, WithADoorToCloseTheControllerIsReleasedWhenTheAnimationEnds) {
    DrivableCar* car = MakeCar();
    GameObject* specific = Template("CarModel");
    auto* carSpecific = specific->AddComponent<CarSpecific>();
    // The animator is what sets this case apart from a car without a door model, whose controller
    // goes back within GetOut.
    carSpecific->CarAnimator = specific->AddComponent<Animator>();
    carSpecific->GetOutAnimationTime = 1;
    car->VehicleSpecificPrefab = specific;
    car->Drive(nullptr);
    ProbeCarController* controller = Controller(car);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->VehicleSpecific.Get(), nullptr);

    car->GetOut();
    // Between GetOut and the end of the animation the controller is in a middle state: no longer
    // initialised, but still holding its vehicle and still out of the pool.
    EXPECT_FALSE(controller->IsInitialized()) << "no more driving while the door closes";
    EXPECT_EQ(controller->DrivableVehicle.Get(), car) << "still attached";
    // 45 steps are 0.9 s, just short of the one-second animation; ten more make 1.1 s, just past
    // it.
    Step(45);
    EXPECT_EQ(ControllersInUse(), 1);
    Step(10);
    EXPECT_EQ(ControllersInUse(), 0);
    EXPECT_EQ(controller->DrivableVehicle.Get(), nullptr);
}

TEST_F(DrivableVehicleTest, ARobotsCarKeepsItsHealthWhenTaken) {
    DrivableCarForTransformer* robot = MakeCar<DrivableCarForTransformer>("Robot");
    DrivableCar* car = MakeCar("Car", Vector3(10, 1, 0));
    // The casts give the list one common type. Both vehicles get the same damage and the same
    // second Init, so the difference below comes from their classes.
    for (DrivableVehicle* vehicle : {static_cast<DrivableVehicle*>(robot), static_cast<DrivableVehicle*>(car)}) {
        vehicle->GetVehicleStatus()->Health.Current = 40;
        vehicle->Init();
    }
    // The robot's car stays at 40, while an ordinary car is restored to 100.
    EXPECT_EQ(robot->GetVehicleStatus()->Health.Current, 40);
    EXPECT_EQ(car->GetVehicleStatus()->Health.Current, 100);
    EXPECT_FALSE(robot->HasEnterAnimation());
    EXPECT_TRUE(robot->IsControlsPlayerAnimations());
}

TEST_F(DrivableVehicleTest, AWheelInTheAirGrowsAndShrinksBackOnTheGround) {
    DrivableCar* car = MakeCar();
    auto* wheel = car->wheels[0]->gameObject()->AddComponent<SimpleWheelController>();
    GameObject* model = GameObject::Create("Model", wheel->transform());
    wheel->WheelModel = model->transform();
    // The cap is one and a half times the radius MakeCar gave the wheel: 1.5 * 0.35 = 0.525.
    EXPECT_FLOAT_EQ(wheel->MaxWheelRadius(), 1.5f * 0.35f);
    // Without gravity the car hangs at a height of 30, and the wheel stays off the ground for the
    // whole two seconds.
    car->MainRigidbody()->SetUseGravity(false);
    car->transform()->SetPosition(Vector3(0, 30, 0));
    Step(100);
    EXPECT_NEAR(car->wheels[0]->radius(), 0.525f, 0.021f) << "grows by the step every 0.1 s up to 1.5 times";
    car->MainRigidbody()->SetUseGravity(true);
    car->transform()->SetPosition(Vector3(0, 1, 0));
    Step(100);
    // Compared as equal floats: shrinking has to end on the original radius, neither below it nor
    // a step above.
    EXPECT_FLOAT_EQ(car->wheels[0]->radius(), 0.35f);
    Vector3 posed;
    Quaternion rotation;
    car->wheels[0]->GetWorldPose(posed, rotation);
    // The radius has just changed both ways, and the model still has to follow the pose of the
    // collider.
    EXPECT_NEAR(Vector3::Distance(model->transform()->position(), posed), 0, 1e-4f) << "the model sits where the wheel is posed";
}

TEST_F(DrivableVehicleTest, ExitsGoLeftThenRightThenOntoTheRoof) {
    DrivableCar* car = MakeCar();
    car->ExitLeftMinDistance = 2;
    car->ExitRightMinDistance = 2.5f;
    // Keeps the car exactly at x = 0, so that the walls and the expected offsets can be plain
    // numbers.
    car->MainRigidbody()->SetIsKinematic(true);
    const int wallLayer = LayerMask::NameToLayer("SimpleStaticObject");
    const int mask = 1 << wallLayer;
    auto wall = [&](float x) {
        // The wall is 0.2 thick: at x = -1.5 it spans -1.6 to -1.4, between the car's side at -0.9
        // and the left exit at -2.
        BoxCollider* box = Box("Wall", Vector3(x, 1, 0), Vector3(0.2f, 4, 6));
        box->gameObject()->SetLayer(wallLayer);
        return box->gameObject();
    };
    Vector3 offset;
    // Left is -X for a car looking along +Z.
    EXPECT_FALSE(car->IsDoorBlockedOffset(mask, nullptr, offset, true));
    // The offset is the left minimum distance of 2, taken towards -X.
    EXPECT_NEAR(Vector3::Distance(offset, Vector3(-2, 0, 0)), 0, 1e-4f);
    EXPECT_TRUE(car->PointOnTheLeft(Vector3(3, 1, 0))) << "true on the right-hand side";
    EXPECT_FALSE(car->PointOnTheLeft(Vector3(-3, 1, 0)));

    GameObject* left = wall(-1.5f);
    // Lets the physics take in the new wall before it is queried.
    Step(1);
    // The result speaks of the left door only: it is true here although a free way out on the
    // right was found and written to the offset.
    EXPECT_TRUE(car->IsDoorBlockedOffset(mask, nullptr, offset, true));
    EXPECT_NEAR(Vector3::Distance(offset, Vector3(2.5f, 0, 0)), 0, 1e-4f) << "out on the right";
    wall(1.5f);
    Step(1);
    EXPECT_TRUE(car->IsDoorBlockedOffset(mask, nullptr, offset, true));
    EXPECT_NEAR(Vector3::Distance(offset, Vector3(0, 3, 0)), 0, 1e-4f) << "onto the roof";
    // The right wall stays, so this leaves the one combination not yet tried.
    left->SetActive(false);
    Step(1);
    EXPECT_FALSE(car->IsDoorBlockedOffset(mask, nullptr, offset, true)) << "a wall on the right only leaves the left door";
    EXPECT_EQ(car->IsDoorBlockedOffset(0, nullptr, offset, true), false) << "an empty mask blocks nothing";
}

TEST_F(DrivableVehicleTest, ExitPointsAreReadByIndexAndMissingOnesFallBackToTheCar) {
    DrivableCar* car = MakeCar();
    // With no points set, the car's own position is returned and no index is read.
    EXPECT_EQ(car->GetExitPosition(true), car->transform()->position());
    // Index 0 is the left point and index 1 the right. Passing false reads the first and true the
    // second.
    for (float x : {-1.5f, 1.5f}) {
        GameObject* point = GameObject::Create("Exit", car->transform());
        point->transform()->SetLocalPosition(Vector3(x, 0, 0));
        car->VehiclePoints.EnterFromPositions.emplace_back(point->transform());
    }
    EXPECT_NEAR(car->GetExitPosition(false).x, -1.5f, 1e-4f);
    EXPECT_NEAR(car->GetExitPosition(true).x, 1.5f, 1e-4f);
}

TEST_F(DrivableVehicleTest, InDeepWaterTheEngineStaysOffUntilTheCarIsOut) {
    GameObject* sea = GameObject::Create("Sea");
    sea->SetLayer(LayerMask::NameToLayer("Water"));
    sea->transform()->SetPosition(Vector3(0, 2.5f, 0));
    auto* water = sea->AddComponent<BoxCollider>();
    // Centred at 2.5 and 5 high, the water reaches from 0 to 5, well over a car at 1. It ends at x
    // = 10, so the move to x = 50 below leaves it.
    water->SetSize(Vector3(20, 5, 20));
    water->SetIsTrigger(true);
    DrivableCar* car = MakeCar();
    // Holds the car in place, so neither gravity nor the throttle can take it out of the water.
    car->MainRigidbody()->SetIsKinematic(true);
    car->WaterSensor = car->gameObject()->AddComponent<WaterSensor>();
    car->Drive(nullptr);
    ProbeCarController* controller = Controller(car);
    ASSERT_NE(controller, nullptr);
    Step(30);  // past the first half-second water check
    ASSERT_TRUE(car->DeepInWater);
    EXPECT_FALSE(controller->EngineEnabled());
    VirtualInput::SetAxis("Vertical", 1);
    // Full throttle is held and each step is looked at, because the engine must not come back on
    // between two water checks.
    for (int i = 0; i < 5; ++i) {
        Step(1);
        EXPECT_FALSE(controller->EngineEnabled()) << "off on every step in the water";
        for (const auto& wheel : car->wheels) EXPECT_EQ(wheel->motorTorque(), 0.0f) << "no throttle reaches the wheels";
    }
    car->transform()->SetPosition(Vector3(50, 1, 0));
    // 0.6 s, enough for the next half-second check to see that the car is out.
    Step(30);
    EXPECT_FALSE(car->DeepInWater) << "the sensor keeps the old surface height, but the car is out";
    EXPECT_TRUE(controller->EngineEnabled());
    car->GetOut();
    EXPECT_TRUE(car->IsAbleToEnter()) << "a car driven out of the water can be entered again";
}

TEST_F(DrivableVehicleTest, ASeatedDriverIsVulnerableUnlessTheVehicleIsArmoured) {
    DrivableCar* car = MakeCar();
    EXPECT_TRUE(car->DriverIsVulnerable());
    car->GetVehicleStatus()->IsArmored = true;
    EXPECT_FALSE(car->DriverIsVulnerable());

    // This vehicle has no VehicleStatus at all, so the question has to be answered without one.
    GameObject* bare = GameObject::Create("Bare");
    EXPECT_TRUE(bare->AddComponent<DrivableVehicle>()->DriverIsVulnerable()) << "no status, nothing armours it";
}

TEST_F(DrivableVehicleTest, ADummyDriverIsForgottenWhenItGoesBackToItsPool) {
    DrivableCar* car = MakeCar();
    // Null is accepted and leaves the seat empty.
    car->SetDummyDriver(nullptr);
    EXPECT_FALSE(car->DummyDriver);

    DummyDriver* dummy = PooledDummy(Faction::Civilian);
    car->SetDummyDriver(dummy);
    EXPECT_EQ(car->DummyDriver.Get(), dummy);
    EXPECT_EQ(car->CurrentDriver.Get(), dummy->DriverStatus.Get());
    car->GetVehicleStatus()->Faction = Faction::Civilian;
    // Nothing is called on the car here: the dummy's return alone has to clear the driver, the
    // seat record and the vehicle's faction.
    pools->ReturnToPool(dummy->gameObject());
    EXPECT_FALSE(car->DummyDriver);
    EXPECT_FALSE(car->CurrentDriver);
    EXPECT_EQ(car->GetVehicleStatus()->Faction, Faction::NoneFaction);
}

TEST_F(DrivableVehicleTest, TheHerosLastVehicleKeepsItsDriverRecordWhenTheDummyGoes) {
    auto* interactions = GameObject::Create("Interactions")->AddComponent<Game::Character::PlayerInteractionsManager>();
    DrivableCar* car = MakeCar();
    // This marks the car as the hero's and, with the Player faction below, is what differs from
    // the test before.
    interactions->LastDrivableVehicle = car;
    DummyDriver* dummy = PooledDummy(Faction::Civilian);
    car->SetDummyDriver(dummy);
    // Taken before the return, since the car's link to the dummy is cleared by it.
    Game::Enemy::DriverStatus* seat = dummy->DriverStatus.Get();
    car->GetVehicleStatus()->Faction = Faction::Player;
    pools->ReturnToPool(dummy->gameObject());
    EXPECT_FALSE(car->DummyDriver);
    EXPECT_EQ(car->CurrentDriver.Get(), seat) << "the hero's entry owns the seat record now";
    EXPECT_EQ(car->GetVehicleStatus()->Faction, Faction::Player);
}

TEST_F(DrivableVehicleTest, AStandingVehicleCarvesOneObstacleTheSizeOfItsSourceBox) {
    GameObject* pooled = pools->GetFromPool(VehicleTemplate());
    auto* vehicle = pooled->GetComponent<DrivableVehicle>();
    ASSERT_TRUE(vehicle->AddObstacle());
    auto* obstacle = pooled->GetComponent<NavMeshObstacle>();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->size(), Vector3(2, 1.5f, 4.5f));
    // The box sits on a child, so its centre has to be carried over to the vehicle's own space:
    // 0.5 + 0.1 up and 0.25 forward.
    EXPECT_NEAR(Vector3::Distance(obstacle->center(), Vector3(0, 0.6f, 0.25f)), 0.0f, 1e-5f) << "the box's place on the vehicle";
    EXPECT_TRUE(obstacle->carving());
    EXPECT_FALSE(obstacle->carveOnlyStationary());
    EXPECT_FALSE(vehicle->AddObstacle()) << "one is enough";

    vehicle->RemoveObstacle();
    // The component is gone only after a step.
    Step(1);
    EXPECT_EQ(pooled->GetComponent<NavMeshObstacle>(), nullptr);
    // Removing when there is no obstacle has to do nothing.
    vehicle->RemoveObstacle();

    // Adding works again after a removal. This time the return to the pool has to clear the
    // obstacle, or the next user of the vehicle would get it too.
    ASSERT_TRUE(vehicle->AddObstacle());
    pools->ReturnToPool(pooled);
    Step(1);
    EXPECT_EQ(pooled->GetComponent<NavMeshObstacle>(), nullptr) << "a vehicle back in the pool carves nothing";
}

TEST_F(DrivableVehicleTest, ATrafficDriverSendsItsVehicleAwayAndWithoutOneThePoolTakesIt) {
    GameObject* prefab = VehicleTemplate();
    GameObject* handed = pools->GetFromPool(prefab);
    // The driver is put on a child after the vehicle has left its pool, so the template and the
    // later copies carry none.
    auto* counting = GameObject::Create("Traffic", handed->transform())->AddComponent<vehicles_testing::CountingTrafficDriver>();
    EXPECT_TRUE(handed->GetComponent<DrivableVehicle>()->DestroyVehicle());
    EXPECT_EQ(counting->destroyed, 1);
    EXPECT_TRUE(handed->activeSelf()) << "the traffic driver decides";

    GameObject* traffic = pools->GetFromPool(prefab);
    // The real driver this time, which returns the vehicle where the counting one only took note.
    GameObject::Create("Traffic", traffic->transform())->AddComponent<Game::Traffic::TrafficDriver>();
    EXPECT_TRUE(traffic->GetComponent<DrivableVehicle>()->DestroyVehicle());
    EXPECT_FALSE(traffic->activeSelf()) << "the traffic driver sends it to its pool";

    GameObject* alone = pools->GetFromPool(prefab);
    EXPECT_TRUE(alone->GetComponent<DrivableVehicle>()->DestroyVehicle());
    EXPECT_FALSE(alone->activeSelf());
    // A null prefab tells that the object is no longer out of a pool; being inactive alone would
    // not prove it.
    EXPECT_EQ(pools->PrefabOf(alone), nullptr) << "back in its pool";
}

TEST_F(DrivableVehicleTest, EveryTenSecondsAVehicleOutsideTheStreamedCityGoesBackUnlessItRaces) {
    GameObject* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    GameObject::Create("Sectors")->AddComponent<Game::GlobalComponent::SectorManager>();
    GameObject* prefab = VehicleTemplate();
    auto place = [&](Vector3 at, const char* tag) {
        GameObject* vehicle = pools->GetFromPool(prefab, at, Quaternion::identity);
        vehicle->SetTag(tag);
        return vehicle;
    };
    // Sectors of 100 on a grid of ten around the origin: the camera's and its neighbours' are on.
    GameObject* near = place(Vector3(30, 0, 30), "Untagged");
    // Starts inside the streamed sectors, as the others do, so the first check leaves it in place.
    GameObject* far = place(Vector3(40, 0, 30), "Untagged");
    GameObject* racer = place(Vector3(50, 0, 30), "Racer");
    Step(1);  // the first check
    // Moved right after a check, so almost the full period passes before the next. The grid
    // reaches from -500 to 500, and this spot is several sectors away from the camera.
    far->transform()->SetPosition(Vector3(-380, 0, 380));
    // In the same far sector as the other, so only the tag can save it.
    racer->transform()->SetPosition(Vector3(-380, 0, 360));
    // Five steps short of the period; the ten that follow carry the time just past it.
    Step(static_cast<int>(DrivableVehicle::VerySlowUpdatePeriod / Time::fixedDeltaTime()) - 5);
    EXPECT_TRUE(far->activeSelf()) << "not before ten seconds";
    Step(10);
    EXPECT_TRUE(near->activeSelf());
    EXPECT_FALSE(far->activeSelf());
    EXPECT_TRUE(racer->activeSelf());
}

TEST_F(DrivableVehicleTest, TheHeroAtTheWheelSendsTheTrafficDriverAway) {
    GameObject* trafficTemplate = GameObject::Create("TrafficDriverTemplate");
    trafficTemplate->SetActive(false);
    trafficTemplate->AddComponent<Game::Traffic::TrafficDriver>();
    // The driver comes from a pool of its own while the car is not pooled, so only the driver can
    // go back.
    GameObject* traffic = pools->GetFromPool(trafficTemplate);
    DrivableVehicle* vehicle = MakeCar();
    traffic->transform()->SetParent(vehicle->transform());
    // Has to find the driver among the car's children and return it during the call, as no step
    // follows.
    vehicle->Drive(nullptr);
    EXPECT_FALSE(traffic->activeSelf());
    EXPECT_EQ(pools->PrefabOf(traffic), nullptr) << "back in its pool";
}

}  // namespace
