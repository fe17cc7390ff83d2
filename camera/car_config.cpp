/*
 * Builds the four vehicle modes from one recipe: the follow view's parameters, three added here,
 * then the chase-turn set.
 */
#include "camera/car_config.h"

#include "camera/chase_turn_params.h"
#include "camera/follow_view_params.h"

#include <memory>

ENGINE_TYPE(CarConfig, Config)

namespace {

using ParamMap = Config::ParamMap;

ParamMap Driving() {
    ParamMap m = FollowViewParams();
    m.Put("DefaultYRotation", std::make_unique<Config::RangeParam>(0, -80, 80));
    m.Put("AutoYRotation", std::make_unique<Config::RangeParam>(0, 0, 1));
    m.Put("DeadZone", std::make_unique<Config::Vector2Param>(engine::Vector2(0, 0)));
    AddChaseTurnParams(m);
    return m;
}

}  // namespace

void CarConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> modes;
    // Driving runs once per mode because a map owns its parameters, so tuning "Bike" leaves "Tank"
    // alone.
    for (const char* name : {"Default", "Bike", "Tank", "Helicopter"}) modes.emplace_back(name, Driving());
    Load(std::move(modes));
}
