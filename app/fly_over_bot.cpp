#include "app/fly_over_bot.h"

#include "camera/camera_manager.h"
#include "platform/render.h"
#include "ui/traffic_slider.h"

#include <cmath>
#include <string>

using namespace engine;

namespace app {

namespace {

// Back and forth across the grid from the south-west corner, then back down the middle.
constexpr std::array<const char*, 7> kPoints = {"SouthWest", "SouthEast", "East", "West", "NorthWest", "NorthEast", "Middle"};

}  // namespace

void FlyOverBot::Start() {
    for (std::size_t i = 0; i < kPoints.size(); ++i) {
        const std::string name = std::string(RoutePath) + "/" + kPoints[i];
        const GameObject* point = GameObject::Find(name);
        if (!point) {
            Debug::LogError("fly-over bot: the scene has no route point " + name, this);
            return;
        }
        path[i] = point->transform()->position();
    }
    hasPath = true;
}

float FlyOverBot::LegLength(std::size_t i) const { return Vector3::Distance(path[i], path[(i + 1) % path.size()]); }

float FlyOverBot::PathLength() const {
    float total = 0;
    for (std::size_t i = 0; i < path.size(); ++i) total += LegLength(i);
    return total;
}

Vector3 FlyOverBot::PointAt(float distance) const {
    float left = std::fmod(distance, PathLength());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const float leg = LegLength(i);
        if (left <= leg) return Vector3::Lerp(path[i], path[(i + 1) % path.size()], left / leg);
        left -= leg;
    }
    return path.front();
}

void FlyOverBot::Update() {
    // After every Start of the scene: the quality settings' own start sets the caps too, and the
    // hero switch at the start sets the camera's mode.
    if (!densitySet) {
        densitySet = true;
        TrafficSlider::ChangeDensity(TrafficDensity);
        // The camera rig would pull the camera back behind the hero.
        if (CameraManager* cameras = CameraManager::Instance()) cameras->SetMode(::Type::None, true);
    }
    Camera* camera = Camera::main();
    if (!camera || !hasPath) return;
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
