// Camera tuning read by parameter name from named configuration modes ("Default" first).
//
// Exactly one mode is current. `SetCameraMode` starts a timed blend, and the blended values
// (`GetFloat(key)`, `GetVector3(key)`, `GetVector2(key)`) ease from the values of the moment of
// the switch into the new mode's stored ones. Each configuration class builds its built-in modes
// when it wakes; a file in the data folder, or else the text resource "Config/" + class name,
// overrides them. A file that is wrong anywhere is refused whole with an error naming it and the
// place: the resource, or else the built-in values, then apply as if it were not there.
#pragma once

#include "camera/ordered_map.h"
#include "core/sorvale_value.h"
#include "platform/engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A read of a missing name or of another kind, or a configuration text that cannot be used.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Config : public engine::Behaviour {
public:
    enum class ConfigValue : std::int32_t { Bool = 0, Range = 1, Vector3 = 2, Vector2 = 3, String = 4, Selection = 5 };

    // One parameter in a file: an array of untyped values headed by the kind name.
    using FileForm = Game::GlobalComponent::SorvaleValue::Array;

    class Param {
    public:
        virtual ~Param() = default;
        virtual ConfigValue Type() const = 0;
        // The file form: the kind name, then the stored fields.
        virtual FileForm Serialize() const = 0;
        // Reads the file form back (element 0, the kind name, is skipped); throws ConfigError.
        virtual void Deserialize(const FileForm& data) = 0;
        // This parameter from the start value p0 toward the target p1 at blend factor t.
        virtual void Interpolate(const Param& p0, const Param& p1, float t) = 0;
        virtual void Set(const Param& p) = 0;
        virtual std::unique_ptr<Param> Clone() const = 0;
    };

    class BoolParam;
    class RangeParam;
    class Vector3Param;
    class Vector2Param;
    class StringParam;
    class SelectionParam;

    using ParamMap = OrderedMap<std::unique_ptr<Param>>;
    using OnTransitMode = std::function<void(const std::string& newMode, float t)>;
    using OnTransitionStart = std::function<void(const std::string& oldMode, const std::string& newMode)>;

    static constexpr float DefaultTransitionTime = 0.25f;
    // The first mode of every configuration; the others hold its parameter names and kinds.
    static constexpr const char* DefaultMode = "Default";
    static constexpr const char* ResourceDirRel = "Config/";

    // ---- Modes and blending ----
    bool SetCameraMode(const std::string& mode);
    const std::string& GetCurrentMode() const { return currentMode; }
    // min(time since the switch / the mode's transition time, 1); 1 for a time of 0.
    float GetTransitionTime(std::string_view mode) const;
    // Once per frame, by the owning camera mode.
    void Transit();
    // Builds the class's built-in modes and applies the file; the base form ends every load.
    virtual void LoadDefault();

    // ---- Blended reads of the current mode ----
    float GetFloat(std::string_view key) const;
    engine::Vector3 GetVector3(std::string_view key) const;
    engine::Vector2 GetVector2(std::string_view key) const;

    // ---- Stored reads; a missing mode or name gives the fallback shown ----
    float GetFloat(std::string_view mode, std::string_view key) const;     // -1
    float GetFloatMin(std::string_view mode, std::string_view key) const;  // -1
    float GetFloatMin(std::string_view key) const;
    float GetFloatMax(std::string_view mode, std::string_view key) const;  // -1
    float GetFloatMax(std::string_view key) const;
    engine::Vector3 GetVector3(std::string_view mode, std::string_view key) const;  // zero
    // The current mode's stored value; missing is an error.
    engine::Vector3 GetVector3Direct(std::string_view key) const;
    engine::Vector2 GetVector2(std::string_view mode, std::string_view key) const;  // zero
    bool GetBool(std::string_view mode, std::string_view key) const;                // false
    bool GetBool(std::string_view key) const;
    const std::string* GetString(std::string_view mode, std::string_view key) const;  // none
    const std::string* GetString(std::string_view key) const;
    const std::string* GetSelection(std::string_view mode, std::string_view key) const;  // none
    const std::string* GetSelection(std::string_view key) const;
    bool IsFloat(std::string_view key) const { return currParams.Contains(key); }
    bool IsVector3(std::string_view key) const { return currParams.Contains(key); }
    bool IsBool(std::string_view key) const;

    // ---- Stored writes; a missing mode or name is ignored, another kind is an error ----
    void SetFloat(std::string_view mode, std::string_view key, float value);
    void SetBool(std::string_view mode, std::string_view key, bool value);
    void SetString(std::string_view mode, std::string_view key, const std::string& value);
    void SetVector3(std::string_view mode, std::string_view key, engine::Vector3 value);
    void SetVector2(std::string_view mode, std::string_view key, engine::Vector2 value);
    // An index outside the options is refused with an error.
    void SetSelection(std::string_view mode, std::string_view key, int index);
    // Nothing happens when no option matches.
    void SetSelection(std::string_view mode, std::string_view key, std::string_view text);

    // ---- Modes and copies ----
    // A copy of "Default" with a 0.25 s transition; an existing name is an error.
    void AddMode(const std::string& name);
    void DeleteMode(std::string_view name);
    static void CopyParams(const ParamMap& src, ParamMap& dst);

    // ---- Files and resources ----
    // The data folder + "/Prefabs/Managers/GameCamera/Resources/Config/" + class name + ".json".
    std::string DefaultConfigPath() const;
    std::string ResourceDir() const;
    void RefreshResourceAsset();
    // The file, or when it is missing, empty or refused, the resource.
    void Deserialize(const std::string& file);
    void Serialize(const std::string& file) const;

    // ---- Live window ("Live GUI") ----
    // Passed each frame by the owning camera mode.
    void EnableLiveGUI(bool on) { enableLiveGUI = on; }
    // Draws the window while it is enabled.
    void OnGUI() override;
    // The window's contents: the stored values of every mode, or of the one "Show modes" picks,
    // and the transition times; an edit is stored at once in its mode.
    void GUIWindow(int windowId);

    OrderedMap<ParamMap> Params;
    OrderedMap<float> Transitions;
    engine::Ref<engine::TextAsset> ResourceAsset;
    OnTransitMode TransitCallback;
    OnTransitionStart TransitionStartCallback;
    int ModeIndex = 0;
    // The live window: x from the right screen edge, y from the top.
    engine::Vector2 WindowPos{10, 10};
    engine::Vector2 WindowSize{400, 800};

protected:
    // The load of a configuration class: its built-in modes in order with 0.25 s transitions,
    // then the file or resource over them, then the base LoadDefault.
    void Load(std::vector<std::pair<std::string, ParamMap>> modes);
    // The class name, without namespaces, that the file and resource are found by.
    std::string className() const;

private:
    Param* FindStored(std::string_view mode, std::string_view key) const;
    Param& Blended(std::string_view key) const;
    // Reads a whole configuration text and applies it; false, with the error logged and
    // nothing changed, when any part of it is wrong.
    bool Apply(std::string_view text, const std::string& source);
    void CompleteModes();

    engine::Rect LiveWindowRect() const;
    // One editor row; true when it changed the value.
    static bool EditParam(const std::string& name, Param& param);

    std::string currentMode;
    float transitionTime = 0.0f;
    ParamMap currParams;
    ParamMap oldParams;
    bool enableLiveGUI = false;
    engine::Vector2 scrolling;
    int modeIndex = 0;
    bool showTransitions = false;
};

class Config::BoolParam : public Config::Param {
public:
    explicit BoolParam(bool value = false) : value(value) {}
    ConfigValue Type() const override { return ConfigValue::Bool; }
    FileForm Serialize() const override;
    void Deserialize(const FileForm& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<BoolParam>(*this); }
    bool value;
};

class Config::RangeParam : public Config::Param {
public:
    RangeParam(float value = 0.0f, float min = 0.0f, float max = 0.0f) : value(value), min(min), max(max) {}
    ConfigValue Type() const override { return ConfigValue::Range; }
    FileForm Serialize() const override;
    void Deserialize(const FileForm& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<RangeParam>(*this); }
    float value;
    float min;
    float max;
};

class Config::Vector3Param : public Config::Param {
public:
    explicit Vector3Param(engine::Vector3 value = {}) : value(value) {}
    ConfigValue Type() const override { return ConfigValue::Vector3; }
    FileForm Serialize() const override;
    void Deserialize(const FileForm& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<Vector3Param>(*this); }
    engine::Vector3 value;
};

class Config::Vector2Param : public Config::Param {
public:
    explicit Vector2Param(engine::Vector2 value = {}) : value(value) {}
    ConfigValue Type() const override { return ConfigValue::Vector2; }
    FileForm Serialize() const override;
    void Deserialize(const FileForm& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<Vector2Param>(*this); }
    engine::Vector2 value;
};

class Config::StringParam : public Config::Param {
public:
    explicit StringParam(std::string value = {}) : value(std::move(value)) {}
    ConfigValue Type() const override { return ConfigValue::String; }
    FileForm Serialize() const override;
    void Deserialize(const FileForm& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<StringParam>(*this); }
    std::string value;
};

class Config::SelectionParam : public Config::Param {
public:
    SelectionParam(int index = 0, std::vector<std::string> value = {}) : index(index), value(std::move(value)) {}
    ConfigValue Type() const override { return ConfigValue::Selection; }
    FileForm Serialize() const override;
    // An index outside the options is refused.
    void Deserialize(const FileForm& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    // The index only; the options stay.
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<SelectionParam>(*this); }
    // The first option equal to the text, or -1.
    int Find(std::string_view text) const;
    // The selected option, or none when the index lies outside the options.
    const std::string* Selected() const;
    int index;
    std::vector<std::string> value;
};

// The kind name used in files: "Bool", "Range", "Vector3", "Vector2", "String", "Selection".
const char* ToString(Config::ConfigValue kind);
