// The configuration file: read whole and checked before any value is applied, written back in
// the stored-text form.
#include "camera/config.h"

#include "camera/io.h"
#include "core/sorvale_serializier.h"
#include "platform/json.h"

#include <cmath>
#include <filesystem>
#include <tuple>

using namespace engine;
using Game::GlobalComponent::SorvaleSerializier;
using Game::GlobalComponent::SorvaleValue;
namespace sorvale = Game::GlobalComponent::sorvale;

namespace {

// Reserved name at the top level of a file: its members are mode names with seconds, not
// parameters, so no mode in a file can bear it.
constexpr const char* kTransitions = "Transitions";
constexpr const char* kTypeMember = "$type";
// The stored-text form names the type of an array of untyped values so.
constexpr const char* kTypedArray = "System.Object[]";

// The names must match what ToString returns, since Serialize writes those and Apply passes them
// here. The object comes back with default fields for Param::Deserialize to fill. An unknown name
// gives null, which Apply turns into a refusal.
std::unique_ptr<Config::Param> NewParam(const std::string& kind) {
    if (kind == "Bool") return std::make_unique<Config::BoolParam>();
    if (kind == "Range") return std::make_unique<Config::RangeParam>();
    if (kind == "Vector3") return std::make_unique<Config::Vector3Param>();
    if (kind == "Vector2") return std::make_unique<Config::Vector2Param>();
    if (kind == "String") return std::make_unique<Config::StringParam>();
    if (kind == "Selection") return std::make_unique<Config::SelectionParam>();
    return nullptr;
}

// A parameter array as written, or its typed form {"$content": [...], "$type": "System.Object[]"}.
const Json& Unwrapped(const Json& entry) {
    // The result refers into the entry, so the parsed root must outlive it. Any shape other than
    // the exact typed form comes back as it is and is left for Apply to judge.
    if (!entry.is_object()) return entry;
    const auto type = entry.find(kTypeMember);
    const auto content = entry.find("$content");
    if (type == entry.end() || content == entry.end() || !content->is_array()) return entry;
    return type->is_string() && type->get_ref<const std::string&>() == kTypedArray ? *content : entry;
}

SorvaleValue Untyped(const Json& json) {
    SorvaleValue value;
    sorvale::Codec<SorvaleValue>::Read(json, value);
    return value;
}

// A map of the text: an object that is not a typed scalar.
bool IsMap(const Json& json) { return json.is_object() && !json.contains("$content"); }

// What a text sets, held until the whole text has been read.
struct Entries {
    // Mode name, parameter name and parameter, in text order. The parameters are owned here until
    // Apply moves them into Params, and simply vanish with this object when the text is refused.
    std::vector<std::tuple<std::string, std::string, std::unique_ptr<Config::Param>>> params;
    std::vector<std::pair<std::string, float>> transitions;
};

}  // namespace

// A missing file reads as empty text, so both go straight to the resource. CompleteModes runs
// whichever source was applied, and also when none was.
void Config::Deserialize(const std::string& file) {
    const std::string text = IO::ReadTextFile(file).value_or(std::string());
    if (text.empty() || !Apply(text, file)) {
        if (!ResourceAsset) RefreshResourceAsset();
        if (ResourceAsset && !ResourceAsset->text().empty()) {
            // The result is not needed: a refused resource leaves Params and Transitions as they
            // stood before the call, and there is no further source to try.
            Apply(ResourceAsset->text(), std::string("resource ") + ResourceDirRel + className());
        }
    }
    CompleteModes();
}

// Works in two phases. The first reads the whole text into local entries and only looks at Params;
// the second stores them. An error in the last parameter of the third mode therefore leaves the
// first two modes unchanged as well. Any new check belongs in the first phase.
bool Config::Apply(std::string_view text, const std::string& source) {
    Entries entries;
    std::string place;
    try {
        const Json root = sorvale::Parse(text);
        if (!IsMap(root)) throw ConfigError("expected an object of configuration modes");
        for (const auto& [modeName, mode] : root.items()) {
            if (modeName == kTypeMember) continue;
            // Set before the checks that can throw, and declared outside the try, so that the
            // handler can name the entry being read.
            place = "\"" + modeName + "\": ";
            if (!IsMap(mode)) throw ConfigError("expected an object of parameters");
            for (const auto& [name, value] : mode.items()) {
                if (name == kTypeMember) continue;
                place = "\"" + modeName + "\" / \"" + name + "\": ";
                if (modeName == kTransitions) {
                    const auto seconds = Untyped(value).Number();
                    if (!seconds || !std::isfinite(*seconds)) throw ConfigError("a transition time must be a number");
                    entries.transitions.emplace_back(name, static_cast<float>(*seconds));
                    continue;
                }
                // Unwrapping first makes both spellings equal: ["Bool", true] and {"$content":
                // ["Bool", true], "$type": "System.Object[]"} give the same array.
                const SorvaleValue read = Untyped(Unwrapped(value));
                const FileForm* data = read.As<FileForm>();
                const std::string* kind = data && !data->empty() ? (*data)[0].As<std::string>() : nullptr;
                if (!kind) throw ConfigError("expected an array headed by a kind name");
                auto param = NewParam(*kind);
                if (!param) throw ConfigError("unknown kind \"" + *kind + "\"");
                param->Deserialize(*data);
                // Every mode keeps the kinds of "Default": a kind change would fail every read of it.
                const Param* known = FindStored(modeName, name);
                // A mode new to Params has nothing stored, so "Default" decides. If "Default"
                // holds a Range under this name, a Bool for it is refused in a new mode too. A
                // name stored in neither place is accepted with the kind it brings.
                if (!known) known = FindStored(DefaultMode, name);
                if (known && known->Type() != param->Type()) {
                    throw ConfigError(std::string("a ") + ToString(param->Type()) + " cannot replace a " + ToString(known->Type()));
                }
                entries.params.emplace_back(modeName, name, std::move(param));
            }
        }
    } catch (const std::exception& error) {
        engine::Debug::LogError("Camera configuration " + source + ": " + place + error.what() + "; the file is refused", this);
        return false;
    }
    // Modes are created on their first parameter, so a mode written as an empty object adds
    // nothing to Params.
    for (auto& [modeName, name, param] : entries.params) {
        ParamMap* params = Params.Find(modeName);
        if (!params) params = &Params.Put(modeName, ParamMap());
        params->Put(name, std::move(param));
    }
    for (const auto& [modeName, seconds] : entries.transitions) Transitions.Put(modeName, seconds);
    return true;
}

// Without a "Default" mode only the transition times are filled in.
void Config::CompleteModes() {
    // A mode a file added may lack parameters or a transition time: "Default" fills them.
    const ParamMap* defaults = Params.Find(DefaultMode);
    for (auto& [name, params] : Params) {
        if (defaults && &params != defaults) {
            for (const auto& [key, param] : *defaults) {
                // A clone, because every mode owns its parameters: a later write to this mode must
                // not reach "Default".
                if (!params.Contains(key)) params.Put(key, param->Clone());
            }
        }
        if (!Transitions.Contains(name)) Transitions.Put(name, DefaultTransitionTime);
    }
}

void Config::Serialize(const std::string& file) const {
    SorvaleValue::Map root;
    for (const auto& [mode, params] : Params) {
        SorvaleValue::Map entries;
        for (const auto& [name, param] : params) entries.emplace_back(name, param->Serialize());
        root.emplace_back(mode, std::move(entries));
    }
    // With one mode there is no other to blend with, so the times are left out. On loading such a
    // file, CompleteModes supplies 0.25 if no time is stored.
    if (Params.size() > 1) {
        SorvaleValue::Map transitions;
        for (const auto& [mode, seconds] : Transitions) transitions.emplace_back(mode, seconds);
        root.emplace_back(kTransitions, std::move(transitions));
    }
    const std::string text = SorvaleSerializier::JSONSerialize(SorvaleValue(std::move(root)));
    // The error_code overload reports a failure without throwing, so the write below is attempted
    // in any case.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    IO::WriteTextFile(file, text);
}
