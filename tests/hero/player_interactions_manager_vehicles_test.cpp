#include "camera/camera_manager.h"
#include "camera/camera_mode.h"
#include "combat/driver_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/ranged_weapon.h"
#include "core/background_music.h"
#include "core/radio_manager.h"
#include "platform/navigation.h"
#include "platform/render.h"
#include "hero/car_with_hero_fixture.h"
#include "hero/player_die_manager.h"
#include "vehicles/dummy_driver.h"
#include "vehicles/vehicle_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace hero_test;
using Game::Vehicle::DummyDriver;

namespace {

class GetInOutTest : public CarWithHero {
protected:
    Transform* Hips() const { return interactions->CharacterHips(); }

    // A seated driver model on the car, alive or dead.
    DummyDriver* SeatDriver(bool dead) {
        GameObject* model = Template("DriverModel");
        GameObject* seat = GameObject::Create("Dummy", car->transform());
        auto* dummy = seat->AddComponent<DummyDriver>();
        dummy->DriverModel = model;
        dummy->InitDriver(car);
        if (dead) dummy->DriverDie();
        return dummy;
    }
};

// A free door: the hero is seated at once, the car is driven by its controller with the hero's
// driver status at the wheel, and once the get-in clip says so the hero's hips settle on the
// rider skeleton's.
TEST_F(GetInOutTest, AFreeDoorSeatsTheHeroAndItsHipsSettleOnTheRiderSkeleton) {
    GetInAtTheDoor();
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_FALSE(hero->MoveToCar);
    EXPECT_EQ(heroObject->transform()->parent(), car->transform());
    ASSERT_NE(car->Controller(), nullptr);
    ASSERT_NE(hero->InitiatedDriverStatus.Get(), nullptr);
    EXPECT_EQ(car->CurrentDriver.Get(), hero->InitiatedDriverStatus.Get());
    EXPECT_EQ(hero->InitiatedDriverStatus->transform()->parent(), car->transform());
    EXPECT_EQ(manager->PlayerAsTarget(), hero->InitiatedDriverStatus.Get()) << "NPCs aim at the seat";
    EXPECT_FALSE(hero->enabled());
    EXPECT_FALSE(hero->collider->enabled());
    EXPECT_TRUE(hero->rigidbody->isKinematic());

    Step(kSeatingFrames);
    Transform* driverHips = interactions->DriverHips();
    ASSERT_NE(driverHips, nullptr);
    ASSERT_NE(Hips(), nullptr);
    EXPECT_EQ(Hips()->parent(), driverHips->parent()) << "the hips ride on the rider skeleton";
    EXPECT_LT(Vector3::Distance(Hips()->position(), driverHips->position()), 0.01f);
    EXPECT_TRUE(interactions->sitInVehicle);
    EXPECT_FALSE(controller->tweakStart) << "the adjustment ends after its time";
    EXPECT_TRUE(interactions->IsPossibleGetOut());
}

// The door check: seated within 0.5 squared of the door, still walking beyond.
TEST_F(GetInOutTest, TheHeroIsSeatedWithinReachOfTheDoorOnly) {
    struct Case {
        float distance;
        bool seated;
    };
    for (const Case c : {Case{0.8f, false}, Case{0.6f, true}}) {
        SCOPED_TRACE(c.distance);
        heroObject->transform()->SetPosition(Point(0) - Vector3(c.distance, 0, 0));
        interactions->GetIntoVehicle();
        EXPECT_TRUE(hero->MoveToCar);
        Step(1);
        EXPECT_EQ(interactions->inVehicle, c.seated);
        EXPECT_EQ(hero->MoveToCar, !c.seated);
        hero->AbortMoveToCar();
    }
}

// A blocked door keeps the hero waiting by it; after 10 s of a standing car the hero is seated
// directly, without the get-in clip.
TEST_F(GetInOutTest, ABlockedDoorSeatsTheHeroOnlyWhenTheWalkTimesOut) {
    car->ExitLeftMinDistance = 2;
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(LayerMask::NameToLayer("SimpleStaticObject"));
    wall->transform()->SetPosition({kCarX - 1.8f, 2, 0});
    wall->AddComponent<BoxCollider>()->SetSize({0.2f, 4, 6});
    hero->BlockedLayerMask = 1 << LayerMask::NameToLayer("SimpleStaticObject");
    heroObject->transform()->SetPosition(Point(0));
    interactions->GetIntoVehicle();
    Step(450);
    EXPECT_FALSE(interactions->inVehicle) << "9 s by a blocked door";
    Step(60);
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_FALSE(car->AnimateGetInOut) << "seated without the clip";
    EXPECT_EQ(hero->MoveToCarTimer, 0);
}

// A car moving faster than 7 km/h holds the walk's clock; just under 7 it runs.
TEST_F(GetInOutTest, TheWalkWaitsForTheCarToSlowDown) {
    struct Case {
        float kmh;
        bool seated;
    };
    for (const Case c : {Case{8, false}, Case{6.99f, true}}) {
        SCOPED_TRACE(c.kmh);
        const Vector3 parked = car->transform()->position();
        heroObject->transform()->SetPosition(Point(0) - Vector3(3, 0, 0));
        interactions->GetIntoVehicle();
        ASSERT_TRUE(hero->MoveToCar);
        for (int frame = 0; frame < 520 && !interactions->inVehicle; ++frame) {
            car->MainRigidbody()->SetPosition(parked);
            car->MainRigidbody()->SetVelocity(car->transform()->forward() * (c.kmh / 3.6f));
            Step(1);
        }
        EXPECT_EQ(interactions->inVehicle, c.seated);
        hero->AbortMoveToCar();
    }
}

// Touching the stick ends the walk at once.
TEST_F(GetInOutTest, TheStickCancelsTheWalk) {
    heroObject->transform()->SetPosition(Point(0) - Vector3(3, 0, 0));
    interactions->GetIntoVehicle();
    ASSERT_TRUE(hero->MoveToCar);
    Step(5);
    EXPECT_TRUE(hero->MoveToCar);
    HoldInput(InputType::Move, Vector2(1, 0));
    Step(1);
    EXPECT_FALSE(hero->MoveToCar);
    EXPECT_FALSE(hero->agent->enabled());
    EXPECT_FALSE(interactions->inVehicle);
}

// A living seated driver is pulled out from entry point 3; a dead one leaves the hero at the
// main door. Without point 3 the main door serves.
TEST_F(GetInOutTest, PullingADriverSlidesTheHeroToThePullPoint) {
    struct Case {
        const char* name;
        bool driver, dead, pullPoint;
        std::size_t slidTo;
    };
    const Case cases[] = {
        {"no driver", false, false, true, 0},
        {"a living driver", true, false, true, 3},
        {"a dead driver", true, true, true, 0},
        {"a living driver, no pull point", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.pullPoint) car->VehiclePoints.EnterFromPositions.resize(1);
        const Vector3 target = Point(c.slidTo);
        if (c.driver) SeatDriver(c.dead);
        GetInAtTheDoor();
        ASSERT_TRUE(interactions->inVehicle);
        EXPECT_EQ(interactions->forceEnter, c.driver && !c.dead);
        Step(kSeatingFrames);
        EXPECT_FALSE(interactions->MovePlayerToVehicle);
        EXPECT_LT(Vector3::Distance(HeroAt(), target), 0.01f);
        interactions->GetOutFromVehicle(false);
        Step(100);
        ASSERT_FALSE(interactions->inVehicle);
        for (DummyDriver* left : car->gameObject()->GetComponentsInChildren<DummyDriver>()) Destroy(left->gameObject());
        Step(200);
    }
}

}  // namespace

namespace {

// Out by the door the hero sits nearer to: the main one on the left, entry point 1 on the right.
// The exit ends with the hero on its feet outside, its hips back in its own pose, its status
// and the car's controller given back.
TEST_F(GetInOutTest, TheHeroGetsOutOnItsOwnSideAndIsWholeAgain) {
    struct Case {
        const char* name;
        std::size_t sitsAt, outAt;
    };
    for (const Case c : {Case{"left", 0, 0}, Case{"right", 1, 1}}) {
        SCOPED_TRACE(c.name);
        Transform* hips = hero->GetHips();
        ASSERT_NE(hips, nullptr);
        const Vector3 restPose = hips->localPosition();
        Seat();
        ASSERT_TRUE(interactions->IsPossibleGetOut());
        ASSERT_NE(hips->parent(), interactions->SkeletonOfCharacter());
        heroObject->transform()->SetPosition(Point(c.sitsAt));
        interactions->GetOutFromVehicle(false);
        EXPECT_LT(FlatDistance(HeroAt(), Point(c.outAt)), 0.01f);
        EXPECT_FALSE(interactions->inVehicle);
        EXPECT_EQ(car->CurrentDriver.Get(), nullptr);
        EXPECT_EQ(hero->InitiatedDriverStatus.Get(), nullptr);
        EXPECT_EQ(hips->parent(), interactions->SkeletonOfCharacter());
        EXPECT_LT(Vector3::Distance(hips->localPosition(), restPose), 1e-4f);
        Step(100);
        EXPECT_TRUE(hero->enabled()) << "the exit clip hands the hero back";
        EXPECT_EQ(heroObject->transform()->parent(), nullptr);
        EXPECT_FALSE(hero->rigidbody->isKinematic());
        EXPECT_EQ(car->Controller(), nullptr);
        Step(250);
    }
}

// A blocked door, deep water or a car on its roof: the hero is put out at once beside the car,
// without the exit clip.
TEST_F(GetInOutTest, ABlockedDoorOrDeepWaterPutsTheHeroOutAtOnce) {
    struct Case {
        const char* name;
        bool wall, deep;
        Vector3 offset;
    };
    car->ExitLeftMinDistance = 2;
    car->ExitRightMinDistance = 2;
    hero->BlockedLayerMask = 1 << LayerMask::NameToLayer("SimpleStaticObject");
    for (const Case c : {Case{"a wall at the door", true, false, {2, 0, 0}}, Case{"deep water", false, true, {-2, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        Seat();
        GameObject* wall = nullptr;
        if (c.wall) {
            wall = GameObject::Create("Wall");
            wall->SetLayer(LayerMask::NameToLayer("SimpleStaticObject"));
            wall->transform()->SetPosition({kCarX - 1.8f, 2, 0});
            wall->AddComponent<BoxCollider>()->SetSize({0.2f, 4, 6});
            Step(1);
        }
        car->DeepInWater = c.deep;
        const Vector3 carAt = car->transform()->position();
        interactions->GetOutFromVehicle(false);
        EXPECT_TRUE(hero->enabled());
        EXPECT_FALSE(controller->IsGettingInOrOut());
        EXPECT_EQ(heroObject->transform()->parent(), nullptr);
        EXPECT_LT(FlatDistance(HeroAt(), carAt + c.offset), 0.05f);
        EXPECT_FALSE(interactions->inVehicle);
        if (wall) Destroy(wall);
        Step(250);
    }
}

// Left at 15 or faster a car is jumped out of, and the hero lands as a ragdoll; at 14.9 the car is
// stopped and the hero steps out.
TEST_F(GetInOutTest, TheHeroJumpsOutOfAFastCarOnly) {
    struct Case {
        float speed;
        bool jumps;
    };
    for (const Case c : {Case{14.9f, false}, Case{15, true}}) {
        SCOPED_TRACE(c.speed);
        Seat();
        car->MainRigidbody()->SetVelocity(car->transform()->forward() * c.speed);
        interactions->GetOutFromVehicle(false);
        EXPECT_EQ(hero->IsJumpingOut(), c.jumps);
        if (!c.jumps) {
            EXPECT_LT(car->MainRigidbody()->velocity().magnitude(), 0.01f) << "stopped on the spot";
        }
        Step(70);
        EXPECT_EQ(hero->CurrentRagdoll() != nullptr, c.jumps);
        EXPECT_FALSE(hero->IsJumpingOut());
        Step(400);
        hero->Resurrect();
        Step(10);
    }
}

}  // namespace

namespace get_in_out_test {

// A camera mode that only says what it is.
class PlainMode : public CameraMode {
public:
    static void Describe(TypeBuilder<PlainMode>&) {}
    ::Type Type() const override { return kind; }
    ::Type kind = ::Type::ThirdPerson;
};

}  // namespace get_in_out_test

ENGINE_TYPE(get_in_out_test::PlainMode, CameraMode)

namespace {

using get_in_out_test::PlainMode;

// A death at the wheel, with the scene's death manager and a camera that has a dead mode.
class DeathInACarTest : public GetInOutTest {
protected:
    DeathInACarTest() {
        deaths = GameObject::Create("Deaths")->AddComponent<PlayerDieManager>();
        deaths->PlayerDiedEvent.Subscribe([this](float) { ++announced; });
        // A slow fade keeps the resurrection behind it for longer than the tests look.
        deaths->Links.BlackScreen = GameObject::Create("BlackScreen")->AddComponent<Image>();
        deaths->BlackScreenLevel = 1;
        deaths->FadeSpeed = 0.001f;
        GameObject* rig = GameObject::Create("Rig");
        rig->SetActive(false);
        GameObject* lens = GameObject::Create("Camera", rig->transform());
        lens->AddComponent<Camera>();
        cameras = lens->AddComponent<CameraManager>();
        startMode = GameObject::Create("ThirdPerson", rig->transform())->AddComponent<PlainMode>();
        deadMode = GameObject::Create("Dead", rig->transform())->AddComponent<PlainMode>();
        deadMode->kind = ::Type::Dead;
        cameras->ActivateModeOnStart = startMode;
        cameras->CameraTarget = heroObject->transform();
        rig->SetActive(true);
        hero->DiedEvent.Subscribe([this] { ++diedEvents; });
        Step(1);
    }

    void Kill() { hero->OnHit(DamageType::Instant, nullptr, 100000, Vector3::zero, Vector3::zero, 0); }

    PlayerDieManager* deaths = nullptr;
    CameraManager* cameras = nullptr;
    PlainMode* startMode = nullptr;
    PlainMode* deadMode = nullptr;
    int announced = 0;
    int diedEvents = 0;
};

// Dying in the seat: the interactions manager takes the death (announced once, as a death in a
// car), the hero is thrown out as a ragdoll that stays down, and the camera stays dead although
// the exit put it back to its default first.
TEST_F(DeathInACarTest, TheHeroDiesOutOfItsSeatAsARagdollUnderTheDeadCamera) {
    Seat();
    Kill();
    EXPECT_TRUE(hero->Dead);
    EXPECT_EQ(announced, 1) << "DieInCar only, not the death on foot as well";
    EXPECT_TRUE(deaths->dieInCar);
    EXPECT_EQ(diedEvents, 0) << "the hero's death raises no died event";
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_EQ(cameras->GetCurrentCameraMode(), deadMode);
    Step(70);
    GameObject* ragdoll = hero->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(ragdoll->GetComponentInChildren<Game::Enemy::RagdollWakeUper>(), nullptr) << "no getting up";
    EXPECT_EQ(cameras->GetCurrentCameraMode(), deadMode);
}

// A death during the slide or the seat adjustment ends both: they must not go on moving the dead
// hero's body or its hips.
TEST_F(DeathInACarTest, ADeathWhileTakingTheSeatStopsTheSlideAndTheSeatBlend) {
    SeatDriver(false);
    GetInAtTheDoor();
    ASSERT_TRUE(interactions->MovePlayerToVehicle) << "sliding to the pull point";
    controller->tweakStart = true;
    Kill();
    EXPECT_FALSE(interactions->MovePlayerToVehicle);
    EXPECT_FALSE(controller->tweakStart);
    EXPECT_FALSE(interactions->inVehicle);
}

// A death in a fast car: the exit's jump-out throws the hero's ragdoll on with the car's momentum
// (three times the car's velocity on the hips), once.
TEST_F(DeathInACarTest, ADeathInAFastCarThrowsTheHeroOnWithTheCar) {
    Seat();
    car->MainRigidbody()->SetVelocity(car->transform()->forward() * 20);
    Kill();
    ASSERT_TRUE(hero->IsJumpingOut());
    for (int frame = 0; frame < 100 && !hero->CurrentRagdoll(); ++frame) Step(1);
    GameObject* ragdoll = hero->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    const Rigidbody* hips = hero->GetRagdollHips()->GetComponent<Rigidbody>();
    ASSERT_NE(hips, nullptr);
    const Vector3 carVelocity = car->MainRigidbody()->velocity();
    Step(1);
    // The push spreads through the joints, so the whole ragdoll's momentum tells how many there were.
    Vector3 momentum = Vector3::zero;
    for (const Rigidbody* part : ragdoll->GetComponentsInChildren<Rigidbody>()) momentum += part->velocity() * part->mass();
    const float once = hips->mass() * 3 * Vector3(carVelocity.x, 0, carVelocity.z).magnitude();
    EXPECT_NEAR(Vector3(momentum.x, 0, momentum.z).magnitude(), once, 0.25f * once);
}

// Instant entry never pulls a driver out on a stale flag, and the instant exit asks for a
// vehicle to leave.
TEST_F(GetInOutTest, TheInstantEntryAndExitStandOnTheirOwn) {
    EXPECT_EQ(interactions->InstantExitVehicle(false), nullptr) << "the hero sits in no vehicle";
    EXPECT_FALSE(interactions->outFromCar);

    interactions->forceEnter = true;
    car->VehiclePoints.EnterFromPositions.resize(1);
    interactions->InstantEnterVehicle(car, false);
    EXPECT_FALSE(interactions->forceEnter);
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_EQ(heroObject->transform()->parent(), car->transform());
    Step(kSeatingFrames);
    EXPECT_LT(FlatDistance(HeroAt(), Point(0)), 0.01f);

    EXPECT_EQ(interactions->InstantExitVehicle(false), car);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_EQ(heroObject->transform()->parent(), nullptr);
    EXPECT_EQ(car->CurrentDriver.Get(), nullptr);
}

// A hero reloading its gun is not let in: nothing is prepared, nothing to undo.
// The radio plays on the music source while the hero sits in a car whose model has one.
TEST_F(GetInOutTest, TheRadioPlaysInACarWithARadioOnly) {
    GameObject* music = GameObject::Create("Music");
    AudioSource* source = music->AddComponent<AudioSource>();
    music->AddComponent<BackgroundMusic>();
    auto* radio = GameObject::Create("Radio")->AddComponent<RadioManager>();
    RadioStation station;
    const auto clip = std::make_unique<AudioClip>("station", 1, 100, 16, std::vector<std::uint8_t>(2000));
    station.AudioClips.push_back(clip.get());
    radio->Stations.push_back(station);

    Seat();
    EXPECT_TRUE(radio->IsPlaying());
    EXPECT_EQ(source->clip(), clip.get());
    interactions->GetOutFromVehicle(false);
    EXPECT_FALSE(radio->IsPlaying());
    EXPECT_FALSE(source->isPlaying());

    Step(kSeatingFrames);
    interactions->InstantEnterVehicle(car, false);
    EXPECT_TRUE(radio->IsPlaying());
    interactions->InstantExitVehicle(false);
    EXPECT_FALSE(radio->IsPlaying());

    car->VehicleSpecificPrefab->GetComponent<Game::Vehicle::VehicleSpecific>()->HasRadio = false;
    interactions->InstantEnterVehicle(car, false);
    EXPECT_FALSE(radio->IsPlaying()) << "no radio in this model";
}

TEST_F(GetInOutTest, NoGetInWhileTheGunReloads) {
    Game::Weapons::WeaponController* weapons = hero->weaponController;
    ASSERT_NE(weapons, nullptr);
    Game::Weapons::RangedWeapon* gun = nullptr;
    for (int i = 0; i < static_cast<int>(weapons->WeaponSet.Slots.size()) && !gun; ++i) {
        gun = dynamic_cast<Game::Weapons::RangedWeapon*>(weapons->WeaponSet.Slots[static_cast<std::size_t>(i)].WeaponInstance.Get());
        if (gun) weapons->ChooseSlot(i);
    }
    ASSERT_NE(gun, nullptr) << "the hero starts with a gun";
    ASSERT_EQ(weapons->CurrentWeapon(), gun);
    gun->IsRecharging = true;
    interactions->GetIntoVehicle();
    EXPECT_FALSE(hero->MoveToCar);
    gun->IsRecharging = false;
    interactions->GetIntoVehicle();
    EXPECT_TRUE(hero->MoveToCar);
}

// While the hero walks to a car, the cars it brushes get navigation obstacles, which the stick
// takes away again with the walk.
TEST_F(GetInOutTest, TheWalkPutsObstaclesOnTheCarsItPassesUntilItEnds) {
    heroObject->transform()->SetPosition(Point(0) - Vector3(3, 0, 0));
    interactions->GetIntoVehicle();
    ASSERT_TRUE(hero->MoveToCar);
    EXPECT_NE(car->GetComponent<NavMeshObstacle>(), nullptr) << "the car walked to";
    auto* parked = MakeCar<DrivableCar>("Parked", HeroAt() + Vector3(0, 1, 3));
    // Vehicles are big dynamic bodies, which the hero's sensor meets.
    for (Transform* part : parked->gameObject()->GetComponentsInChildren<Transform>()) part->gameObject()->SetLayer(LayerMask::NameToLayer("BigDynamic"));
    Step(3);
    EXPECT_NE(parked->GetComponent<NavMeshObstacle>(), nullptr) << "a car within the sensor";
    EXPECT_TRUE(interactions->NearestVehicles().empty()) << "not offered while walking";
    HoldInput(InputType::Move, Vector2(1, 0));
    Step(1);
    EXPECT_EQ(car->GetComponent<NavMeshObstacle>(), nullptr);
    EXPECT_EQ(parked->GetComponent<NavMeshObstacle>(), nullptr);
}

}  // namespace

namespace {

// The skeleton switch of bicycles moves the hero's skeleton to the rider's place and back; asked
// to rebind a rider animator no car has, it says so instead of failing.
TEST_F(GetInOutTest, TheSkeletonSwitchGoesBothWaysAndSaysWhenThereIsNoRiderAnimator) {
    Seat();
    Transform* skeleton = interactions->SkeletonOfCharacter();
    Transform* rider = interactions->SkeletonInVehicle();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(rider, nullptr);
    Transform* riderPlace = rider->parent();
    LogCapture log;
    interactions->SwitchSkeletons(true, true);
    EXPECT_EQ(skeleton->parent(), riderPlace);
    EXPECT_EQ(rider->parent(), heroObject->transform());
    EXPECT_TRUE(log.Contains(LogType::Warning, "no rider animator"));
    EXPECT_EQ(log.Count(LogType::Exception), 0);
    interactions->SwitchSkeletons(false, true);
    EXPECT_EQ(skeleton->parent(), heroObject->transform());
    EXPECT_EQ(skeleton->localPosition(), Vector3::zero);
}

// The kinds whose sequences come with their vehicles: the get-in button says so and leaves the
// hero as it is.
TEST_F(GetInOutTest, AKindWithoutASequenceIsNotEntered) {
    auto* tank = MakeCar<Game::Vehicle::DrivableTank>("Tank", {-4, 1.0f, 0});
    interactions->LastDrivableVehicle = tank;
    LogCapture log;
    interactions->GetIntoVehicle();
    EXPECT_TRUE(log.Contains(LogType::Warning, "No get-in or get-out sequence"));
    EXPECT_FALSE(hero->MoveToCar);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_TRUE(heroObject->activeSelf());
}

}  // namespace

namespace {

// The two buttons reach the sequences by name: in, and out again without an argument.
TEST_F(GetInOutTest, TheButtonsCallTheSequencesByName) {
    heroObject->transform()->SetPosition(Point(0));
    interactions->gameObject()->SendMessage("GetIntoVehicle", {}, SendMessageOptions::RequireReceiver);
    Step(kSeatingFrames);
    ASSERT_TRUE(interactions->inVehicle);
    interactions->gameObject()->SendMessage("GetOutFromVehicle", {}, SendMessageOptions::RequireReceiver);
    EXPECT_FALSE(interactions->inVehicle);
}

}  // namespace

namespace {

// On a navigation mesh the hero walks round to the door by itself and gets in with the clip,
// long before the walk would time out.
TEST_F(GetInOutTest, TheHeroWalksToTheDoorOnTheNavigationMesh) {
    NavMesh::Build({NavMeshBuildSource::Box({0, -0.5f, 0}, {60, 1, 60})});
    heroObject->transform()->SetPosition({-4, 0, -5});
    interactions->GetIntoVehicle();
    ASSERT_TRUE(hero->MoveToCar);
    int frames = 0;
    for (; frames < 400 && !interactions->inVehicle; ++frames) Step(1);
    EXPECT_TRUE(interactions->inVehicle) << "still " << FlatDistance(HeroAt(), Point(0)) << " from the door";
    EXPECT_LT(frames, 300) << "walked, not timed out";
    EXPECT_TRUE(car->AnimateGetInOut) << "in with the clip";
}

}  // namespace
