#include "app/walker_bot.h"

#include "app/bot_steering.h"
#include "hero/entity_manager.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "ui/traffic_slider.h"

#include <array>
#include <string>

using namespace engine;

namespace app {

namespace {

using enum WalkerBot::Pace;

// The legs end at the scene's points "BotRoutes/Walker/<point>": along the sidewalk west from the
// hero's spawn to the garage (a jump as it breaks into a run: a jump pressed while the hero still
// rises from the crouch is refused), over the kerb and up the ramp on its east side to the landing level
// with the roof, west across the roof, off its open north edge onto the street, up the kerb, and
// back east along the sidewalk.
struct LegPlan {
    const char* point;
    WalkerBot::Pace pace;
    bool jump = false;
};
constexpr std::array<LegPlan, 10> kPlan = {{
    {"Walk", Walk},
    {"Run", Run, true},
    {"Sprint", Sprint},
    {"Crouch", Crouch},
    {"RampFoot", Run},
    {"RampTop", Run},
    {"RoofWest", Run},
    {"Street", Run},
    {"Kerb", Walk},
    {"Back", Run},
}};

}  // namespace

std::vector<WalkerBot::Leg> WalkerBot::Route() {
    std::vector<Leg> route;
    for (const LegPlan& plan : kPlan) {
        const std::string path = std::string(RoutePath) + "/" + plan.point;
        const GameObject* point = GameObject::Find(path);
        if (!point) {
            Debug::LogError("walker bot: the scene has no route point " + path);
            return {};
        }
        route.push_back({point->transform()->position(), plan.pace, plan.jump});
    }
    return route;
}

void WalkerBot::Drive(InputSystem& input, double time) {
    const Transform* hero = nullptr;
    if (auto* entity = Game::Character::Extras::EntityManager::Instance().Player()) hero = entity->transform();
    const Camera* camera = Camera::main();
    if (hero && !routeRead) {
        route = Route();
        routeRead = true;
    }
    // By then the scene has started, and the quality settings' own start has set the caps.
    if (hero && time >= StartDelay && !densitySet) {
        densitySet = true;
        TrafficSlider::ChangeDensity(TrafficDensity);
    }
    const bool done = leg >= route.size();
    if (!hero || !camera || time < StartDelay || done) {
        input.SetAxis("Horizontal", 0);
        input.SetAxis("Vertical", 0);
        for (const char* button : {"Walk", "Sprint", "Crouch", "Jump"}) HoldButton(input, button, false);
        return;
    }

    const Leg& current = route[leg];
    if (legStart < 0) legStart = time;
    const Vector3 toGoal = Flat(current.to - hero->position());
    if (toGoal.magnitude() < ReachedDistance) {
        ++leg;
        legStart = -1;
        return;
    }

    StickTowards(input, *camera, hero->position(), current.to);
    HoldButton(input, "Walk", current.pace == Walk);
    HoldButton(input, "Sprint", current.pace == Sprint);
    HoldButton(input, "Crouch", current.pace == Crouch);
    HoldButton(input, "Jump", current.jump && time - legStart < JumpPress);
}

}  // namespace app
