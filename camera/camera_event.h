// A trigger volume that changes the camera while a collider of an object marked with
// `CameraTrigger` is inside: it plays an effect, changes one configuration value (at once or
// smoothly), switches the configuration mode, remembers the camera mode for a look-at, or sends
// a message. Leaving, or a time-out after the entry, puts things back. One tracked collider at
// a time; the others are ignored.
//
// A change is always put back into the configuration and mode it was made in, even when the
// camera has switched modes since.
#pragma once

#include "camera/camera_mode_type.h"
#include "camera/config.h"
#include "camera/effect_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Game::Character::Events {

enum class EventType { Effect = 0, ConfigParam = 1, ConfigMode = 2, LookAt = 3, CustomMessage = 4 };

class CameraEvent : public engine::Behaviour {
public:
    // A smooth change of one parameter of one mode of one configuration.
    class ITween {
    public:
        virtual ~ITween() = default;
        virtual void Interpolate(float t) = 0;

        engine::Ref<Config> config;
        std::string mode;
        std::string key;
        float time = 0.0f;
        float timeout = 0.0f;
    };

    template <class T>
    class Tween : public ITween {
    public:
        // Writes LerpS(t0, t1, t); nothing once the configuration is gone.
        void Interpolate(float t) override;
        T t0{};
        T t1{};
    };
    using FloatTween = Tween<float>;
    using Vector2Tween = Tween<engine::Vector2>;
    using Vector3Tween = Tween<engine::Vector3>;

    // The value kept to put back: none when nothing was read.
    using OldValue = std::variant<std::monostate, bool, float, engine::Vector2, engine::Vector3, std::string>;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    template <class T>
    void SmoothParam(Config* config, const std::string& mode, const std::string& key, T from, T to, float time);
    void Exit(bool onTimeout, engine::Collider* other);

    const std::vector<std::unique_ptr<ITween>>& Tweens() const { return tweens; }
    engine::Collider* TrackedCollider() const { return cameraTrigger.Get(); }

    static void Describe(engine::TypeBuilder<CameraEvent>& t);

    EventType Type = EventType::Effect;
    std::string StringParam0;
    std::string StringParam1;
    Config::ConfigValue ConfigParamValueType = Config::ConfigValue::Bool;
    bool ConfigParamBool = false;
    float ConfigParamFloat = 0.0f;
    engine::Vector2 ConfigParamVector2;
    engine::Vector3 ConfigParamVector3;
    CameraEffects::Type CameraEffect = CameraEffects::Type::Explosion;
    engine::Ref<engine::GameObject> CustomObject;
    bool RestoreOnExit = false;
    bool SmoothFloatParams = false;
    float SmoothTimeout = 0.0f;
    bool LookAtFrom = false;
    bool LookAtTo = false;
    engine::Ref<engine::Transform> LookAtFromObject;
    engine::Ref<engine::Transform> LookAtToObject;
    bool RestoreOnTimeout = false;
    float RestoreTimeout = 0.0f;
    bool RestoreConfiguration = false;
    std::string RestoreConfigurationName;

private:
    void Enter();
    void EnterConfigParam();
    void RestoreConfigParam();
    // A number or vector kept in oldParam1 and changed, smoothly when asked.
    template <class T>
    void EnterNumber(Config& config, bool present, T value);
    template <class T>
    void ChangeNumber(Config& config, const std::string& mode, const std::string& key, T from, T to);
    bool Smoothed() const;
    bool LookAtComplete() const;

    std::vector<std::unique_ptr<ITween>> tweens;
    engine::Ref<engine::Collider> cameraTrigger;
    // The key or the old mode name; the old value; the configuration mode of the change.
    std::string oldParam0;
    OldValue oldParam1;
    std::string oldParam2;
    // The camera mode kind kept by a look-at.
    bool oldModeKept = false;
    ::Type oldModeType = ::Type::None;
    // The configuration the entry changed, which the restoration writes into.
    engine::Ref<Config> enteredConfig;
    float restorationTimeout = 0.0f;
    bool paramChanged = false;
};

}  // namespace Game::Character::Events
