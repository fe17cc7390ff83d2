// The "fighter" bot: plays the doctor, a hero who flies, in the "Game" scene through the game's
// controls. It flies up, along the hero's street and round the corner to beside the gang's block,
// comes down, strikes two civilians on that street with its fists (crimes the police count), walks
// into the block and fights the gangsters there: with the fists first, then with the pistol until
// the run is over. Its people are found where they are, among the NPCs in use; its places are the
// scene's route points.
#pragma once

#include "app/bot_steering.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"

#include <array>
#include <cstddef>

namespace Game::Enemy {
class BaseStatusNPC;
}
namespace Game::Character::CharacterController {
enum class Faction;
}

namespace app {

class FighterBot final : public engine::InputDriver {
public:
    enum class Leg { Start, FlyUp, Corner, Over, Drop, Land, Civilians, ToBlock, Fists, Pistol, Done };

    static constexpr const char* RoutePath = "BotRoutes/Fighter";
    static constexpr HERODATA::CHARACTER_TYPE RouteHero = HERODATA::CHARACTER_TYPE::DOCTOR;
    static constexpr float StartDelay = 1.0f;
    static constexpr float ReachedDistance = 1.0f;
    static constexpr float FlightReachedDistance = 3.0f;
    // Flight is switched off over the street once the hero hovers slower than this.
    static constexpr float HoverSpeed = 1.0f;
    // Struck from this close, at the chest; searched for this far from the hero.
    static constexpr float StrikeDistance = 1.3f;
    static constexpr float SearchRadius = 40.0f;
    static constexpr float ChestHeight = 1.2f;
    // Half the width of the gang block's alleys.
    static constexpr float AlleyHalfWidth = 2.5f;
    // Fired when the crosshair's ray is this close to the chest.
    static constexpr float AimedDegrees = 2.0f;
    static constexpr int CiviliansToStrike = 2;
    static constexpr float Press = 0.1f;

    void Drive(engine::InputSystem& input, double time) override;

    Leg leg() const { return current; }

private:
    enum class Point { Civilians, FlyUp, Corner, Over, Drop, Block };
    static constexpr std::size_t PointCount = 6;
    static constexpr std::size_t Room = 256;

    struct Buttons {
        bool fire = false, aim = false, sprint = false, fly = false;
    };

    engine::Vector3 At(Point point) const { return points[static_cast<std::size_t>(point)]; }
    void Apply(engine::InputSystem& input) const;
    void Next(double time);
    bool PressOnce(bool when, double elapsed) { return press.Hold(when, elapsed, Press); }
    bool Walk(engine::InputSystem& input, engine::Vector3 to) { return WalkHeroTowards(input, to, ReachedDistance); }
    bool FlyTo(engine::InputSystem& input, engine::Vector3 to) { return FlyHeroTowards(input, to, FlightReachedDistance); }
    // The nearest living, standing NPC of `faction` within the search radius, leaving out the
    // civilians already struck; none when there is none.
    Game::Enemy::BaseStatusNPC* Nearest(Game::Character::CharacterController::Faction faction, bool skipStruck);
    // Where to walk to reach `npc`: the block's crossing first when `npc` stands in its alley.
    engine::Vector3 WayTo(const Game::Enemy::BaseStatusNPC& npc) const;
    // Makes `npc` the target, with its health as it is now.
    void Aim(Game::Enemy::BaseStatusNPC* npc);
    // Walks up to `npc` and strikes it.
    void Strike(engine::InputSystem& input, Game::Enemy::BaseStatusNPC& npc);
    void Shoot(engine::InputSystem& input, Game::Enemy::BaseStatusNPC& target);
    void Choose(int slot);

    Leg current = Leg::Start;
    double legStart = 0;
    LegPress press;
    // The route flies: the doctor can.
    BotHeroChoice heroChoice{RouteHero};
    bool routeRead = false;
    bool routeOk = false;
    int slot = -1;
    Buttons buttons;
    std::array<engine::Vector3, PointCount> points{};
    std::array<Game::Enemy::BaseStatusNPC*, Room> inUse{};
    std::array<engine::Ref<Game::Enemy::BaseStatusNPC>, CiviliansToStrike> struck{};
    int struckCount = 0;
    engine::Ref<Game::Enemy::BaseStatusNPC> target;
    float targetHealth = 0;
};

}  // namespace app
