#include "app/fly_over_bot.h"

#include "platform/render.h"

#include <cmath>

using namespace engine;

namespace app {

namespace {

// Back and forth across the grid from the south-west corner, then back down the middle.
constexpr std::array<Vector3, 7> kPath = {{{-400, FlyOverBot::Height, -400},
                                           {400, FlyOverBot::Height, -400},
                                           {400, FlyOverBot::Height, 0},
                                           {-400, FlyOverBot::Height, 0},
                                           {-400, FlyOverBot::Height, 400},
                                           {400, FlyOverBot::Height, 400},
                                           {0, FlyOverBot::Height, 0}}};

float LegLength(std::size_t i) { return Vector3::Distance(kPath[i], kPath[(i + 1) % kPath.size()]); }

}  // namespace

float FlyOverBot::PathLength() {
    float total = 0;
    for (std::size_t i = 0; i < kPath.size(); ++i) total += LegLength(i);
    return total;
}

Vector3 FlyOverBot::PointAt(float distance) {
    float left = std::fmod(distance, PathLength());
    for (std::size_t i = 0; i < kPath.size(); ++i) {
        const float leg = LegLength(i);
        if (left <= leg) return Vector3::Lerp(kPath[i], kPath[(i + 1) % kPath.size()], left / leg);
        left -= leg;
    }
    return kPath.front();
}

void FlyOverBot::Update() {
    Camera* camera = Camera::main();
    if (!camera) return;
    const Vector3 from = PointAt(travelled);
    travelled += Speed * Time::deltaTime();
    const Vector3 to = PointAt(travelled);
    // Looking ahead and down at the streets.
    const Vector3 heading = to - from;
    if (heading.sqrMagnitude() > 0) camera->transform()->SetRotation(Quaternion::LookRotation(heading.normalized() + Vector3(0, -0.5f, 0)));
    camera->transform()->SetPosition(to);
}

}  // namespace app

ENGINE_TYPE(app::FlyOverBot, engine::Behaviour)
