/*
 * Runs a scripted tour as a state machine: each Drive call clears the inputs, acts for the current
 * leg, and moves on when the leg reports its end or exceeds its time limit. Legs follow the order
 * of the enum, except that the kick legs and the skill legs loop back once per hero before going
 * on. A switch leg lasts a single frame, and the leg after it looks the hero up again, so it acts
 * on the new body. Go resets the state the legs share: the start time, the button press and the
 * skillSeen flag.
 */
#include "app/heroes_bot.h"

#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/player_controller.h"
#include "hero/player_manager.h"
#include "hero/player_setuper_helper.h"
#include "hero/super_kick.h"
#include "hero/transformer.h"
#include "vehicles/drivable_vehicle.h"

#include <iterator>
#include <string>

using namespace engine;
using Game::Character::SuperKick;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;
using Game::Character::CharacterController::PlayerSetuperHelper;
using Hero = HERODATA::CHARACTER_TYPE;

namespace app {

namespace {

using enum HeroesBot::Leg;

// The most each leg may take, in seconds, by leg.
constexpr float kLongestLeg[] = {
    0,   // Start
    0,   // KickSwitch
    15,  // KickApproach
    4,   // Kick: the press, the kick half a second later
    0,   // SkillSwitch
    9,   // Skill: the longest routine strikes for 7 s
    0,   // TransformSwitch
    8,   // ToCar: 0.3 s, then 3.54 s of the change
    HeroesBot::DriveSeconds,
    8,   // ToRobot
    0,   // DieSwitch
    25,  // FlyUp: up past the ceiling, where the hero loses health until it dies
    30,  // Dying: the death panel's message, then the resurrection
    0,   // Done
};
// A limit of 0 means none, as Drive tests for more than zero. The assert catches a missing entry
// but not a wrong order, so a new leg needs its entry at the same place as in the enum.
static_assert(std::size(kLongestLeg) == static_cast<std::size_t>(Done) + 1);

// In the order of the Point enum, since At() indexes the points read under these names.
constexpr const char* kPointNames[] = {"Skills", "Transform", "FlyUp"};

// The heroes with the kick, in the order they kick.
constexpr Hero kKickers[] = {Hero::SPIDER, Hero::CAPTAIN, Hero::BLACK, Hero::ZAZORUZ, Hero::ZIDEVOZI, Hero::SPIDER3, Hero::VUDE};
constexpr int kKickerCount = static_cast<int>(std::size(kKickers));
static_assert(kKickerCount == HeroesBot::DummyCount + 1, "the car and one dummy per kicker");

// Seconds a skill runs: the ground slam strikes once, the others for 7 s.
float SkillSeconds(Hero type) {
    switch (type) {
        case Hero::CAPTAIN:
        case Hero::BLACK:
        case Hero::VORA:
        case Hero::VUDE:
            return 3;
        // Has to stay below the 9 s limit of the Skill leg, or the limit would cut the skill off
        // first.
        default:
            return 8;
    }
}

Player* CurrentHero() {
    PlayerManager* heroes = PlayerManager::Instance();
    return heroes ? heroes->Player.Get() : nullptr;
}

template <class T>
T* OnHero() {
    Player* hero = CurrentHero();
    return hero ? hero->GetComponentInChildren<T>(true) : nullptr;
}

void Switch(Hero type) {
    if (PlayerManager* heroes = PlayerManager::Instance()) heroes->ChangeCharacter(type);
}

}  // namespace

// Steps by enum value, so the enum's order is the route's order. Drive returns at Done before it
// can get here, which keeps the value in range.
void HeroesBot::Next(double time) { Go(static_cast<Leg>(static_cast<int>(current) + 1), time); }

void HeroesBot::Go(Leg leg, double time) {
    current = leg;
    legStart = time;
    press.Reset();
    skillSeen = false;
}

GameObject* HeroesBot::KickTarget() const {
    // Kick 0 takes the car, kick 1 takes Dummy_0 and kick 6 takes Dummy_5. The result is null when
    // no car was found, and KickApproach then ends at once.
    if (kicks == 0) return car.Get();
    return GameObject::Find("Yard/Dummy_" + std::to_string(kicks - 1));
}

void HeroesBot::Drive(InputSystem& input, double time) {
    static_assert(std::size(kPointNames) == PointCount);
    // Cleared before the early returns below, so that a walk or a held button from the last frame
    // does not go on after its leg, or after the whole route, has ended.
    for (const char* axis : {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R"}) input.SetAxis(axis, 0);
    HoldButton(input, "SuperKick", false);
    HoldButton(input, "Fly", false);
    Player* heroBody = CurrentHero();
    // The route is read once, on the first call that finds a hero. If that fails, routeOk stays
    // false and the bot stands idle for the rest of the run.
    if (heroBody && !routeRead) {
        routeRead = true;
        routeOk = ReadRoutePoints("heroes", RoutePath, kPointNames, points);
    }
    if (!heroBody || !routeOk || current == Done) return;
    const double elapsed = time - legStart;
    const bool overdue = kLongestLeg[static_cast<std::size_t>(current)] > 0 && elapsed > kLongestLeg[static_cast<std::size_t>(current)];
    bool over = false;
    switch (current) {
        case Start:
            over = time >= StartDelay;
            if (over) {
                Game::Vehicle::DrivableVehicle* parked = NearestParkedCar(inUse, false, SearchRadius);
                car = parked ? parked->gameObject() : nullptr;
            }
            break;
        case KickSwitch:
            Switch(kKickers[kicks]);
            over = true;
            break;
        case KickApproach: {
            const GameObject* target = KickTarget();
            over = !target || WalkHeroTowards(input, target->transform()->position(), KickReach);
            break;
        }
        case Kick: {
            const SuperKick* kick = OnHero<SuperKick>();
            HoldButton(input, "SuperKick", press.Hold(kick && kick->KickConditions(), elapsed, Press));
            // The kick state sets in some time after the press, so a test of that state alone
            // could end the leg before the kick began. With a press at 0.2 s, the leg lasts until
            // at least 1.2 s unless the kick component is gone.
            over = !kick || (press.Pressed() && !SuperKick::isInKickState && elapsed > press.At() + 1.0);
            break;
        }
        case SkillSwitch:
            Switch(static_cast<Hero>(hero));
            over = true;
            break;
        case Skill: {
            PlayerController* skills = OnHero<PlayerController>();
            if (!skills) {
                over = true;
                break;
            }
            // Here skillSeen means that the hero has arrived and the skill was started, so
            // SlamSkill is called once. Moving legStart gives the skill its own time: the walk may
            // take up to 9 s, and the count then begins anew.
            if (!skillSeen && WalkHeroTowards(input, At(Point::Skills), WalkReached)) {
                skillSeen = true;
                legStart = time;
                skills->SlamSkill();
            }
            over = skillSeen && elapsed > SkillSeconds(skills->characterTYpe) && skills->playerState != PlayerState::Skill;
            break;
        }
        case TransformSwitch:
            Switch(Hero::VUDE);
            over = true;
            break;
        case ToCar:
        case ToRobot: {
            Transformer* transformer = OnHero<Transformer>();
            const TransformerForm wanted = current == ToCar ? TransformerForm::Car : TransformerForm::Robot;
            if (!transformer) {
                over = true;
                break;
            }
            // Only the change to a car walks to its point first; the change back starts where the
            // drive ended. The flag skillSeen is used again here, to call Transform once per leg,
            // and legStart again leaves the walk out of the limit.
            if (current == ToCar && !skillSeen && !WalkHeroTowards(input, At(Point::Transform), WalkReached)) break;
            if (!skillSeen) {
                skillSeen = true;
                legStart = time;
                transformer->Transform();
            }
            over = transformer->currentForm == wanted && !transformer->transformating;
            break;
        }
        case DriveCar:
            // Nothing sets over for this leg: it ends through its limit, DriveSeconds, which
            // therefore must stay above zero.
            input.SetAxis("Vertical", 1);
            break;
        case DieSwitch:
            Switch(Hero::VORA);
            over = true;
            break;
        case FlyUp: {
            const AnimationController* body = heroBody->GetComponent<AnimationController>();
            // Fly is pressed until super flight has begun; steering towards the point starts after
            // that.
            HoldButton(input, "Fly", press.Hold(body && !body->IsSuperFlying, elapsed, Press));
            if (body && body->IsSuperFlying) FlyHeroTowards(input, At(Point::FlyUp), 1);
            over = heroBody->IsDead();
            break;
        }
        case Dying:
            // If FlyUp ran out of time with the hero still alive, this holds on the first frame
            // and the route ends.
            over = !heroBody->IsDead();
            break;
        case Done:
            break;
    }
    if (!over && !overdue) return;
    // The kick and skill passes repeat their legs for each hero before the route moves on.
    if (current == Kick && ++kicks < kKickerCount) {
        // The count is raised in the condition, so it already names the next kicker. The seventh
        // kick makes it 7, the test fails, and Next goes on to SkillSwitch; the skill pass ends
        // the same way at kCount.
        Go(KickSwitch, time);
    } else if (current == Skill && ++hero < HERODATA::kCount) {
        Go(SkillSwitch, time);
    } else {
        Next(time);
    }
}

}  // namespace app
