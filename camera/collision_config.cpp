/*
 * Builds the collision's two built-in modes from one parameter list and hands them to Load, which
 * makes "Default" the current one. Range and Text only shorten the entries of that list.
 */
#include "camera/collision_config.h"

#include <memory>

ENGINE_TYPE(CollisionConfig, Config)

namespace {

using ParamMap = Config::ParamMap;

std::unique_ptr<Config::Param> Range(float value, float min, float max) {
    return std::make_unique<Config::RangeParam>(value, min, max);
}
std::unique_ptr<Config::Param> Text(std::string value) { return std::make_unique<Config::StringParam>(std::move(value)); }

ParamMap Collision() {
    ParamMap m;
    m.Put("MinDistance", Range(0.5f, 0, 10));
    m.Put("ReturnSpeed", Range(0.4f, 0, 1));
    m.Put("ClipSpeed", Range(0.05f, 0, 1));
    m.Put("IgnoreCollisionTag", Text("Player"));
    m.Put("TransparentCollisionTag", Text("CameraTransparent"));
    m.Put("TargetSphereRadius", Range(0.5f, 0, 1));
    m.Put("RaycastTolerance", Range(0.5f, 0, 1));
    m.Put("TargetClipSpeed", Range(0.1f, 0, 1));
    m.Put("ReturnTargetSpeed", Range(0.1f, 0, 1));
    m.Put("SphereCastRadius", Range(0.1f, 0, 1));
    m.Put("SphereCastTolerance", Range(0.5f, 0, 1));
    // The first argument is the index of the chosen option, so 0 selects "Simple".
    m.Put("CollisionAlgorithm",
          std::make_unique<Config::SelectionParam>(0, std::vector<std::string>{"Simple", "Spherical", "Volumetric"}));
    m.Put("ConeRadius", std::make_unique<Config::Vector2Param>(engine::Vector2(0.5f, 1)));
    m.Put("ConeSegments", Range(3, 3, 10));
    // Equals CameraMode::DefaultHeadOffset, the height used in a scene without a camera collision;
    // changing one alone makes the two kinds of scene differ.
    m.Put("HeadOffset", Range(1.6f, 0, 10));
    m.Put("NearClipPlane", Range(0.01f, 0, 1));
    return m;
}

}  // namespace

void CollisionConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> modes;
    modes.emplace_back("Default", Collision());
    // Built by a second call, since a map owns its parameters and the modes must be tunable
    // separately.
    modes.emplace_back("Transformer", Collision());
    Load(std::move(modes));
}
