#include "camera/fly_config.h"

#include "camera/follow_view_params.h"

#include <memory>

ENGINE_TYPE(FlyConfig, Config)

namespace {

using ParamMap = Config::ParamMap;

ParamMap Flying() {
    ParamMap m = FollowViewParams();
    m.Put("AutoYRotation", std::make_unique<Config::RangeParam>(0, 0, 1));
    m.Put("DeadZone", std::make_unique<Config::Vector2Param>(engine::Vector2(0, 0)));
    m.Put("WhenRotateSpeed", std::make_unique<Config::RangeParam>(20, 0, 300));
    m.Put("SpeedRollback", std::make_unique<Config::RangeParam>(0.03f, 0.001f, 1));
    m.Put("AutoResetTimeout", std::make_unique<Config::RangeParam>(1, 0, 360));
    m.Put("AutoTurnMinSpeed", std::make_unique<Config::RangeParam>(5, 0.1f, 720));
    m.Put("AutoTurnMaxSpeed", std::make_unique<Config::RangeParam>(180, 1, 720));
    m.Put("AutoTurnAcceleration", std::make_unique<Config::RangeParam>(1.1f, 1, 10));
    m.Put("AutoReset", std::make_unique<Config::BoolParam>(true));
    m.Put("Orthographic", std::make_unique<Config::BoolParam>(false));
    return m;
}

}  // namespace

void FlyConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> modes;
    modes.emplace_back("Default", Flying());
    modes.emplace_back("Glide", Flying());
    Load(std::move(modes));
    loaded.Clear();
    for (const auto& [name, params] : Params) CopyParams(params, loaded.Put(name, {}));
}

void FlyConfig::Reload() {
    bool same = Params.size() == loaded.size();
    for (const auto& [name, params] : loaded) same = same && Params.Contains(name);
    if (!same) {
        LoadDefault();
        return;
    }
    for (const auto& [name, params] : loaded) CopyParams(params, *Params.Find(name));
    Config::LoadDefault();
}
