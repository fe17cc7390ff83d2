/*
 * Builds a parameter table for each camera mode and hands them all to Load under the modes' names.
 * The tables are layered: FollowViewParams feeds Walking, Walking feeds NoFollow, and NoFollow
 * feeds Aiming and FlyingNearWalls. A change in Walking therefore reaches all twelve modes, one in
 * NoFollow only the eight built on it.
 */
#include "camera/third_person_config.h"

#include "camera/follow_view_params.h"

#include <memory>

ENGINE_TYPE(ThirdPersonConfig, Config)
ENGINE_TYPE(ThirdPersonConfigBIG, ThirdPersonConfig)

namespace {

using ParamMap = Config::ParamMap;

// Walking; every other mode starts from it.
ParamMap Walking() {
    ParamMap m = FollowViewParams();
    // RangeParam takes the value first, then its lowest and highest setting: here 0 within -80 to
    // 80.
    m.Put("DefaultYRotation", std::make_unique<Config::RangeParam>(0, -80, 80));
    m.Put("AutoYRotation", std::make_unique<Config::RangeParam>(0, 0, 1));
    m.Put("DeadZone", std::make_unique<Config::Vector2Param>(engine::Vector2(0, 0)));
    m.Put("Orthographic", std::make_unique<Config::BoolParam>(false));
    return m;
}

// Aiming, climbing and flying: the camera does not swing after sideways moves.
ParamMap NoFollow() {
    ParamMap m = Walking();
    m.Put("FollowCoef", std::make_unique<Config::RangeParam>(0, 0, 10));
    return m;
}

ParamMap Aiming() {
    ParamMap m = NoFollow();
    m.Put("FOV", std::make_unique<Config::RangeParam>(40, 20, 100));
    return m;
}

// Near walls in flight the pitch is held to 50 degrees either way.
ParamMap FlyingNearWalls() {
    ParamMap m = NoFollow();
    m.Put("RotationYMax", std::make_unique<Config::RangeParam>(50, 0, 80));
    m.Put("RotationYMin", std::make_unique<Config::RangeParam>(-50, -80, 0));
    return m;
}

}  // namespace

void ThirdPersonConfig::LoadDefault() {
    // Each entry comes from its own call, so modes with equal values, such as Default and Crouch,
    // still get separate parameter objects.
    std::vector<std::pair<std::string, ParamMap>> modes;
    modes.emplace_back("Default", Walking());
    modes.emplace_back("Crouch", Walking());
    modes.emplace_back("Aim", Aiming());
    modes.emplace_back("Sprint", Walking());
    modes.emplace_back("Ragdoll", Walking());
    modes.emplace_back("MeleeAim", Aiming());
    modes.emplace_back("WallClimb", NoFollow());
    modes.emplace_back("BigFoot", NoFollow());
    modes.emplace_back("MechSpider", NoFollow());
    modes.emplace_back("SuperFly", NoFollow());
    modes.emplace_back("SuperFlySprint", NoFollow());
    modes.emplace_back("SuperFlyNearWalls", FlyingNearWalls());
    Load(std::move(modes));
}
