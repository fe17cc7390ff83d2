// The quester's skills in the "Game" scene, each on its own: the hero walks round the blocks to a
// corner across the city, takes the car beside the spawn and drives it along the roads round two
// corners to a point, and takes a taxi from its driver, at every frame rate.
#include "app/bot_steering.h"
#include "app/quester_moves.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/temp_folder.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Plays one skill until it is done or the time is up; the game seconds it took, or -1.
class SkillDriver final : public InputDriver {
public:
    using Skill = std::function<bool(app::QuesterMoves&, InputSystem&, double)>;
    explicit SkillDriver(Skill skill) : skill(std::move(skill)) {}

    void Drive(InputSystem& input, double time) override {
        moves.Begin(input);
        // The scene's start switch first.
        if (time > 1 && doneAt < 0 && skill(moves, input, time)) doneAt = Time::time();
        moves.Apply(input, time);
    }

    app::QuesterMoves moves;
    double doneAt = -1;

private:
    Skill skill;
};

class QuesterMoves : public ::testing::TestWithParam<double> {
protected:
    QuesterMoves() { Prefs::SetStore(std::make_unique<MemoryPrefsStore>()); }
    ~QuesterMoves() override { Prefs::SetStore(nullptr); }

    // Runs the scene with the skill for up to `seconds` of game time.
    SkillDriver& Play(SkillDriver::Skill skill, double seconds) {
        runtime.LoadScene("Game", LoadSceneMode::Single);
        auto owned = std::make_unique<SkillDriver>(std::move(skill));
        SkillDriver& driver = *owned;
        runtime.System<InputSystem>().SetDriver(std::move(owned));
        const double dt = 1.0 / GetParam();
        for (double t = 0; t < seconds && driver.doneAt < 0; t += dt) runtime.Frame(dt);
        return driver;
    }

    LogCapture log;
    const TestDataFolder data;
    Runtime runtime;
};

TEST_P(QuesterMoves, TheHeroWalksRoundTheBlocksToAFarCorner) {
    const Vector3 goal(-59, 0.15f, -41);
    const SkillDriver& run = Play([&](app::QuesterMoves& m, InputSystem& in, double t) { return m.WalkTo(in, goal, 1, t); }, 90);
    ASSERT_GE(run.doneAt, 0) << "still walking";
    EXPECT_LT(run.doneAt, 60);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_P(QuesterMoves, TheHeroTakesACarAndDrivesItRoundTwoCorners) {
    const Vector3 goal(0, 0, -50);
    bool inCar = false;
    const SkillDriver& run = Play(
        [&](app::QuesterMoves& m, InputSystem& in, double t) {
            if (!inCar) {
                inCar = m.TakeCar(in, app::WantedCar{Game::Vehicle::VehicleList::None, VehicleType::Car}, t);
                return false;
            }
            return m.DriveTo(in, goal, 4, false, t);
        },
        90);
    ASSERT_GE(run.doneAt, 0) << "still on the way";
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_P(QuesterMoves, TheHeroTakesATaxiFromItsDriver) {
    const SkillDriver& run = Play(
        [&](app::QuesterMoves& m, InputSystem& in, double t) {
            return m.TakeCar(in, app::WantedCar{Game::Vehicle::VehicleList::Taxi, VehicleType::Any}, t);
        },
        60);
    ASSERT_GE(run.doneAt, 0) << "no taxi taken";
    const auto* interactions = Game::Character::PlayerInteractionsManager::Instance();
    ASSERT_NE(interactions, nullptr);
    const auto* model = Game::Vehicle::VehicleSpecific::Of(*interactions->LastDrivableVehicle.Get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name, Game::Vehicle::VehicleList::Taxi);
}

INSTANTIATE_TEST_SUITE_P(Rates, QuesterMoves, ::testing::Values(30.0, 60.0, 144.0),
                         [](const ::testing::TestParamInfo<double>& rate) {
                             return std::to_string(static_cast<int>(rate.param)) + "fps";
                         });

}  // namespace
