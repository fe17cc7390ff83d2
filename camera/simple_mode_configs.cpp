/*
 * Builds the default parameters in code: each LoadDefault fills a map from names to typed values,
 * pairs it with a mode name and moves the list into Load. The camera modes read these values by
 * the same strings, so a renamed key must change on both sides.
 */
#include "camera/simple_mode_configs.h"

#include <memory>

ENGINE_TYPE(DeadConfig, Config)
ENGINE_TYPE(DebugConfig, Config)
ENGINE_TYPE(EmptyConfig, Config)
ENGINE_TYPE(FPSConfig, Config)

namespace {

using ParamMap = Config::ParamMap;

std::unique_ptr<Config::Param> Range(float value, float min, float max) {
    return std::make_unique<Config::RangeParam>(value, min, max);
}
std::unique_ptr<Config::Param> Bool(bool value) { return std::make_unique<Config::BoolParam>(value); }
// The engine namespace is not imported here, so a plain Vector3 means this helper and the type
// needs its prefix.
std::unique_ptr<Config::Param> Vector3(engine::Vector3 value) { return std::make_unique<Config::Vector3Param>(value); }

// Makes a new map on each call, so "Default" and "Crouch" start out equal but are built
// separately.
ParamMap FPSDefault() {
    ParamMap m;
    m.Put("FOV", Range(60, 20, 100));
    m.Put("RotationSpeedX", Range(8, 0, 10));
    m.Put("RotationSpeedY", Range(5, 0, 10));
    // The two pitch ranges meet at 0, so values within them keep the minimum from passing the
    // maximum.
    m.Put("RotationYMax", Range(80, 0, 80));
    m.Put("RotationYMin", Range(-80, -80, 0));
    m.Put("TargetOffset", Vector3({0, 0, 0}));
    m.Put("Orthographic", Bool(false));
    m.Put("HideTarget", Bool(true));
    return m;
}

}  // namespace

void DeadConfig::LoadDefault() {
    ParamMap m;
    m.Put("FOV", Range(60, 20, 100));
    m.Put("Distance", Range(2, 0, 10));
    // A negative speed circles the other way.
    m.Put("RotationSpeed", Range(0.5f, -10, 10));
    m.Put("Angle", Range(50, 0, 80));
    m.Put("TargetOffset", Vector3({0, 0, 0}));
    m.Put("Collision", Bool(true));
    m.Put("Orthographic", Bool(false));
    std::vector<std::pair<std::string, ParamMap>> modes;
    modes.emplace_back("Default", std::move(m));
    Load(std::move(modes));
}

void DebugConfig::LoadDefault() {
    ParamMap m;
    m.Put("FOV", Range(60, 20, 100));
    m.Put("Orthographic", Bool(false));
    m.Put("RotationSpeedX", Range(8, 0, 10));
    m.Put("RotationSpeedY", Range(5, 0, 10));
    m.Put("MoveSpeed", Range(0.5f, 0, 1));
    std::vector<std::pair<std::string, ParamMap>> modes;
    modes.emplace_back("Default", std::move(m));
    Load(std::move(modes));
}

void EmptyConfig::LoadDefault() {
    ParamMap m;
    m.Put("Orthographic", Bool(false));
    std::vector<std::pair<std::string, ParamMap>> modes;
    modes.emplace_back("Default", std::move(m));
    Load(std::move(modes));
}

void FPSConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> modes;
    modes.emplace_back("Default", FPSDefault());
    modes.emplace_back("Crouch", FPSDefault());
    Load(std::move(modes));
}
