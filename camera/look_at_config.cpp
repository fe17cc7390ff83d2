/*
 * Builds one parameter set under DefaultMode; LookAtCameraMode reads "FOV" and "InterpolateTarget"
 * by these exact names, so rename them in both places.
 */
#include "camera/look_at_config.h"

#include <memory>

ENGINE_TYPE(LookAtConfig, Config)

void LookAtConfig::LoadDefault() {
    ParamMap m;
    m.Put("FOV", std::make_unique<RangeParam>(60, 20, 100));
    m.Put("InterpolateTarget", std::make_unique<BoolParam>(true));
    m.Put("Orthographic", std::make_unique<BoolParam>(false));
    std::vector<std::pair<std::string, ParamMap>> modes;
    modes.emplace_back(DefaultMode, std::move(m));
    Load(std::move(modes));
}
