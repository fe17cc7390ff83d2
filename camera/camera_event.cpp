/*
 * Applies a camera change when a marked collider enters and undoes it on leaving or time-out.
 * Enter dispatches on Type and saves what it replaces; Exit reads the same saved fields, whether
 * the physics callback or the countdown in Update calls it. oldParam0 holds a parameter key for
 * ConfigParam but the previous mode name for ConfigMode, so Type has to stay the same between
 * entry and exit. Numeric changes can pass through the tween list, which Update advances and which
 * writes straight into the configuration.
 */
#include "camera/camera_event.h"

#include "camera/camera_manager.h"
#include "camera/camera_trigger.h"
#include "camera/interpolation.h"

#include <algorithm>
#include <type_traits>

using namespace engine;

namespace Game::Character::Events {

namespace {

void Write(Config& config, const std::string& mode, const std::string& key, float value) { config.SetFloat(mode, key, value); }
void Write(Config& config, const std::string& mode, const std::string& key, Vector2 value) { config.SetVector2(mode, key, value); }
void Write(Config& config, const std::string& mode, const std::string& key, Vector3 value) { config.SetVector3(mode, key, value); }

// Declared without a body, so a value type that has no specialisation below fails to build.
template <class T>
T Read(const Config& config, const std::string& mode, const std::string& key);
template <>
float Read<float>(const Config& config, const std::string& mode, const std::string& key) { return config.GetFloat(mode, key); }
template <>
Vector2 Read<Vector2>(const Config& config, const std::string& mode, const std::string& key) { return config.GetVector2(mode, key); }
template <>
Vector3 Read<Vector3>(const Config& config, const std::string& mode, const std::string& key) { return config.GetVector3(mode, key); }

// Null when there is no manager, no current mode or no configuration; both entry paths test for
// it.
Config* CurrentConfiguration() {
    CameraManager* manager = CameraManager::Instance();
    CameraMode* mode = manager ? manager->GetCurrentCameraMode() : nullptr;
    return mode ? mode->Configuration() : nullptr;
}

}  // namespace

template <class T>
void CameraEvent::Tween<T>::Interpolate(float t) {
    // The type of the interpolated value picks the Write overload. mode and key are the tween's
    // own copies, so a later entry that overwrites oldParam0 and oldParam2 cannot redirect a
    // running tween.
    if (Config* c = config.Get()) Write(*c, mode, key, Interpolation::LerpS(t0, t1, t));
}

template <class T>
void CameraEvent::SmoothParam(Config* config, const std::string& mode, const std::string& key, T from, T to, float time) {
    auto tween = std::make_unique<Tween<T>>();
    tween->config = config;
    tween->mode = mode;
    tween->key = key;
    tween->time = time;
    // The countdown starts full, which makes the first position 0. With time 2, half a second
    // later timeout is 1.5 and Update passes 1 - 1.5 / 2 = 0.25.
    tween->timeout = time;
    tween->t0 = from;
    tween->t1 = to;
    tweens.push_back(std::move(tween));
}

// SmoothParam is public but its body is only in this source file, so callers elsewhere can link to
// these three value types and no others.
template void CameraEvent::SmoothParam<float>(Config*, const std::string&, const std::string&, float, float, float);
template void CameraEvent::SmoothParam<Vector2>(Config*, const std::string&, const std::string&, Vector2, Vector2, float);
template void CameraEvent::SmoothParam<Vector3>(Config*, const std::string&, const std::string&, Vector3, Vector3, float);

// Entry and restoration both come through here, so a smoothed change is also put back smoothly.
// With a SmoothTimeout of 0 the tween still waits for Update, which then writes the end value at
// once.
template <class T>
void CameraEvent::ChangeNumber(Config& config, const std::string& mode, const std::string& key, T from, T to) {
    if (Smoothed()) SmoothParam(&config, mode, key, from, to, SmoothTimeout);
    else Write(config, mode, key, to);
}

template <class T>
void CameraEvent::EnterNumber(Config& config, bool present, T value) {
    // Nothing to blend from, nor to put back, for a name the mode lacks.
    if (!present) return;
    // The old value has to be read before the change below overwrites it. When the name is
    // missing, oldParam1 stays empty and RestoreConfigParam later does nothing.
    const T old = Read<T>(config, oldParam2, oldParam0);
    oldParam1 = old;
    ChangeNumber(config, oldParam2, oldParam0, old, value);
}

void CameraEvent::Awake() {
    tweens.clear();
}

void CameraEvent::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()) return;
    // Enter runs only while no collider is tracked; the tracked one coming in again merely re-arms
    // the time-out. The assignment comes before the test below, so a first entry starts the
    // countdown too.
    if (!cameraTrigger && other->gameObject()->GetComponent<CameraTrigger>()) {
        cameraTrigger = other;
        Enter();
    }
    // Only the tracked collider re-arms the time-out: a passer-by must not keep the change on.
    if (RestoreOnTimeout && other == cameraTrigger.Get()) restorationTimeout = RestoreTimeout;
}

void CameraEvent::OnTriggerExit(Collider* other) {
    // Every leaving collider is passed on; Exit does the filtering.
    Exit(false, other);
}

void CameraEvent::Enter() {
    switch (Type) {
        case EventType::Effect:
            if (auto* effects = CameraEffects::EffectManager::Instance()) {
                if (CameraEffects::CameraEffect* effect = effects->Create(CameraEffect)) effect->Play();
            }
            break;
        case EventType::ConfigParam:
            EnterConfigParam();
            break;
        case EventType::ConfigMode: {
            Config* config = CurrentConfiguration();
            // Both fields are set before the early break, so an entry that changes nothing cannot
            // leave an earlier entry's state for Exit to restore.
            enteredConfig = config;
            paramChanged = false;
            if (!config || StringParam0.empty()) break;
            oldParam0 = config->GetCurrentMode();
            // paramChanged stays false when the mode was already the wanted one. Going from "A" to
            // "B" keeps "A" in oldParam0, and Exit returns to it only if SetCameraMode reported
            // success.
            if (oldParam0 != StringParam0) paramChanged = config->SetCameraMode(StringParam0);
            break;
        }
        case EventType::LookAt:
            // Cleared first, so an incomplete look-at or an absent camera mode leaves nothing for
            // Exit to act on. The entry itself only records the mode's kind.
            oldModeKept = false;
            if (LookAtComplete()) {
                if (CameraMode* mode = CameraManager::Instance() ? CameraManager::Instance()->GetCurrentCameraMode() : nullptr) {
                    oldModeType = mode->Type();
                    oldModeKept = true;
                }
            }
            break;
        case EventType::CustomMessage:
            if (CustomObject && !StringParam0.empty()) CustomObject->SendMessage(StringParam0);
            break;
    }
}

void CameraEvent::EnterConfigParam() {
    Config* config = CurrentConfiguration();
    enteredConfig = config;
    // Emptied before any return, because an empty old value is what tells RestoreConfigParam that
    // there is nothing to put back.
    oldParam1 = std::monostate{};
    if (!config) return;
    // The mode name is kept with the key: the restoration writes to this mode even if another one
    // is current by then.
    oldParam2 = config->GetCurrentMode();
    if (StringParam0.empty()) return;
    oldParam0 = StringParam0;
    const Config::ParamMap* params = config->Params.Find(oldParam2);
    // The bool, number and vector getters return plain values that cannot signal a missing name,
    // so the parameter map is asked. The string and selection getters return a pointer, and null
    // serves the same purpose.
    const bool present = params && params->Contains(oldParam0);
    const std::string& mode = oldParam2;
    const std::string& key = oldParam0;
    switch (ConfigParamValueType) {
        case Config::ConfigValue::Bool:
            // Only the saving depends on the name being present; the bool is written either way,
            // unlike numbers and vectors.
            if (present) oldParam1 = config->GetBool(mode, key);
            config->SetBool(mode, key, ConfigParamBool);
            break;
        case Config::ConfigValue::Range:
            EnterNumber(*config, present, ConfigParamFloat);
            break;
        case Config::ConfigValue::Vector3:
            EnterNumber(*config, present, ConfigParamVector3);
            break;
        case Config::ConfigValue::Vector2:
            EnterNumber(*config, present, ConfigParamVector2);
            break;
        case Config::ConfigValue::String:
            // The text is copied out before the write, which may replace what the pointer refers
            // to.
            if (const std::string* old = config->GetString(mode, key)) oldParam1 = *old;
            config->SetString(mode, key, StringParam1);
            break;
        case Config::ConfigValue::Selection:
            if (const std::string* old = config->GetSelection(mode, key)) oldParam1 = *old;
            config->SetSelection(mode, key, std::string_view(StringParam1));
            break;
    }
}

void CameraEvent::Exit(bool onTimeout, Collider* other) {
    // The whole && chain belongs to the second branch: a time-out needs only RestoreOnTimeout,
    // while a leaving collider needs RestoreOnExit and must be the tracked one.
    const bool restore = onTimeout ? RestoreOnTimeout : RestoreOnExit && other && other == cameraTrigger.Get();
    // With neither option set the change is permanent, and leaving only frees the volume.
    if (!RestoreOnExit && !RestoreOnTimeout) {
        // Only the tracked collider's leaving frees the volume for the next one.
        if (other && other == cameraTrigger.Get()) cameraTrigger = nullptr;
        return;
    }
    // With only RestoreOnTimeout set, leaving ends here and the collider stays tracked. If
    // RestoreTimeout is 5 and it leaves after 2 seconds, the change lasts the other 3.
    if (!restore) return;
    // Releasing the collider also stops the countdown in Update, so one entry is not restored
    // twice.
    cameraTrigger = nullptr;
    switch (Type) {
        case EventType::ConfigParam:
            RestoreConfigParam();
            break;
        case EventType::ConfigMode:
            if (Config* config = enteredConfig.Get()) {
                // Skipped when the configuration is already back in the old mode, whoever switched
                // it.
                if (paramChanged && !oldParam0.empty() && oldParam0 != config->GetCurrentMode()) config->SetCameraMode(oldParam0);
            }
            paramChanged = false;
            break;
        case EventType::LookAt:
            // This sets the default configuration name for the remembered kind of mode; it does
            // not switch the current mode.
            if (oldModeKept && RestoreConfiguration && !RestoreConfigurationName.empty()) {
                if (CameraManager* manager = CameraManager::Instance()) manager->SetDefaultConfiguration(oldModeType, RestoreConfigurationName);
            }
            break;
        case EventType::CustomMessage:
            if (CustomObject && !StringParam1.empty()) CustomObject->SendMessage(StringParam1);
            break;
        // Entry saved nothing for an effect, and one that is still playing is left to run on.
        case EventType::Effect:
            break;
    }
}

void CameraEvent::RestoreConfigParam() {
    Config* config = enteredConfig.Get();
    if (!config || oldParam0.empty() || oldParam2.empty() || std::holds_alternative<std::monostate>(oldParam1)) return;
    const std::string& mode = oldParam2;
    const std::string& key = oldParam0;
    // The type held in the variant chooses the setter. The empty alternative needs its own
    // exclusion because the lambda is compiled for each alternative and Read has no version for
    // it.
    std::visit(
        [&](const auto& old) {
            using T = std::decay_t<decltype(old)>;
            if constexpr (std::is_same_v<T, bool>) {
                config->SetBool(mode, key, old);
            } else if constexpr (std::is_same_v<T, std::string>) {
                // Strings and selections are both kept as text, so the configured value type has
                // to tell them apart.
                if (ConfigParamValueType == Config::ConfigValue::Selection) {
                    config->SetSelection(mode, key, std::string_view(old));
                } else {
                    config->SetString(mode, key, old);
                }
            } else if constexpr (!std::is_same_v<T, std::monostate>) {
                // The blend starts from the value held now, not from the entry's target: if a
                // change from 60 to 40 has reached 50, the way back runs from 50 to 60.
                ChangeNumber(*config, mode, key, Read<T>(*config, mode, key), old);
            }
        },
        oldParam1);
}

void CameraEvent::Update() {
    const float dt = Time::deltaTime();
    for (auto it = tweens.begin(); it != tweens.end(); ++it) {
        ITween& tween = **it;
        tween.timeout -= dt;
        // The clamp makes the last step land exactly on the target: a timeout of -0.1 gives 1, not
        // a value beyond it. A time of zero also gives 1 and avoids the division.
        tween.Interpolate(1.0f - std::clamp(tween.time > 0.0f ? tween.timeout / tween.time : 0.0f, 0.0f, 1.0f));
        if (tween.timeout < 0.0f) {
            // The tweens after a finished one wait for the next frame.
            tweens.erase(it);
            // Erasing invalidates the iterator, so the loop cannot continue with it.
            break;
        }
    }
    // Checked after the tweens, so a blend started by this Exit takes its first step in the next
    // frame.
    if (cameraTrigger && RestoreOnTimeout) {
        restorationTimeout -= dt;
        if (restorationTimeout < 0.0f) Exit(true, cameraTrigger.Get());
    }
}

bool CameraEvent::Smoothed() const {
    // Despite the option's name, vectors are smoothed as well as floats; kinds with no values in
    // between are written at once.
    return SmoothFloatParams && ConfigParamValueType != Config::ConfigValue::Bool &&
           ConfigParamValueType != Config::ConfigValue::String && ConfigParamValueType != Config::ConfigValue::Selection;
}

bool CameraEvent::LookAtComplete() const {
    // At least one end must be asked for, and each end asked for must have its object. With both
    // flags on and only LookAtFromObject set, the result is false.
    return (LookAtFrom || LookAtTo) && (!LookAtFrom || LookAtFromObject) && (!LookAtTo || LookAtToObject);
}

// Registers the settings by name; the tweens, the tracked collider and the saved values are
// run-time state and stay out.
void CameraEvent::Describe(TypeBuilder<CameraEvent>& t) {
    t.Field("Type", &CameraEvent::Type);
    t.Field("StringParam0", &CameraEvent::StringParam0);
    t.Field("StringParam1", &CameraEvent::StringParam1);
    t.Field("ConfigParamValueType", &CameraEvent::ConfigParamValueType);
    t.Field("ConfigParamBool", &CameraEvent::ConfigParamBool);
    t.Field("ConfigParamFloat", &CameraEvent::ConfigParamFloat);
    t.Field("ConfigParamVector2", &CameraEvent::ConfigParamVector2);
    t.Field("ConfigParamVector3", &CameraEvent::ConfigParamVector3);
    t.Field("CameraEffect", &CameraEvent::CameraEffect);
    t.Field("CustomObject", &CameraEvent::CustomObject);
    t.Field("RestoreOnExit", &CameraEvent::RestoreOnExit);
    t.Field("SmoothFloatParams", &CameraEvent::SmoothFloatParams);
    t.Field("SmoothTimeout", &CameraEvent::SmoothTimeout);
    t.Field("LookAtFrom", &CameraEvent::LookAtFrom);
    t.Field("LookAtTo", &CameraEvent::LookAtTo);
    t.Field("LookAtFromObject", &CameraEvent::LookAtFromObject);
    t.Field("LookAtToObject", &CameraEvent::LookAtToObject);
    t.Field("RestoreOnTimeout", &CameraEvent::RestoreOnTimeout);
    t.Field("RestoreTimeout", &CameraEvent::RestoreTimeout);
    t.Field("RestoreConfiguration", &CameraEvent::RestoreConfiguration);
    t.Field("RestoreConfigurationName", &CameraEvent::RestoreConfigurationName);
}

}  // namespace Game::Character::Events

ENGINE_TYPE(Game::Character::Events::CameraEvent, engine::Behaviour)
