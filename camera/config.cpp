/*
 * Keeps a full parameter set per mode in Params and a blended set in currParams. SetCameraMode
 * snapshots the blend into oldParams and restarts the clock; Transit then moves the blend from
 * that snapshot toward the current mode's set. Without a mode name, GetFloat, GetVector2 and
 * GetVector3 read the blend, while bools, strings, selections and limits come from the current
 * mode's stored set. Load has to fill the modes before any of this works.
 */
#include "camera/config.h"


using namespace engine;

ENGINE_TYPE(Config, Behaviour)

namespace {


// The static_cast checks nothing by itself, so the kind is compared first: asking for a float
// under a Bool key throws instead of reading the wrong class.
template <class P>
P& Typed(Config::Param& p, Config::ConfigValue kind, std::string_view key) {
    if (p.Type() != kind) {
        throw ConfigError("camera parameter '" + std::string(key) + "' is a " + ToString(p.Type()) + ", not a " +
                          ToString(kind));
    }
    return static_cast<P&>(p);
}

}  // namespace

// ---- Modes and blending ----

bool Config::SetCameraMode(const std::string& mode) {
    // Asking again for the current mode must not restart its transition, so it returns false just
    // as an unknown mode does.
    if (!Params.Contains(mode) || mode == currentMode) return false;
    // Runs before currentMode changes, so the callback gets both the old and the new name.
    if (TransitionStartCallback) Contain(this, [&] { TransitionStartCallback(currentMode, mode); });
    currentMode = mode;
    transitionTime = 0.0f;
    // A switch in mid-transition goes on from the values in use: if "FOV" has reached 50 on its
    // way to 40, the next blend starts at 50.
    CopyParams(currParams, oldParams);
    return true;
}

// Returns progress from 0 to 1, not a time: 0.25 seconds into a transition of 0.5 gives 0.5.
float Config::GetTransitionTime(std::string_view mode) const {
    const float* time = Transitions.Find(mode);
    if (!time) throw ConfigError("camera configuration mode '" + std::string(mode) + "' has no transition time");
    // A zero or negative time means an immediate switch, and leaving here keeps it out of the
    // division.
    if (*time <= 0.0f) return 1.0f;
    return Mathf::Min(transitionTime / *time, 1.0f);
}

void Config::Transit() {
    transitionTime += Time::deltaTime();
    const ParamMap* target = Params.Find(currentMode);
    // DeleteMode erases a mode's time along with its parameters, so for a deleted current mode
    // this throws before target is dereferenced.
    const float t = GetTransitionTime(currentMode);
    if (t > 0.0f && t < 1.0f && TransitCallback) Contain(this, [&] { TransitCallback(currentMode, t); });
    // The first mode's names decide what is blended, so every mode must have them all. The loop
    // also runs after t has reached 1, so a later Set call on the current mode still reaches the
    // blend.
    for (const auto& [name, first] : Params.front().second) {
        const auto* start = oldParams.Find(name);
        const auto* goal = target->Find(name);
        auto* blended = currParams.Find(name);
        if (!start || !goal || !blended) throw ConfigError("camera parameter '" + name + "' missing in a mode");
        (*blended)->Interpolate(**start, **goal, t);
    }
}

// Puts the same default values into the blend and its starting point, so nothing moves until a
// mode is chosen.
void Config::LoadDefault() {
    currentMode = DefaultMode;
    transitionTime = 0.0f;
    if (const ParamMap* defaults = Params.Find(DefaultMode)) CopyParams(*defaults, currParams);
    if (const ParamMap* current = Params.Find(currentMode)) CopyParams(*current, oldParams);
}

void Config::Load(std::vector<std::pair<std::string, ParamMap>> modes) {
    Params.Clear();
    Transitions.Clear();
    for (auto& [name, params] : modes) {
        // Stored before the parameters because the next line moves name away.
        Transitions.Put(name, DefaultTransitionTime);
        Params.Put(std::move(name), std::move(params));
    }
    std::string file;
    try {
        file = DefaultConfigPath();
    } catch (const std::exception& error) {
        // No data folder: the resource and the built-in values still apply.
        engine::Debug::LogWarning(std::string("Camera configuration file unavailable: ") + error.what(), this);
    }
    // Comes before the blend is filled below, so that whatever it changes in the default mode is
    // copied too.
    Deserialize(file);
    // Qualified to run the base version: CarConfig and CollisionConfig override LoadDefault and
    // call Load from it, so a virtual call would recurse without end.
    Config::LoadDefault();
}

// ---- Reads ----

Config::Param* Config::FindStored(std::string_view mode, std::string_view key) const {
    // An unknown mode and an unknown key both give null; the callers choose between a fallback
    // value, doing nothing and throwing.
    const ParamMap* params = Params.Find(mode);
    if (!params) return nullptr;
    const auto* param = params->Find(key);
    return param ? param->get() : nullptr;
}

Config::Param& Config::Blended(std::string_view key) const {
    const auto* param = currParams.Find(key);
    // Unlike the reads that name a mode, a blended read has no fallback value, so a misspelt key
    // shows up at once.
    if (!param) throw ConfigError("no camera parameter '" + std::string(key) + "' in " + className());
    return **param;
}

float Config::GetFloat(std::string_view key) const {
    return Typed<RangeParam>(Blended(key), ConfigValue::Range, key).value;
}

Vector3 Config::GetVector3(std::string_view key) const {
    return Typed<Vector3Param>(Blended(key), ConfigValue::Vector3, key).value;
}

Vector2 Config::GetVector2(std::string_view key) const {
    return Typed<Vector2Param>(Blended(key), ConfigValue::Vector2, key).value;
}

float Config::GetFloat(std::string_view mode, std::string_view key) const {
    // The fallback of -1 can also be a real value, for example in "DefaultYRotation" with its
    // range of -80 to 80.
    Param* p = FindStored(mode, key);
    return p ? Typed<RangeParam>(*p, ConfigValue::Range, key).value : -1.0f;
}

float Config::GetFloatMin(std::string_view mode, std::string_view key) const {
    Param* p = FindStored(mode, key);
    return p ? Typed<RangeParam>(*p, ConfigValue::Range, key).min : -1.0f;
}

float Config::GetFloatMin(std::string_view key) const { return GetFloatMin(currentMode, key); }

float Config::GetFloatMax(std::string_view mode, std::string_view key) const {
    Param* p = FindStored(mode, key);
    return p ? Typed<RangeParam>(*p, ConfigValue::Range, key).max : -1.0f;
}

float Config::GetFloatMax(std::string_view key) const { return GetFloatMax(currentMode, key); }

Vector3 Config::GetVector3(std::string_view mode, std::string_view key) const {
    Param* p = FindStored(mode, key);
    return p ? Typed<Vector3Param>(*p, ConfigValue::Vector3, key).value : Vector3::zero;
}

Vector3 Config::GetVector3Direct(std::string_view key) const {
    // Skips the blend: during a transition this is already the value the mode is heading for.
    Param* p = FindStored(currentMode, key);
    if (!p) throw ConfigError("no camera parameter '" + std::string(key) + "' in mode " + currentMode);
    return Typed<Vector3Param>(*p, ConfigValue::Vector3, key).value;
}

Vector2 Config::GetVector2(std::string_view mode, std::string_view key) const {
    Param* p = FindStored(mode, key);
    return p ? Typed<Vector2Param>(*p, ConfigValue::Vector2, key).value : Vector2::zero;
}

bool Config::GetBool(std::string_view mode, std::string_view key) const {
    Param* p = FindStored(mode, key);
    return p && Typed<BoolParam>(*p, ConfigValue::Bool, key).value;
}

// Taken from the stored mode, so a flag flips as soon as the mode changes, while the floats are
// still easing.
bool Config::GetBool(std::string_view key) const { return GetBool(currentMode, key); }

const std::string* Config::GetString(std::string_view mode, std::string_view key) const {
    Param* p = FindStored(mode, key);
    // Points into the stored parameter, so a later SetString shows through it, and Load or
    // deleting the mode leaves it dangling.
    return p ? &Typed<StringParam>(*p, ConfigValue::String, key).value : nullptr;
}

const std::string* Config::GetString(std::string_view key) const { return GetString(currentMode, key); }

const std::string* Config::GetSelection(std::string_view mode, std::string_view key) const {
    Param* p = FindStored(mode, key);
    return p ? Typed<SelectionParam>(*p, ConfigValue::Selection, key).Selected() : nullptr;
}

const std::string* Config::GetSelection(std::string_view key) const { return GetSelection(currentMode, key); }

// True when the current mode stores the key, whatever the parameter's kind.
bool Config::IsBool(std::string_view key) const { return FindStored(currentMode, key) != nullptr; }

// ---- Writes ----

void Config::SetFloat(std::string_view mode, std::string_view key, float value) {
    // Changes the stored value; the blend follows at the next Transit if the mode is current. The
    // range's limits are not applied here.
    if (Param* p = FindStored(mode, key)) Typed<RangeParam>(*p, ConfigValue::Range, key).value = value;
}

void Config::SetBool(std::string_view mode, std::string_view key, bool value) {
    if (Param* p = FindStored(mode, key)) Typed<BoolParam>(*p, ConfigValue::Bool, key).value = value;
}

void Config::SetString(std::string_view mode, std::string_view key, const std::string& value) {
    if (Param* p = FindStored(mode, key)) Typed<StringParam>(*p, ConfigValue::String, key).value = value;
}

void Config::SetVector3(std::string_view mode, std::string_view key, Vector3 value) {
    if (Param* p = FindStored(mode, key)) Typed<Vector3Param>(*p, ConfigValue::Vector3, key).value = value;
}

void Config::SetVector2(std::string_view mode, std::string_view key, Vector2 value) {
    if (Param* p = FindStored(mode, key)) Typed<Vector2Param>(*p, ConfigValue::Vector2, key).value = value;
}

void Config::SetSelection(std::string_view mode, std::string_view key, int index) {
    Param* p = FindStored(mode, key);
    if (!p) return;
    auto& selection = Typed<SelectionParam>(*p, ConfigValue::Selection, key);
    // With three options 0 to 2 are accepted; anything else is logged and the earlier choice
    // stays.
    if (index < 0 || index >= static_cast<int>(selection.value.size())) {
        engine::Debug::LogError("Camera parameter '" + std::string(key) + "': option index " + std::to_string(index) +
                                " outside the " + std::to_string(selection.value.size()) + " options", this);
        return;
    }
    selection.index = index;
}

void Config::SetSelection(std::string_view mode, std::string_view key, std::string_view text) {
    Param* p = FindStored(mode, key);
    if (!p) return;
    auto& selection = Typed<SelectionParam>(*p, ConfigValue::Selection, key);
    const int found = selection.Find(text);
    // A text that is not among the options leaves the choice as it was.
    if (found >= 0) selection.index = found;
}

// ---- Modes and copies ----

void Config::AddMode(const std::string& name) {
    if (Params.Contains(name)) throw ConfigError("camera configuration mode '" + name + "' exists already");
    ParamMap params;
    // Cloned from the default mode so that the new one has the names Transit looks up.
    if (const ParamMap* defaults = Params.Find(DefaultMode)) CopyParams(*defaults, params);
    Params.Put(name, std::move(params));
    Transitions.Put(name, DefaultTransitionTime);
}

void Config::DeleteMode(std::string_view name) {
    Params.Erase(name);
    Transitions.Erase(name);
    ModeIndex = 0;
}

void Config::CopyParams(const ParamMap& src, ParamMap& dst) {
    // Merges rather than replaces: a name already in dst takes the new value in place, a missing
    // one gets its own clone, and names found only in dst stay.
    for (const auto& [name, param] : src) {
        if (auto* existing = dst.Find(name)) {
            (*existing)->Set(*param);
        } else {
            dst.Put(name, param->Clone());
        }
    }
}

// ---- Files and resources ----

std::string Config::className() const {
    const std::string& full = type().name();
    const std::size_t colons = full.rfind("::");
    // Drops the namespaces: "Game::CarConfig" becomes "CarConfig", the 2 skipping both colons.
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

std::string Config::ResourceDir() const {
    return Application::dataPath() + "/Prefabs/Managers/GameCamera/Resources/Config/";
}

// The class name keys this file and the resource asset alike, so renaming a configuration class
// means renaming both.
std::string Config::DefaultConfigPath() const { return ResourceDir() + className() + ".json"; }

void Config::RefreshResourceAsset() {
    ResourceAsset = Resources::Load<TextAsset>(ResourceDirRel + className());
}
