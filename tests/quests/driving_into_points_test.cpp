#include "quests/drive_to_point_task.h"
#include "quests/reach_point_task.h"

#include "hero/car_with_hero_fixture.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace hero_test;
using namespace Game::GlobalComponent::Qwest;

// The hero's own bodies meeting the points' triggers in the physics world: on foot with its
// sensor, at the wheel with its body riding in the car.
class DrivingIntoPointsTest : public CarWithHero {
protected:
    DrivingIntoPointsTest() {
        hub = GameObject::Create("Hub")->AddComponent<GameEventManager>();
        hub->SerializedQwests.clear();
        hub->QwestPointPrefab = runtime.LoadTemplate("Quests/QwestPoint");
        hub->QwestVehiclePointPrefab = runtime.LoadTemplate("Quests/QwestVehiclePoint");
    }
    void Run(BaseTask& task) {
        task.NextTask = &done;
        qwest = std::make_unique<Qwest>(std::vector<BaseTask*>{&task, &done});
        hub->ActiveQwests.push_back(qwest.get());
        qwest->Init();
    }
    GameEventManager* hub = nullptr;
    std::unique_ptr<Qwest> qwest;
    BaseTask done;
};

TEST_F(DrivingIntoPointsTest, WalkingIntoAReachPointCompletesIt) {
    ReachPointTask reach;
    reach.PointPosition = HeroAt() + Vector3(0, 0, 8);
    Run(reach);
    ASSERT_NE(reach.Point(), nullptr);
    Step(5);
    EXPECT_EQ(qwest->GetCurrentTask(), &reach);
    heroObject->transform()->SetPosition(reach.PointPosition);
    Step(5);
    EXPECT_EQ(qwest->GetCurrentTask(), &done);
}

TEST_F(DrivingIntoPointsTest, DrivingIntoAVehiclePointCompletesADriveTask) {
    Seat();
    ASSERT_TRUE(interactions->IsDrivingAVehicle());
    DriveToPointTask drive;
    // Where the car stands: the point's trigger meets the hero in the car at the next step.
    drive.PointPosition = car->transform()->position();
    drive.PointRadius = 4;
    drive.VehicleType = VehicleType::Car;
    BaseTask steal;
    drive.PrevTask = &steal;
    Run(drive);
    ASSERT_NE(drive.Point(), nullptr);
    Step(5);
    EXPECT_EQ(qwest->GetCurrentTask(), &done);
    EXPECT_EQ(drive.Point(), nullptr);
}

}  // namespace
