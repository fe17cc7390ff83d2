/*
 * Puts the turn and pull-back parameters, each range with its value and limits, into the caller's
 * map.
 */
#include "camera/chase_turn_params.h"

#include <memory>

void AddChaseTurnParams(Config::ParamMap& m) {
    m.Put("WhenRotateSpeed", std::make_unique<Config::RangeParam>(20, 0, 300));
    m.Put("SpeedRollback", std::make_unique<Config::RangeParam>(0.03f, 0.001f, 1));
    m.Put("AutoResetTimeout", std::make_unique<Config::RangeParam>(1, 0, 360));
    m.Put("AutoTurnMinSpeed", std::make_unique<Config::RangeParam>(5, 0.1f, 720));
    m.Put("AutoTurnMaxSpeed", std::make_unique<Config::RangeParam>(180, 1, 720));
    // A per-frame factor on the turn rate: from 5 degrees a second it allows 5.5, then 6.05, up to
    // "AutoTurnMaxSpeed".
    m.Put("AutoTurnAcceleration", std::make_unique<Config::RangeParam>(1.1f, 1, 10));
    m.Put("AutoReset", std::make_unique<Config::BoolParam>(true));
    m.Put("Orthographic", std::make_unique<Config::BoolParam>(false));
}
