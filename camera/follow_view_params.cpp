/*
 * Builds a fresh map on each call, so configurations that start from it do not share parameter
 * objects.
 */
#include "camera/follow_view_params.h"

#include <memory>

Config::ParamMap FollowViewParams() {
    Config::ParamMap m;
    // The starting value comes first, then the lowest and highest: 60 within 20 to 100.
    m.Put("FOV", std::make_unique<Config::RangeParam>(60, 20, 100));
    m.Put("Distance", std::make_unique<Config::RangeParam>(2, 0, 10));
    m.Put("RotationSpeedX", std::make_unique<Config::RangeParam>(8, 0, 10));
    m.Put("RotationSpeedY", std::make_unique<Config::RangeParam>(5, 0, 10));
    m.Put("RotationYMax", std::make_unique<Config::RangeParam>(80, 0, 80));
    m.Put("RotationYMin", std::make_unique<Config::RangeParam>(-80, -80, 0));
    m.Put("TargetOffset", std::make_unique<Config::Vector3Param>(engine::Vector3(0, 0, 0)));
    m.Put("FollowCoef", std::make_unique<Config::RangeParam>(1, 0, 10));
    // With 0 here and no dead zone the target point follows without lag.
    m.Put("Spring", std::make_unique<Config::RangeParam>(0, 0, 1));
    return m;
}
