// The report's traffic block, fed frames of a few cars by hand: a car stuck past ten seconds
// counts once, apart by whether its way was clear while it stood, and only while controlled; a rest at a red
// light counts once per stand; two bodies count a collision when they come into contact, once
// until they part; the alive counts give their median and peak.
#include "app/traffic_recorder.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;
using app::TrafficRecorder;
using Box = TrafficRecorder::Box;
using Car = TrafficRecorder::Car;

// A car's body, 1.8 wide, 1.2 high and 4.2 long, standing at (x, 0.6, z) turned `yaw` degrees.
Box Body(float x, float z, float yaw = 0) {
    const Quaternion turn = Quaternion::Euler(0, yaw, 0);
    return Box{Vector3(x, 0.6f, z), {turn * Vector3::right, turn * Vector3::up, turn * Vector3::forward}, Vector3(0.9f, 0.6f, 2.1f)};
}

TEST(TrafficRecorderContact, BodiesTouchOnlyWhereTheirBoxesMeet) {
    struct Case {
        const char* what;
        Box a, b;
        bool touching;
    };
    const Case cases[] = {
        {"side by side on neighbouring lanes", Body(0, 0), Body(3, 0), false},
        {"side by side a hair apart", Body(0, 0), Body(1.82f, 0), true},
        {"bumper into bumper", Body(0, 0), Body(0, 4.0f), true},
        {"queued a metre behind", Body(0, 0), Body(0, 5.2f), false},
        {"one turned across the other's nose", Body(0, 0), Body(0, 3.0f, 90), true},
        // Their world-aligned boxes overlap; the bodies do not.
        {"turned, its side by the other's corner", Body(0, 0), Body(2.4f, 2.4f, -45), false},
        {"turned, its corner into the other's side", Body(0, 0), Body(2.4f, 2.4f, 45), true},
        {"one above the other", Body(0, 0), Box{Vector3(0, 2, 0), Body(0, 0).axes, Vector3(0.9f, 0.6f, 2.1f)}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrafficRecorder::Touching(c.a, c.b, TrafficRecorder::ContactMargin), c.touching) << c.what;
        EXPECT_EQ(TrafficRecorder::Touching(c.b, c.a, TrafficRecorder::ContactMargin), c.touching) << c.what << ", seen from the other";
    }
}

class TrafficRecorderTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.5f;

    Car MakeCar(float x) {
        Car car;
        car.driver = GameObject::Create("TrafficDriver");
        car.body = Body(x, 0);
        return car;
    }
    // `seconds` of frames of the cars as they are.
    void Run(const std::vector<Car>& cars, float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) recorder.Follow(cars, kStep);
    }

    const TestDataFolder data;
    Runtime runtime;
    TrafficRecorder recorder;
};

TEST_F(TrafficRecorderTest, AControlledCarStandingPastTenSecondsIsStuckOnce) {
    Car clear = MakeCar(0), blocked = MakeCar(10), released = MakeCar(20);
    blocked.blocked = true;
    released.controlled = false;
    Run({clear, blocked, released}, 10);
    EXPECT_EQ(recorder.stuckWayClear + recorder.stuckWayBlocked, 0) << "ten seconds is not yet over ten";
    Run({clear, blocked, released}, 50);
    EXPECT_EQ(recorder.stuckWayClear, 1) << "once per stand, however long it lasts";
    EXPECT_EQ(recorder.stuckWayBlocked, 1);
    EXPECT_FLOAT_EQ(recorder.longestStuckSeconds, 60);

    // Moving on ends the stand; a new one counts again.
    clear.speed = 5;
    Run({clear}, 1);
    clear.speed = 0;
    Run({clear}, 11);
    EXPECT_EQ(recorder.stuckWayClear, 2);
    EXPECT_FLOAT_EQ(recorder.longestStuckSeconds, 60);
}

// The way counts as clear once the look-ahead box has been empty for two seconds of the stand.
TEST_F(TrafficRecorderTest, AStuckCarsWayIsClearOnlyOnceItsBoxStaysEmpty) {
    Car queued = MakeCar(0), forgotten = MakeCar(10);
    queued.blocked = forgotten.blocked = true;
    Run({queued, forgotten}, 9);
    // The car ahead of the first drives off; nothing stood in front of the second any more.
    queued.blocked = forgotten.blocked = false;
    Run({queued, forgotten}, 1.5f);
    EXPECT_EQ(recorder.stuckWayBlocked, 2);
    EXPECT_EQ(recorder.stuckWayClear, 0);
    queued.speed = 4;
    Run({queued, forgotten}, 1.5f);
    EXPECT_EQ(recorder.stuckWayBlocked, 1) << "the queue moved off in time";
    EXPECT_EQ(recorder.stuckWayClear, 1) << "the other still stands with its way clear";
    Run({queued, forgotten}, 10);
    EXPECT_EQ(recorder.stuckWayClear, 1) << "counted once";
}

TEST_F(TrafficRecorderTest, ACarBackFromItsPoolStartsAFreshStand) {
    Car car = MakeCar(0);
    Run({car}, 8);
    Run({}, kStep);
    Run({car}, 8);
    EXPECT_EQ(recorder.stuckWayClear, 0);
    EXPECT_FLOAT_EQ(recorder.longestStuckSeconds, 8);
}

TEST_F(TrafficRecorderTest, ARestAtARedLightCountsOncePerStand) {
    Car car = MakeCar(0);
    car.blocked = car.atRedLight = true;
    car.speed = 3;
    Run({car}, 2);
    EXPECT_EQ(recorder.redLightStops, 0) << "still braking for the light";
    car.speed = 0.1f;
    Run({car}, 8);
    EXPECT_EQ(recorder.redLightStops, 1);
    car.speed = 6;
    car.blocked = car.atRedLight = false;
    Run({car}, 5);
    car.speed = 0;
    Run({car}, 3);
    EXPECT_EQ(recorder.redLightStops, 1) << "a stand behind another car is no red-light stop";
    car.blocked = car.atRedLight = true;
    Run({car}, 3);
    EXPECT_EQ(recorder.redLightStops, 2) << "the car ahead left it first at the light";
}

TEST_F(TrafficRecorderTest, TwoBodiesCollideOnceUntilTheyPart) {
    Car a = MakeCar(0), b = MakeCar(10), c = MakeCar(20);
    Run({a, b, c}, 2);
    EXPECT_EQ(recorder.collisions, 0);
    b.body = Body(0, 4);
    Run({a, b, c}, 3);
    EXPECT_EQ(recorder.collisions, 1) << "pressed together frame after frame";
    b.body = Body(0, 8);
    Run({a, b, c}, 1);
    b.body = Body(0, 4);
    c.body = Body(0, -4);
    Run({a, b, c}, 1);
    EXPECT_EQ(recorder.collisions, 3) << "b again, and c from behind";

    // A car that takes a gone car's place in the table does not inherit its contacts.
    Car d = MakeCar(0);
    d.body = Body(0, 4);
    Run({a, c}, kStep);
    Run({a, c, d}, 1);
    EXPECT_EQ(recorder.collisions, 4);
}

TEST_F(TrafficRecorderTest, AliveCountsGiveTheirMedianAndPeak) {
    TrafficRecorder::Alive alive;
    EXPECT_EQ(alive.Median(), 0);
    for (int count : {0, 3, 10, 10, 10, 7, 10}) alive.Add(count);
    EXPECT_EQ(alive.Median(), 10);
    EXPECT_EQ(alive.peak, 10);
    alive.Add(1);
    alive.Add(2);
    EXPECT_EQ(alive.Median(), 7);
}

TEST_F(TrafficRecorderTest, ABlockStatesEveryFigure) {
    Car car = MakeCar(0);
    car.atRedLight = car.blocked = true;
    Run({car}, 12);
    const Json block = recorder.ToJson();
    EXPECT_EQ(block["redLightStops"], 1);
    EXPECT_EQ(block["stuck"]["wayBlocked"], 1);
    EXPECT_EQ(block["stuck"]["overSeconds"], 10);
    EXPECT_FLOAT_EQ(block["stuck"]["longestSeconds"].get<float>(), 12);
    for (const char* kind : {"vehicles", "pedestrians"}) {
        for (const char* figure : {"cap", "spawned", "returned"}) EXPECT_TRUE(block[kind].contains(figure)) << kind << " " << figure;
        EXPECT_TRUE(block[kind]["alive"].contains("median"));
        EXPECT_TRUE(block[kind]["alive"].contains("peak"));
    }
}

}  // namespace
