// The "heroes" bot: plays every hero of the "Game" scene in turn. First the heroes with the kick
// kick one thing each: the parked car beside the spawn, then the yard's dummies one by one. Then
// each of the ten heroes plays its skill among the people on the spawn's street, the transformer
// turns into a car, drives along the street and turns back, and a flying hero flies up past the
// flight ceiling until it dies, and comes back where the death sends it. Its places are the
// scene's route points "BotRoutes/Heroes/<point>"; the targets are found where they stand. A leg
// that does not come to its end in time gives way to the next.
#pragma once

#include "app/bot_steering.h"
#include "hero/herodata.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"

#include <array>
#include <cstddef>

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace app {

class HeroesBot final : public engine::InputDriver {
public:
    enum class Leg { Start, KickSwitch, KickApproach, Kick, SkillSwitch, Skill, TransformSwitch, ToCar, DriveCar, ToRobot, DieSwitch, FlyUp, Dying, Done };

    static constexpr const char* RoutePath = "BotRoutes/Heroes";
    static constexpr float StartDelay = 1.0f;
    // The car the first kick takes is looked for this far from the hero.
    static constexpr float SearchRadius = 30.0f;
    // The kick reaches 5 units; the hero walks up closer than that, facing the target.
    static constexpr float KickReach = 2.2f;
    static constexpr float WalkReached = 1.0f;
    // The transformer's car drives this long before it turns back.
    static constexpr float DriveSeconds = 4.0f;
    // A press of a button that acts on its press.
    static constexpr float Press = 0.1f;
    // The yard's dummies the kicks after the car's take, in turn.
    static constexpr int DummyCount = 6;

    void Drive(engine::InputSystem& input, double time) override;

    Leg leg() const { return current; }

private:
    enum class Point { Skills, Transform, FlyUp };
    static constexpr std::size_t PointCount = 3;

    void Next(double time);
    void Go(Leg leg, double time);
    // The target of the next kick: the car beside the spawn first, then a dummy.
    engine::GameObject* KickTarget() const;
    engine::Vector3 At(Point point) const { return points[static_cast<std::size_t>(point)]; }

    Leg current = Leg::Start;
    double legStart = 0;
    bool routeRead = false;
    bool routeOk = false;
    // The hero played or kicking now, by its place in the hero list.
    int hero = 0;
    int kicks = 0;
    bool skillSeen = false;
    LegPress press;
    engine::Ref<engine::GameObject> car;
    std::array<Game::Vehicle::DrivableVehicle*, 128> inUse{};
    std::array<engine::Vector3, PointCount> points{};
};

}  // namespace app
