/*
 * Builds two fly configurations from the same parameters and keeps a copy of their values for
 * Reload to write back.
 */
#include "camera/fly_config.h"

#include "camera/chase_turn_params.h"
#include "camera/follow_view_params.h"

#include <memory>

ENGINE_TYPE(FlyConfig, Config)

namespace {

using ParamMap = Config::ParamMap;

ParamMap Flying() {
    ParamMap m = FollowViewParams();
    m.Put("AutoYRotation", std::make_unique<Config::RangeParam>(0, 0, 1));
    m.Put("DeadZone", std::make_unique<Config::Vector2Param>(engine::Vector2(0, 0)));
    AddChaseTurnParams(m);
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
    // Equal sizes and every kept name found mean the same set of names, so each Find below has a
    // match.
    for (const auto& [name, params] : loaded) same = same && Params.Contains(name);
    if (!same) {
        LoadDefault();
        return;
    }
    for (const auto& [name, params] : loaded) CopyParams(params, *Params.Find(name));
    // The qualified call skips the override above, which would build both modes again.
    Config::LoadDefault();
}
