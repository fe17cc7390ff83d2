// The traffic driver on a long flat road along +z: one small car at a time (two for the start
// behind another), driven by a copy of the content's driver template, against a few road points.
#include "camera/camera_manager.h"
#include "car_test_support.h"
#include "core/point_sound_manager.h"
#include "core/sector_manager.h"
#include "platform/allocations.h"
#include "platform/temp_folder.h"
#include "vehicles/car_model.h"
#include "vehicles/road_point.h"
#include "vehicles/traffic_driver.h"
#include "vehicles/traffic_manager.h"

#include <cmath>
#include <deque>
#include <vector>

using namespace engine;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::SectorManager;
using Game::GlobalComponent::TypeOfSound;
using Game::Traffic::RoadPoint;
using Game::Traffic::TrafficDriver;
using Game::Traffic::TrafficManager;
using Game::Vehicle::DrivableCar;

namespace traffic_driver_testing {

// Logs the time of each horn a point-sound copy plays.
class HornLog : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<HornLog>&) {}
    // Logging on enable rather than once at start lets a reused pool copy count again: each
    // switch-on of a copy adds one entry, stamped with the game clock at that moment.
    void OnEnable() override { Times().push_back(engine::Time::time()); }
    // The list is one static shared by all copies and outlives a single test, so the fixture's
    // constructor clears it before any horn can sound.
    static std::vector<float>& Times() {
        static std::vector<float> times;
        return times;
    }
};

// Where its object stands once the physics clock reaches `at`.
class StepProbe : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<StepProbe>&) {}
    void FixedUpdate() override {
        // Physics time is a sum of floating-point steps, so the match allows a thousandth of a
        // second. If no step lands that close to `at`, `seen` keeps its initial value; the caller
        // has to choose a time that is a whole number of steps away.
        if (std::abs(engine::Time::fixedTime() - at) < 1e-3f) seen = transform()->position();
    }
    float at = 0;
    engine::Vector3 seen;
};

}  // namespace traffic_driver_testing

namespace {

using traffic_driver_testing::HornLog;
using traffic_driver_testing::StepProbe;

// Units per second in one km/h. Multiply a km/h value by it to get engine speed; Kmh() below
// divides by it to go back.
constexpr float kKmh = TrafficDriver::KmhToUnits;
constexpr int kFrameRates[] = {30, 60, 144};

// Shared ground for the driver tests: the constructor builds the world, Point, Link and Street lay
// a road, Traffic or CityCar puts a driven car on it, and Run moves time on. Road points belong to
// the fixture, so no driver may still be running on them when a test clears `points`.
class TrafficDriverTest : public vehicles_testing::CarTest {
protected:
    TrafficDriverTest() {
        // The maps stay unloaded: these tests lay their own points.
        manager = GameObject::Create("TrafficManager")->AddComponent<TrafficManager>();
        // Drops whatever calls the manager has scheduled on itself before the first Run could let
        // them fire, so the cars on the road are the ones the test made.
        manager->CancelInvoke();
        // The city's ground is terrain, which knocks no sound out of a car on it.
        ground = Box("Ground", Vector3(0, -0.5f, 450), Vector3(60, 1, 1100));
        // The box is centred at z 450 and is 1100 long, so the ground runs from z -100 to 1000, 30
        // units to either side, with its top at y 0. Roads and cars have to stay within that.
        ground->gameObject()->SetLayer(LayerMask::NameToLayer("Terrain"));
        driverTemplate = Resources::Load<GameObject>("Traffic/TrafficDriver");
        // Clears what an earlier test left in the static log; it has to come before the first car
        // of this test can honk.
        HornLog::Times().clear();
        Horns();
        // A fixed seed makes the random draws, such as each driver's share of the top speed, the
        // same on every run of a test.
        Random::InitState(19);
    }

    // The returned pointer leads into `points` and stays valid until that is cleared.
    RoadPoint* Point(Vector3 at, float limitKmh = RoadPoint::NoSpeedLimit) {
        RoadPoint& p = points.emplace_back();
        p.Point = at;
        p.SpeedLimit = limitKmh;
        return &p;
    }
    // Each point keeps its own list of links, so a two-way road needs an entry at both ends.
    static void Link(RoadPoint* a, RoadPoint* b) {
        a->RoadLinks.push_back({b, 0});
        b->RoadLinks.push_back({a, 0});
    }
    // A straight road along +z from z0 to z1 in pieces of 50, as the road maps split their links.
    std::vector<RoadPoint*> Street(float z0, float z1) {
        std::vector<RoadPoint*> road;
        // Both ends count when the length is a multiple of 50: 0 to 1000 gives 21 points.
        // Otherwise the road stops short: 190 to 1000 ends at 990. A second call makes a separate
        // road that is not joined to the first.
        for (float z = z0; z <= z1; z += 50) {
            road.push_back(Point({0, 0, z}));
            if (road.size() > 1) Link(road[road.size() - 2], road.back());
        }
        return road;
    }

    // A layer belongs to one object and is not inherited, so the whole tree under the car has to
    // be walked for its child colliders to carry the layer too.
    static void SetLayerDeep(GameObject* object, int layer) {
        object->SetLayer(layer);
        for (int i = 0; i < object->transform()->childCount(); ++i) SetLayerDeep(object->transform()->GetChild(i)->gameObject(), layer);
    }

    // A car standing on lane 1 of from → to (1.5 right of the line), facing along it, with a
    // driver at its front bumper (or `seatZ` along the car).
    TrafficDriver* Traffic(float z, RoadPoint* from, RoadPoint* to, float maxSpeed = 100, const char* name = "Car",
                           float seatZ = 2.0f) {
        DrivableCar* car = MakeCar(name, Vector3(1.5f, 1.0f, z));
        car->MaxSpeed = maxSpeed;
        // Done before the driver becomes a child of the car. Afterwards it would also overwrite
        // the driver's own sensor layer, and with it the choice of what the box notices.
        SetLayerDeep(car->gameObject(), LayerMask::NameToLayer("BigDynamic"));
        GameObject* seat = GameObject::Create("TrafficDriverPosition", car->transform());
        // The place is local to the car: with the car at z 5 and the usual 2, the driver's box
        // starts at z 7.
        seat->transform()->SetLocalPosition(Vector3(0, -0.3f, seatZ));
        GameObject* copy = pools->GetFromPool(driverTemplate);
        copy->transform()->SetParent(car->transform());
        auto* driver = copy->GetComponent<TrafficDriver>();
        driver->Init(car->MainRigidbody(), seat->transform(), from, to, 1);
        return driver;
    }

    // A city car from its pool on lane 1 at z, its driver at the car's traffic-driver place. Taken
    // at `takenZ` (z unless given) for a frame first: a vehicle checks at once, and then every ten
    // seconds, that it stands in the active sectors.
    TrafficDriver* CityCar(float z, RoadPoint* from, RoadPoint* to, float takenZ = -1) {
        // A negative `takenZ` means "not given", so the car appears at z straight away.
        GameObject* copy = pools->GetFromPool(Resources::Load<GameObject>("Vehicles/Alpine"),
                                              Vector3(1.5f, 0, takenZ < 0 ? z : takenZ), Quaternion::identity);
        auto* car = copy->GetComponent<DrivableCar>();
        if (takenZ >= 0) {
            Run(0.02f);
            // Body and transform are both moved, so whichever of the two is read next gives the
            // new place and not the one where the car was taken.
            car->MainRigidbody()->SetPosition(Vector3(1.5f, 0, z));
            car->transform()->SetPosition(Vector3(1.5f, 0, z));
        }
        auto* driver = pools->GetFromPool(driverTemplate)->GetComponent<TrafficDriver>();
        driver->transform()->SetParent(car->transform());
        driver->Init(car->MainRigidbody(), car->VehiclePoints.TrafficDriverPosition.Get(), from, to, 1);
        return driver;
    }

    // What stands on the road: a pedestrian's body, a wreck, a red light's box.
    GameObject* Obstacle(float z, const char* layer, Vector3 size = Vector3(0.6f, 1.8f, 0.6f)) {
        // The centre is half the height up, so the box stands on the ground. Its near face is half
        // its depth before z: at z 40 with a depth of 0.6 the face is at 39.7, the figure the
        // stopping tests use.
        BoxCollider* box = Box("Obstacle", Vector3(1.5f, size.y * 0.5f, z), size);
        box->gameObject()->SetLayer(LayerMask::NameToLayer(layer));
        // A red light's box is a trigger, so it can be noticed but does not physically hold the
        // car back. A car that stops there was stopped by its driver.
        if (std::string(layer) == TrafficDriver::PseudoObstaclesLayerName) box->SetIsTrigger(true);
        return box->gameObject();
    }

    // Rounds to whole frames, so short runs are not exact: 0.24 s at 30 frames a second is 7.2
    // frames, which becomes 7, or 0.233 s.
    void Run(float seconds, int fps = 50) { Step(static_cast<int>(std::lround(seconds * fps)), 1.0 / fps); }

    // Holds for a destroyed object as well as for one switched off, as a car returned to its pool
    // is. Callers pass a Ref because a plain pointer could not tell that its object was destroyed.
    static bool Gone(const Ref<GameObject>& object) { return !object || !object->activeSelf(); }
    static float Z(const TrafficDriver* driver) { return driver->Vehicle()->transform()->position().z; }
    static float Kmh(const TrafficDriver* driver) { return driver->Speed() / kKmh; }

    // A PointSoundManager whose horn copies log when they play.
    void Horns() {
        GameObject* horn = Template("Horn");
        horn->AddComponent<AudioSource>();
        horn->AddComponent<HornLog>();
        auto* sounds = GameObject::Create("PointSoundManager")->AddComponent<PointSoundManager>();
        Game::GlobalComponent::AudioClipConfig klaxon;
        klaxon.name = "Klaxon";
        klaxon.clip = AudioClip::Load("car_hit");
        klaxon.type = TypeOfSound::Klaxon;
        // Ties the klaxon sound to the template carrying HornLog, so that a honk shows up in the
        // log.
        klaxon.specificPointSound = horn;
        sounds->AudioClips.push_back(klaxon);
    }

    // As a member it is built before the constructor's body runs, which loads the driver template
    // and a sound clip.
    const TestDataFolder data;
    TrafficManager* manager = nullptr;
    GameObject* driverTemplate = nullptr;
    // A deque, because adding at its end leaves existing elements where they are. Links and
    // drivers hold plain pointers to the points, and a vector would move them as it grows.
    std::deque<RoadPoint> points;
};

TEST_F(TrafficDriverTest, TheTemplateSeesCarsPeopleAndRedLightsButNotTheRoad) {
    ASSERT_NE(driverTemplate, nullptr);
    const int sensor = LayerMask::NameToLayer("TrafficSensor");
    EXPECT_EQ(driverTemplate->layer(), sensor);
    auto* box = driverTemplate->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    ASSERT_NE(driverTemplate->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(driverTemplate->GetComponent<Rigidbody>()->isKinematic()) << "the box rides with the car";
    auto* driver = driverTemplate->GetComponent<TrafficDriver>();
    ASSERT_NE(driver->EngineAudioSource.Get(), nullptr);
    EXPECT_TRUE(driver->EngineAudioSource->loop());
    EXPECT_FALSE(driver->EngineAudioSource->playOnAwake());
    for (const char* seen : {"BigDynamic", "Character", "Ragdoll", "TrafficPseudoObstacles"}) {
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(sensor, LayerMask::NameToLayer(seen))) << seen;
    }
    // TrafficSensor is on this list as well, so the boxes of two drivers pass through each other
    // unnoticed; a car ahead is seen by its BigDynamic colliders.
    for (const char* unseen : {"Default", "Terrain", "SimpleStaticObject", "ComplexStaticObject", "TrafficSensor"}) {
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(sensor, LayerMask::NameToLayer(unseen))) << unseen;
    }
}

TEST_F(TrafficDriverTest, CruiseSpeedIsAShareOfTheTopSpeedCappedAtAHundred) {
    struct Row {
        float maxSpeed, low, high;
    };
    const std::vector<RoadPoint*> road = Street(0, 1000);
    // The rows fit a share of 20 to 39 percent. A top speed of 100 gives 20 to 39 km/h; 400 would
    // give 80 to 156, and the cap cuts that to 100; zero stays zero.
    for (const Row row : {Row{100, 20, 39}, Row{400, 80, 100}, Row{0, 0, 0}}) {
        TrafficDriver* driver = Traffic(0, road[0], road[1], row.maxSpeed);
        float low = 1e9f, high = -1e9f;
        // Init draws a new share each time. The narrow tolerance below needs both ends of the
        // range to turn up among the 300 draws, which the fixed seed makes repeatable.
        for (int i = 0; i < 300; ++i) {
            driver->Init(driver->Vehicle()->MainRigidbody(), driver->InitialPoint.Get(), road[0], road[1], 1);
            const float kmh = driver->CalcCurrentCruiseVel() / kKmh;
            low = std::min(low, kmh);
            high = std::max(high, kmh);
        }
        EXPECT_NEAR(low, row.low, 1e-3f) << row.maxSpeed;
        EXPECT_NEAR(high, row.high, 1e-3f) << row.maxSpeed;
        // The next row puts its car on the same spot, so this one has to be out of the way.
        driver->Vehicle()->gameObject()->SetActive(false);
    }
}

TEST_F(TrafficDriverTest, DrivesAtCruiseSpeedOnItsLaneTheSameAtEveryFrameRate) {
    std::vector<Vector3> ends;
    // A world's first car drives a little differently from later ones at any frame rate; the
    // runs compare cars made after it.
    {
        const std::vector<RoadPoint*> road = Street(0, 1000);
        Traffic(5, road[0], road[1])->Vehicle()->gameObject()->SetActive(false);
        Run(1);
    }
    for (int fps : kFrameRates) {
        // Seeded again for each run, so each car draws the same cruise speed and only the frame
        // rate differs.
        Random::InitState(19);
        const std::vector<RoadPoint*> road = Street(0, 1000);
        TrafficDriver* driver = Traffic(5, road[0], road[1]);
        auto* probe = driver->Vehicle()->gameObject()->AddComponent<StepProbe>();
        // Seven seconds on the physics clock, inside the eight that are run, so the probe's step
        // has passed at each frame rate. Positions read at the end of the run could be a physics
        // step apart.
        probe->at = Time::fixedTime() + 7.0f;
        const float cruise = driver->CalcCurrentCruiseVel();
        Run(8, fps);
        const Vector3 at = driver->Vehicle()->transform()->position();
        EXPECT_NEAR(driver->Speed(), cruise, 0.5f) << fps;
        EXPECT_NEAR(at.x, 1.5f, 0.3f) << fps << ": on lane 1";
        // Six seconds' worth of cruising in an eight-second run leaves about two for getting up to
        // speed.
        EXPECT_GT(at.z, 5 + 6 * cruise) << fps;
        ends.push_back(probe->seen);
        driver->Vehicle()->gameObject()->SetActive(false);
        // Only after the car is switched off, as its driver still points at these road points.
        points.clear();
    }
    for (const Vector3& end : ends) {
        EXPECT_NEAR(end.x, ends[0].x, 1e-3f);
        EXPECT_NEAR(end.z, ends[0].z, 1e-3f);
    }
}

TEST_F(TrafficDriverTest, SlowsToTheNextPointsLimitWithinThirtyUnitsAndSpeedsUpPastIt) {
    RoadPoint* from = Point({0, 0, 0});
    RoadPoint* slow = Point({0, 0, 150}, 15);
    RoadPoint* far = Point({0, 0, 600});
    Link(from, slow);
    Link(slow, far);
    TrafficDriver* driver = Traffic(5, from, slow);
    const float cruise = driver->CalcCurrentCruiseVel() / kKmh;
    // The limit of 15 must lie clearly below the cruise speed, or the checks further down would
    // hold without any slowing.
    ASSERT_GT(cruise, 19);
    float fastestNear = 0;
    float fastestBefore = 0;
    // The count caps the wait at 100 s of game time, so a car that gets stuck fails the assertion
    // after the loop instead of hanging the test.
    for (int i = 0; i < 5000 && Z(driver) < 145; ++i) {
        Run(0.02f);
        // From z 100 to 115 the limited point at 150 is still 35 to 50 units away, outside the
        // thirty. The next window starts at 135, which leaves 15 units for braking after the limit
        // takes hold at 120.
        if (Z(driver) > 100 && Z(driver) < 115) fastestBefore = std::max(fastestBefore, Kmh(driver));
        if (Z(driver) > 135) fastestNear = std::max(fastestNear, Kmh(driver));
    }
    ASSERT_GE(Z(driver), 145);
    EXPECT_NEAR(fastestBefore, cruise, 1.0f) << "no limit 35 units away";
    EXPECT_LT(fastestNear, 15.5f);
    EXPECT_GT(fastestNear, 13.0f);
    Run(12);
    EXPECT_GT(Z(driver), 160);
    EXPECT_NEAR(Kmh(driver), cruise, 1.0f) << "past the point the limit is gone";
}

TEST_F(TrafficDriverTest, StopsForWhatIsInTheBoxAndDrivesOnAFifthOfASecondAfterItLeaves) {
    for (int fps : kFrameRates) {
        const std::vector<RoadPoint*> road = Street(0, 1000);
        TrafficDriver* driver = Traffic(5, road[0], road[1]);
        GameObject* pedestrian = Obstacle(40, "Character");
        Run(10, fps);
        EXPECT_TRUE(driver->RoadBlocked()) << fps;
        EXPECT_FALSE(driver->AtRedLight()) << fps;
        EXPECT_NEAR(Kmh(driver), 0, 1.0f) << fps;
        // The driver sits 2 units ahead of the car's centre, so this is the bumper.
        const float front = Z(driver) + 2.0f;
        EXPECT_LT(front, 40 - 0.3f) << fps << ": stopped short of the pedestrian";
        EXPECT_GT(front, 40 - 0.3f - 6) << fps << ": and close to it";

        pedestrian->SetActive(false);
        // The wait has to end between the two checks. With rounding to whole frames, the first
        // comes 0.233 to 0.243 s after the pedestrian goes and the second 0.35 to 0.367 s after.
        Run(0.24f, fps);
        EXPECT_TRUE(driver->RoadBlocked()) << fps << ": still waiting";
        Run(0.12f, fps);
        EXPECT_FALSE(driver->RoadBlocked()) << fps;
        Run(3, fps);
        EXPECT_GT(Kmh(driver), 10) << fps;
        driver->Vehicle()->gameObject()->SetActive(false);
        points.clear();
    }
}

TEST_F(TrafficDriverTest, AtARedLightItStartsAtRestHonksAfterThreeSecondsThenEveryThreeToFifteen) {
    const std::vector<RoadPoint*> road = Street(0, 1000);
    // Laid before the car is made, so the driver's first look finds it. The near face is at 8.5;
    // the driver sits at z 7 and its box reaches 2 units at rest, to 9.
    Obstacle(9, TrafficDriver::PseudoObstaclesLayerName, Vector3(6.5f, 2, 1));
    TrafficDriver* driver = Traffic(5, road[0], road[1]);
    Run(0.5f);
    EXPECT_TRUE(driver->AtRedLight());
    EXPECT_LT(std::abs(Kmh(driver)), 1) << "no start velocity at a red light";
    Run(2.4f);
    EXPECT_TRUE(HornLog::Times().empty()) << "not before three seconds";
    // Long enough for eight horns even at the longest gaps: 3 s plus seven gaps of 15 is 108 s,
    // and nearly 123 s have passed by the end.
    Run(120);
    const std::vector<float>& horns = HornLog::Times();
    ASSERT_GE(horns.size(), 8u);
    // Horn times are game time, not time since the stop. The comparison with 3 works because the
    // car is made before this test runs any frame.
    EXPECT_NEAR(horns[0], 3.0f, 0.25f) << "three seconds after it stood blocked on its wheels";
    for (std::size_t i = 1; i < horns.size(); ++i) {
        // The slack of 0.03 s covers one frame of 0.02, since a horn is logged on a frame and not
        // at the exact moment it falls due.
        EXPECT_GE(horns[i] - horns[i - 1], 3.0f - 0.03f);
        EXPECT_LE(horns[i] - horns[i - 1], 15.0f + 0.03f);
    }
    EXPECT_LT(Z(driver) + 2, 8.5f) << "still before the line";
}

TEST_F(TrafficDriverTest, OffTheLaneItSteersBackAtHalfTheSpeedFactor) {
    const std::vector<RoadPoint*> road = Street(0, 1000);
    TrafficDriver* driver = Traffic(5, road[0], road[1]);
    Run(4);
    const float cruise = driver->CalcCurrentCruiseVel();
    // Pushed 2 units to the left of its lane while driving.
    Rigidbody* body = driver->Vehicle()->MainRigidbody();
    // Only the position changes; the body keeps its velocity, so a drop in speed afterwards comes
    // from the driver.
    body->SetPosition(body->position() + Vector3(-2, 0, 0));
    float slowest = 1e9f;
    // The lowest speed over two seconds is kept, because the slowdown ends once the car is back on
    // its lane.
    for (int i = 0; i < 100; ++i) {
        Run(0.02f);
        slowest = std::min(slowest, driver->Speed());
    }
    EXPECT_LT(slowest, cruise * 0.75f) << "drives slower while off the lane";
    Run(10);
    EXPECT_NEAR(driver->Vehicle()->transform()->position().x, 1.5f, 0.3f) << "back on the lane";
    EXPECT_NEAR(driver->Speed(), cruise, 0.5f);
}

TEST_F(TrafficDriverTest, BehindACarGoingTheSameWayItStartsAtThatCarsVelocityAndAloneAtCruiseAfterASecond) {
    const std::vector<RoadPoint*> road = Street(0, 1000);
    TrafficDriver* ahead = Traffic(20, road[0], road[1], 100, "Ahead");
    Run(3);
    const Vector3 aheadVelocity = ahead->Vehicle()->MainRigidbody()->velocity();
    // Without a car ahead that is really moving, matching its velocity would look the same as
    // starting from rest.
    ASSERT_GT(aheadVelocity.z, 4);
        // Its box (2 units at rest) reaches a unit into the car ahead.
    TrafficDriver* behind = Traffic(Z(ahead) - 5, road[0], road[1], 100, "Behind");
    Run(0.04f);
    EXPECT_NEAR(behind->Vehicle()->MainRigidbody()->velocity().z, aheadVelocity.z, 1.0f) << "took the velocity ahead";

    // Both cars leave the road first, so the third has nobody ahead whose velocity it could take.
    ahead->Vehicle()->gameObject()->SetActive(false);
    behind->Vehicle()->gameObject()->SetActive(false);
    TrafficDriver* alone = Traffic(300, road[0], road[1]);
    // The two runs lie on either side of the one-second mark, at 0.9 and 1.1 s, so the jump to
    // cruise velocity has to happen between them.
    Run(0.9f);
    EXPECT_LT(alone->Vehicle()->MainRigidbody()->velocity().z, alone->CalcCurrentCruiseVel() - 1) << "pushing itself";
    Run(0.2f);
    EXPECT_NEAR(alone->Vehicle()->MainRigidbody()->velocity().z, alone->CalcCurrentCruiseVel(), 0.5f) << "given its cruise velocity";
}

TEST_F(TrafficDriverTest, ItsOwnCarNeverBlocksItsBox) {
    const std::vector<RoadPoint*> road = Street(0, 1000);
    // Seated in the middle: the box at rest lies inside its own car.
    TrafficDriver* driver = Traffic(5, road[0], road[1], 100, "Car", -1.0f);
    Run(2);
    EXPECT_FALSE(driver->RoadBlocked());
    EXPECT_GT(Kmh(driver), 10);
}

TEST_F(TrafficDriverTest, LetGoItStopsPushingAndDisabledItBrakes) {
    const std::vector<RoadPoint*> road = Street(0, 1000);
    TrafficDriver* driver = Traffic(5, road[0], road[1]);
    Run(0.5f);
    std::vector<WheelCollider*> wheels = driver->Vehicle()->gameObject()->GetComponentsInChildren<WheelCollider>();
    ASSERT_NE(wheels[0]->motorTorque(), 0);
    driver->DisableControll();
    for (WheelCollider* wheel : wheels) {
        EXPECT_EQ(wheel->motorTorque(), 0);
        EXPECT_EQ(wheel->brakeTorque(), 50);
    }
    // Gives control back without another Init, so the driver keeps its car and lane and the wheels
    // should be driven again.
    driver->IsControlled = true;
    Run(0.1f);
    ASSERT_NE(wheels[0]->motorTorque(), 0);
    // Kept beforehand because DeInit clears the driver's own pointer to the vehicle, and the car
    // is still watched afterwards.
    Game::Vehicle::DrivableVehicle* vehicle = driver->Vehicle();
    driver->DeInit();
    for (WheelCollider* wheel : wheels) EXPECT_EQ(wheel->motorTorque(), 0);
    EXPECT_EQ(driver->Vehicle(), nullptr);
    EXPECT_EQ(driver->RootBody.Get(), nullptr);
    const float z = vehicle->transform()->position().z;
    Run(1);
    for (WheelCollider* wheel : wheels) EXPECT_EQ(wheel->motorTorque(), 0) << "nobody drives it";
    EXPECT_GT(vehicle->transform()->position().z, z) << "it rolls on";
}

TEST_F(TrafficDriverTest, AZeroLengthLaneAndAZeroTopSpeedDriveNothingWrong) {
    RoadPoint* here = Point({0, 0, 50});
    RoadPoint* same = Point({0, 0, 50});
    Link(here, same);
    // Both points coincide, so the lane has no direction, and the top speed is zero. A division by
    // either would give infinity or NaN, which the checks look for in position, speed and
    // steering.
    TrafficDriver* driver = Traffic(5, here, same, 0);
    Run(3);
    const Vector3 at = driver->Vehicle()->transform()->position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.z));
    EXPECT_TRUE(std::isfinite(driver->Speed()));
    for (WheelCollider* wheel : driver->Vehicle()->gameObject()->GetComponentsInChildren<WheelCollider>()) {
        EXPECT_TRUE(std::isfinite(wheel->steerAngle()));
    }
}

TEST_F(TrafficDriverTest, AboveItsTopSpeedTheWheelsStayStraightInsteadOfTurningTheOtherWay) {
    RoadPoint* from = Point({0, 0, 0});
    // The lane slants to the right, so a slow car has a reason to steer. On a straight road an
    // angle of zero would prove nothing.
    RoadPoint* to = Point({30, 0, 400});
    Link(from, to);
    TrafficDriver* driver = Traffic(5, from, to, 20);
    Rigidbody* body = driver->Vehicle()->MainRigidbody();
    const std::vector<Ref<WheelCollider>>& steered = driver->Vehicle()->GetComponent<Game::Vehicle::SteeringWheels>()->Wheels;
    Run(0.5f);
    ASSERT_GT(steered[0]->steerAngle(), 1) << "slow, it steers right towards the lane";
    for (int i = 0; i < 10; ++i) {
        // Set again on each pass, so that braking or friction during the frame before cannot bring
        // the car back under its limit.
        body->SetVelocity(Vector3(0, 0, 30));
        Run(0.02f);
        for (const Ref<WheelCollider>& wheel : steered) {
            EXPECT_EQ(wheel->steerAngle(), 0) << "30 units/s is well above 120 % of 20 km/h";
        }
    }
}

TEST_F(TrafficDriverTest, ACityCarFromItsTemplateDrivesOnItsWheelsWithItsEngineAndStopsForAPedestrian) {
    const std::vector<RoadPoint*> road = Street(0, 1000);
    Obstacle(60, "Character");
    TrafficDriver* driver = CityCar(5, road[0], road[1]);
    auto* car = dynamic_cast<DrivableCar*>(driver->Vehicle());
    const auto* model = dynamic_cast<const Game::Vehicle::CarSpecific*>(Game::Vehicle::VehicleSpecific::Of(*car));
    // Stops the test here if the model has no engine sounds; front() on an empty list below would
    // be undefined.
    ASSERT_TRUE(model && !model->EngineSounds.empty());
    EXPECT_EQ(driver->EngineAudioSource->clip(), model->EngineSounds.front().Get());
    EXPECT_TRUE(driver->EngineAudioSource->isPlaying());

    Run(3);
    EXPECT_TRUE(car->OnGround) << "on its wheels";
    EXPECT_GT(Kmh(driver), 20);
    Run(12);
    EXPECT_TRUE(driver->RoadBlocked());
    EXPECT_NEAR(Kmh(driver), 0, 1.0f);
    // Measured at the model's own driver place, as the fixed 2 units used for the small test car
    // need not fit this one.
    const float bumper = car->VehiclePoints.TrafficDriverPosition->position().z;
    EXPECT_LT(bumper, 60 - 0.3f) << "stopped short of the pedestrian";
    EXPECT_GT(bumper, 60 - 0.3f - 6) << "and close to it";

    // DeInit has to take the car's engine clip off the driver again, as the driver is a pooled
    // object that may serve another car later.
    driver->DeInit();
    EXPECT_EQ(driver->EngineAudioSource->clip(), nullptr);
    EXPECT_FALSE(driver->EngineAudioSource->isPlaying());
}

class TrafficDriverLeaving : public TrafficDriverTest {
protected:
    // Sectors of 100 around the origin: the camera's and its neighbours' (z up to 200) are active.
    TrafficDriverLeaving() {
        GameObject::Create("Sectors")->AddComponent<SectorManager>();
        GameObject* view = Place("Camera", Vector3(0, 20, 0));
        view->SetTag("MainCamera");
        camera = view->AddComponent<Camera>();
        GameObject::Create("CameraManager")->AddComponent<CameraManager>()->ViewCamera = camera;
    }
    // Tests turn the camera to decide whether a car counts as in view; it stays at z 0, 20 units
    // up.
    void Look(Quaternion rotation) { camera->transform()->SetRotation(rotation); }

    Camera* camera = nullptr;
};

TEST_F(TrafficDriverLeaving, OutsideTheActiveSectorsItGoesBackOnlyOnceOutOfView) {
    const std::vector<RoadPoint*> road = Street(150, 1000);
    Look(Quaternion::identity);  // along the road
    TrafficDriver* driver = CityCar(150, road[0], road[1]);
    // A Ref, because the car may go back to its pool or be destroyed during the run, and Gone has
    // to be able to ask about it afterwards.
    const Ref<GameObject> car(driver->Vehicle()->gameObject());
    Run(8);
    // Confirms that the car is past the active edge at 200. Otherwise its staying would say
    // nothing about the view.
    ASSERT_GT(Z(driver), 205);
    EXPECT_FALSE(Gone(car)) << "in view beyond the active sectors";
    Look(Quaternion::Euler(0, 180, 0));
    // The driver checks whether to leave about twice a second, so 0.6 s is enough for one check
    // after the camera turns.
    Run(0.6f);
    EXPECT_TRUE(Gone(car)) << "out of view";
}

TEST_F(TrafficDriverLeaving, ASpawnAtTheEdgeStaysTwoSecondsWhileItsSpawnPointIsActive) {
    // With the camera turned up, being in view cannot keep a car, which leaves only the grace
    // period to be tested.
    Look(Quaternion::Euler(-90, 0, 0));  // at the sky
    // The lane begins in the last active sector; the car stands just beyond it.
    const std::vector<RoadPoint*> road = Street(190, 1000);
    TrafficDriver* driver = CityCar(205, road[0], road[1], 150);
    const Ref<GameObject> car(driver->Vehicle()->gameObject());
    Run(1.9f);
    EXPECT_FALSE(Gone(car)) << "the grace after Init";
    // Brings the total to 2.5 s: the two seconds of grace and one more half-second check.
    Run(0.6f);
    EXPECT_TRUE(Gone(car));

    // Here the first road point, at 300, is beyond the active edge at 200 too, while the road
    // before began at 190, inside it. That is the one difference that decides whether a spawn gets
    // the grace.
    const std::vector<RoadPoint*> far = Street(300, 1000);
    TrafficDriver* outside = CityCar(305, far[0], far[1], 150);
    const Ref<GameObject> outsideCar(outside->Vehicle()->gameObject());
    Run(0.1f);
    EXPECT_TRUE(Gone(outsideCar)) << "no grace for a spawn point outside";
}

TEST_F(TrafficDriverLeaving, ASteadyDriveAllocatesNothing) {
    const std::vector<RoadPoint*> road = Street(0, 1000);
    Look(Quaternion::identity);
    TrafficDriver* driver = CityCar(0, road[0], road[1]);
    // Lets first-time allocations, such as buffers growing to their working size, happen before
    // counting starts.
    Run(2);
    // The counter is read just before and just after the run, so the test's own setup stays out of
    // the difference.
    const std::uint64_t before = AllocationCount();
    Run(3);  // six look-ahead resizes and leaving checks, and the next segment
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_GT(Z(driver), 25) << "past the first point";
}

}  // namespace

// Registers each helper with its base class for the engine's type system. The macros stand at
// global scope and name the types in full.
ENGINE_TYPE(traffic_driver_testing::HornLog, engine::Behaviour)
ENGINE_TYPE(traffic_driver_testing::StepProbe, engine::Behaviour)
