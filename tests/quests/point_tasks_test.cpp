/*
 * Tests three kinds of quest task that end at a place: walking to a point, driving a matching
 * vehicle to one, and leaving a car near one. Each test starts a quest, calls the task's event
 * handlers directly, and reads the result from the quest's current task and from whether the
 * pooled point object is still active. The vehicle tests put a plain task before the tested one,
 * so that a failure shows as a step back to it. A vehicle task is judged as soon as it becomes
 * current, so the hero must already be driving by then if it is to stay.
 */
#include "quests/drive_to_point_task.h"
#include "quests/leave_a_car_at_point_task.h"
#include "quests/reach_point_task.h"

#include "hero/character_sensor.h"
#include "platform/physics/sphere_collider.h"
#include "quests/task_world.h"

#include <gtest/gtest.h>

ENGINE_TYPE(vehicles_testing::ProbeCarController, Game::Vehicle::CarController)

namespace {

using namespace quests_testing;
using Game::Vehicle::VehicleList;
using DethType = SuicideAchievment::DethType;

class ReachPointTaskTest : public TaskWorld {
protected:
    // The place and radius are set before Start, so the point already stands, placed and scaled,
    // when a test body begins.
    ReachPointTaskTest() {
        reach.TaskText = "Meet the mentor";
        reach.PointPosition = {4, 0, -41};
        reach.AdditionalPointRadius = 2;
        Quest({&reach});
        Start();
    }
    ReachPointTask reach;
};

TEST_F(ReachPointTaskTest, ThePointStandsAtThePlaceScaledToTheRadiusAndTheMarkersPointAtIt) {
    QwestPoint* point = reach.Point();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Task, &reach);
    EXPECT_EQ(point->transform()->position(), Vector3(4, 0, -41));
    // The additional radius of 2 comes on top of a scale of 1, which gives 3 on each axis.
    EXPECT_EQ(point->transform()->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(point->transform()->parent(), hub->transform());
    EXPECT_EQ(reach.TaskTarget(), point->transform());
    EXPECT_EQ(qwest->GetQwestTarget(), point->transform());
}

TEST_F(ReachPointTaskTest, OnlyItsOwnPointMovesTheQuestOnAndThePointGoesBack) {
    QwestPoint* point = reach.Point();
    ReachPointTask other;
    // The second argument says whose point was reached; a task that is not the receiver must
    // change nothing.
    reach.PointReachedEvent({}, &other);
    EXPECT_EQ(Current(), &reach);
    EXPECT_TRUE(point->gameObject()->activeSelf());

    reach.PointReachedEvent({}, &reach);
    EXPECT_EQ(Current(), &done);
    EXPECT_FALSE(point->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_EQ(point->Task, nullptr);
    EXPECT_EQ(reach.TaskTarget(), nullptr);
}

// The hub drops the point's event while the quest is not running (as it does for every quest but
// the timed one while that runs): the point must stay, or the task could never complete.
TEST_F(ReachPointTaskTest, APointWhoseEventWasDroppedStaysForTheNextVisit) {
    QwestPoint* point = reach.Point();
    GameObject* body = GameObject::Create("HeroSensor");
    auto* sensor = body->AddComponent<SphereCollider>();
    body->AddComponent<CharacterSensor>();
    hub->ActiveQwests.clear();
    // The trigger is called by hand with the collider of an object that carries a CharacterSensor,
    // so no physics step is needed.
    point->OnTriggerEnter(sensor);
    EXPECT_TRUE(point->gameObject()->activeSelf());
    EXPECT_EQ(point->Task, &reach);
    EXPECT_EQ(reach.Point(), point);
    EXPECT_EQ(Current(), &reach);
}

TEST_F(ReachPointTaskTest, APointThePoolTakesBackLeavesNoLinkBehind) {
    QwestPoint* point = reach.Point();
    ASSERT_TRUE(pools->ReturnToPool(point->gameObject()));
    EXPECT_EQ(reach.Point(), nullptr);
    EXPECT_EQ(reach.TaskTarget(), nullptr);
    EXPECT_EQ(point->Task, nullptr);
    // The next take of the copy belongs to whoever takes it.
    reach.Finished();
    EXPECT_FALSE(point->gameObject()->activeSelf());
}

// A plain task before the vehicle task stands for the steal task it falls back to.
class VehicleTasksTest : public TaskWorld {
protected:
    VehicleTasksTest() {
        steal.TaskText = "Take a car";
        car = MakeCar("Car", {0, 1, 0});
        car->VehicleSpecificPrefab = Model(VehicleList::Taxi);
    }
    // Puts the task second in a new quest and moves straight to it. Whether the hero drives must
    // be settled before the call, because a task that cannot run has already fallen back or failed
    // when this returns.
    template <class Kind>
    void StartAt(Kind& task, bool withPrev = true) {
        // The link has to be in place before MoveToTask, since the fallback can happen inside that
        // call.
        task.PrevTask = withPrev ? &steal : nullptr;
        Quest({&steal, &task});
        Start();
        qwest->MoveToTask(&task);
    }
    BaseTask steal;
    Game::Vehicle::DrivableCar* car = nullptr;
};

TEST_F(VehicleTasksTest, OnFootAtADriveTaskFallsBackAndWithoutAPreviousTaskFails) {
    DriveToPointTask drive;
    StartAt(drive);
    EXPECT_EQ(Current(), &steal);
    EXPECT_EQ(drive.Point(), nullptr);

    DriveToPointTask alone;
    StartAt(alone, false);
    EXPECT_NE(Current(), &done) << "a failure never completes the quest";
    EXPECT_FALSE(Running());
}

TEST_F(VehicleTasksTest, ADriveTaskCompletesOnlyInAMatchingVehicleAtItsOwnPoint) {
    struct Case {
        VehicleList model;
        VehicleType type;
        bool matches;
    };
    // The car is a Taxi of type Car. None and Any accept whatever is driven, so a row fails only
    // through a model or type that names something else.
    const Case cases[] = {
        {VehicleList::None, VehicleType::Any, true},  {VehicleList::Taxi, VehicleType::Any, true},
        {VehicleList::None, VehicleType::Car, true},  {VehicleList::Taxi, VehicleType::Car, true},
        {VehicleList::Police, VehicleType::Any, false}, {VehicleList::None, VehicleType::Tank, false},
    };
    Drive(car);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "model " << static_cast<int>(c.model) << " type " << static_cast<int>(c.type));
        DriveToPointTask drive;
        drive.PointPosition = {10, 0, 20};
        drive.PointRadius = 4;
        drive.SpecificVehicleName = c.model;
        drive.VehicleType = c.type;
        StartAt(drive);
        ASSERT_EQ(Current(), &drive);
        QwestVehiclePoint* point = drive.Point();
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->transform()->position(), Vector3(10, 0, 20));
        EXPECT_FLOAT_EQ(point->GetComponent<SphereCollider>()->radius(), 4);
        EXPECT_EQ(drive.TaskTarget(), point->transform());

        DriveToPointTask other;
        drive.PointReachedByVehicleEvent({}, &other, car);
        EXPECT_EQ(Current(), &drive);
        drive.PointReachedByVehicleEvent({}, &drive, car);
        // The cast gives both branches of the conditional the same pointer type.
        EXPECT_EQ(Current(), c.matches ? &done : static_cast<BaseTask*>(&drive));
        EXPECT_EQ(point->gameObject()->activeSelf(), !c.matches);
        // In the rows that do not match, the task is still current here, so this move is what
        // finishes it and hands its point back.
        qwest->MoveToTask(&done);
        EXPECT_FALSE(point->gameObject()->activeSelf()) << "the finish returns the point";
    }
}

TEST_F(VehicleTasksTest, GettingOutOrDyingOnTheWayFallsBackAndTakesThePointAway) {
    // One call serves both rounds: the handlers are invoked directly, so the hero is still in the
    // car when the second task starts.
    Drive(car);
    for (const bool dies : {false, true}) {
        DriveToPointTask drive;
        StartAt(drive);
        QwestVehiclePoint* point = drive.Point();
        ASSERT_NE(point, nullptr);
        if (dies) {
            drive.PlayerDeadEvent(DethType::None);
        } else {
            drive.GetOutVehicleEvent(car);
        }
        EXPECT_EQ(Current(), &steal);
        EXPECT_FALSE(point->gameObject()->activeSelf());
        EXPECT_EQ(drive.TaskTarget(), nullptr);
    }
}

TEST_F(VehicleTasksTest, LeavingTheCarWithinRangeCompletesAndTheCarGoesAway) {
    struct Case {
        float distance;
        VehicleList model;
        bool completes;
    };
    // With Range 10, a car left 9 m away counts and one left 11 m away does not; the last row is
    // near enough but the wrong model.
    const Case cases[] = {{9, VehicleList::None, true}, {9, VehicleList::Taxi, true}, {11, VehicleList::None, false},
                          {9, VehicleList::Police, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.distance << " m, model " << static_cast<int>(c.model));
        // Each row needs its own taxi, because a completed task removes the one that was left.
        Game::Vehicle::DrivableCar* taxi = MakeCar("Taxi", {0, 1, 0});
        taxi->VehicleSpecificPrefab = Model(VehicleList::Taxi);
        Drive(taxi);
        LeaveACarAtPointTask leave;
        // The point is measured from the car's body along one axis, so the distance is exactly the
        // one in the row.
        leave.PointPosition = taxi->MainRigidbody()->position() + Vector3(c.distance, 0, 0);
        leave.Range = 10;
        leave.PointRadius = 3;
        leave.SpecificVehicleName = c.model;
        StartAt(leave);
        ASSERT_EQ(Current(), &leave);
        QwestVehiclePoint* point = leave.Point();
        ASSERT_NE(point, nullptr);
        leave.PointReachedByVehicleEvent({}, &leave, taxi);
        EXPECT_EQ(Current(), &leave) << "reaching the point is not yet leaving the car";

        // The handle is taken before the event and turns false once the object is destroyed, so it
        // can be tested after the car is gone.
        const Ref<GameObject> left = taxi->gameObject();
        leave.GetOutVehicleEvent(taxi);
        EXPECT_EQ(Current(), c.completes ? &done : &steal);
        EXPECT_FALSE(point->gameObject()->activeSelf());
        Step(2);
        EXPECT_EQ(static_cast<bool>(left), !c.completes) << "with no hero in it, the left car goes at once";
    }
}

TEST_F(VehicleTasksTest, OnFootAtALeaveTaskOrDyingInTheCarFallsBack) {
    LeaveACarAtPointTask onFoot;
    StartAt(onFoot);
    EXPECT_EQ(Current(), &steal);
    EXPECT_EQ(onFoot.Point(), nullptr);

    Drive(car);
    LeaveACarAtPointTask dying;
    StartAt(dying);
    ASSERT_EQ(Current(), &dying);
    dying.PlayerDeadEvent(DethType::None);
    EXPECT_EQ(Current(), &steal);
    EXPECT_EQ(dying.Point(), nullptr);
}

}  // namespace
