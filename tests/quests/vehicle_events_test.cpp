/*
 * Drives a car and leaves it again, with one recording task in an active quest and another among
 * the active achievements, and checks that both hear the same events in the same order.
 */
#include "quests/game_event_manager.h"

#include "quests/base_task.h"
#include "quests/qwest.h"
#include "vehicles/car_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace Game::GlobalComponent::Qwest;

namespace {

// Keeps the vehicle with each event, so a wrong car fails as surely as a wrong order.
struct VehicleRecorder final : BaseTask {
    std::vector<std::pair<std::string, DrivableVehicle*>> heard;
    void GetIntoVehicleEvent(DrivableVehicle* vehicle) override { heard.emplace_back("into", vehicle); }
    void GetOutVehicleEvent(DrivableVehicle* vehicle) override { heard.emplace_back("out", vehicle); }
};

class VehicleEventsTest : public vehicles_testing::CarTest {
protected:
    GameEventManager* hub = GameObject::Create("Hub")->AddComponent<GameEventManager>();
};

// The hero taking the wheel and having got out both reach the quest tasks and the achievements.
TEST_F(VehicleEventsTest, TakingTheWheelAndGettingOutAreRaised) {
    VehicleRecorder task, achievement;
    Qwest q({&task});
    // The quest is listed without Init being called, and its task still hears the events.
    hub->ActiveQwests = {&q};
    hub->activeAchievements = {&achievement};
    auto* car = MakeCar();
    car->Drive(nullptr);
    using Heard = std::vector<std::pair<std::string, Game::Vehicle::DrivableVehicle*>>;
    EXPECT_EQ(task.heard, (Heard{{"into", car}}));
    car->GetOut();
    // Getting out takes time, so the "out" event is looked for only after these frames.
    Step(200);
    EXPECT_EQ(task.heard, (Heard{{"into", car}, {"out", car}})) << "once the controller has let go";
    EXPECT_EQ(achievement.heard, task.heard);
}

}  // namespace
