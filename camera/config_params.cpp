// The six parameter kinds of a camera configuration and their file forms.
#include "camera/config.h"
#include "camera/interpolation.h"
#include "core/sorvale_serializier.h"

#include <cmath>
#include <string>

using engine::Vector2;
using engine::Vector3;
using Game::GlobalComponent::SorvaleSerializier;
using Game::GlobalComponent::SorvaleValue;
using FileForm = Config::FileForm;

namespace {

using ConfigValue = Config::ConfigValue;

// The kind check is what makes the unchecked static_cast valid. Callers pass their own Type(), so
// setting a Bool from a Range throws "a Range parameter used as a Bool" instead of reading the
// wrong fields.
template <class P>
const P& As(const Config::Param& p, ConfigValue kind) {
    if (p.Type() != kind) {
        throw ConfigError(std::string("a ") + ToString(p.Type()) + " parameter used as a " + ToString(kind));
    }
    return static_cast<const P&>(p);
}

// The size counts the kind name in element 0, so a Range needs 4. Longer arrays pass and their
// extra elements are ignored. It must run before any element is read.
void RequireSize(const FileForm& data, std::size_t size, ConfigValue kind) {
    if (data.size() < size) {
        throw ConfigError(std::string("a ") + ToString(kind) + " entry needs " + std::to_string(size) + " elements");
    }
}

std::string Shown(const SorvaleValue& value) { return SorvaleSerializier::JSONSerialize(value); }

// Finite: a camera fed an infinity or NaN has no place to stand.
float Number(const SorvaleValue& value) {
    const auto number = value.Number();
    // Tested after narrowing, because a number such as 1e39 is finite as a double but infinite as
    // a float.
    if (!number || !std::isfinite(static_cast<float>(*number))) throw ConfigError("expected a finite number, found " + Shown(value));
    return static_cast<float>(*number);
}

// Nothing is converted: a number or a text in place of a flag is an error.
bool Flag(const SorvaleValue& value) {
    const bool* flag = value.As<bool>();
    if (!flag) throw ConfigError("expected true or false, found " + Shown(value));
    return *flag;
}

// The reference points into the given value, so callers copy the text before that value goes away.
const std::string& Text(const SorvaleValue& value, const char* what) {
    const std::string* text = value.As<std::string>();
    if (!text) throw ConfigError(std::string("expected ") + what + ", found " + Shown(value));
    return *text;
}

}  // namespace

// These names are written into files and matched by NewParam, so renaming one makes existing files
// unreadable. The last return covers only a number outside the enumeration.
const char* ToString(Config::ConfigValue kind) {
    switch (kind) {
        case ConfigValue::Bool: return "Bool";
        case ConfigValue::Range: return "Range";
        case ConfigValue::Vector3: return "Vector3";
        case ConfigValue::Vector2: return "Vector2";
        case ConfigValue::String: return "String";
        case ConfigValue::Selection: return "Selection";
    }
    return "?";
}

// ---- Bool ----

FileForm Config::BoolParam::Serialize() const { return {"Bool", value}; }

void Config::BoolParam::Deserialize(const FileForm& data) {
    RequireSize(data, 2, Type());
    value = Flag(data[1]);
}

// A flag has no value in between, so the target applies from the first step: going from false to
// true, it is already true at t = 0.1. The start value is not consulted.
void Config::BoolParam::Interpolate(const Param& p0, const Param& p1, float t) {
    value = As<BoolParam>(p1, Type()).value;
}

void Config::BoolParam::Set(const Param& p) { value = As<BoolParam>(p, Type()).value; }

// ---- Range ----

FileForm Config::RangeParam::Serialize() const { return {"Range", value, min, max}; }

// The fields are assigned one at a time, so a bad maximum throws after value and min have changed.
// Apply reads into a new object that it then drops, so stored parameters never see this.
void Config::RangeParam::Deserialize(const FileForm& data) {
    RequireSize(data, 4, Type());
    value = Number(data[1]);
    min = Number(data[2]);
    max = Number(data[3]);
}

// The limits are blended along with the value, so they move together from one mode's range to the
// other's. Both kinds are checked before anything is written.
void Config::RangeParam::Interpolate(const Param& p0, const Param& p1, float t) {
    const auto& a = As<RangeParam>(p0, Type());
    const auto& b = As<RangeParam>(p1, Type());
    value = Interpolation::LerpS2(a.value, b.value, t);
    min = Interpolation::LerpS2(a.min, b.min, t);
    max = Interpolation::LerpS2(a.max, b.max, t);
}

// Takes the limits too, unlike SelectionParam::Set, which leaves its options alone.
void Config::RangeParam::Set(const Param& p) {
    const auto& source = As<RangeParam>(p, Type());
    value = source.value;
    min = source.min;
    max = source.max;
}

// ---- Vector3 ----

FileForm Config::Vector3Param::Serialize() const { return {"Vector3", value.x, value.y, value.z}; }

void Config::Vector3Param::Deserialize(const FileForm& data) {
    RequireSize(data, 4, Type());
    // All three numbers are read before the assignment, so a bad one leaves the old vector whole.
    value = {Number(data[1]), Number(data[2]), Number(data[3])};
}

void Config::Vector3Param::Interpolate(const Param& p0, const Param& p1, float t) {
    value = Interpolation::LerpS2(As<Vector3Param>(p0, Type()).value, As<Vector3Param>(p1, Type()).value, t);
}

void Config::Vector3Param::Set(const Param& p) { value = As<Vector3Param>(p, Type()).value; }

// ---- Vector2 ----

FileForm Config::Vector2Param::Serialize() const { return {"Vector2", value.x, value.y}; }

void Config::Vector2Param::Deserialize(const FileForm& data) {
    // Three elements: the kind name, x and y.
    RequireSize(data, 3, Type());
    value = {Number(data[1]), Number(data[2])};
}

void Config::Vector2Param::Interpolate(const Param& p0, const Param& p1, float t) {
    value = Interpolation::LerpS2(As<Vector2Param>(p0, Type()).value, As<Vector2Param>(p1, Type()).value, t);
}

void Config::Vector2Param::Set(const Param& p) { value = As<Vector2Param>(p, Type()).value; }

// ---- String ----

FileForm Config::StringParam::Serialize() const { return {"String", value}; }

// An empty text is accepted; only another type of value is refused.
void Config::StringParam::Deserialize(const FileForm& data) {
    RequireSize(data, 2, Type());
    value = Text(data[1], "a text");
}

// Texts switch to the target at once, as flags do.
void Config::StringParam::Interpolate(const Param& p0, const Param& p1, float t) {
    value = As<StringParam>(p1, Type()).value;
}

void Config::StringParam::Set(const Param& p) { value = As<StringParam>(p, Type()).value; }

// ---- Selection ----

FileForm Config::SelectionParam::Serialize() const {
    // The index comes before the options, so the second of two options is written as "Selection",
    // 1, "Near", "Far". Deserialize relies on the options starting at element 2.
    FileForm out{"Selection", index};
    for (const std::string& option : value) out.emplace_back(option);
    return out;
}

void Config::SelectionParam::Deserialize(const FileForm& data) {
    RequireSize(data, 2, Type());
    const auto selected = data[1].Integer();
    if (!selected) throw ConfigError("expected an option index, found " + Shown(data[1]));
    // Gathered locally, so that a refusal leaves both the index and the options as they were.
    std::vector<std::string> options;
    for (std::size_t i = 2; i < data.size(); ++i) options.push_back(Text(data[i], "an option text"));
    // Compared in 64 bits before narrowing to int, so a huge index cannot wrap into the valid
    // range. With two options, index 2 is refused; with none, every index is.
    if (*selected < 0 || *selected >= static_cast<std::int64_t>(options.size())) {
        throw ConfigError("option index " + std::to_string(*selected) + " outside the " +
                          std::to_string(options.size()) + " options");
    }
    index = static_cast<int>(*selected);
    value = std::move(options);
}

// Only the index follows the target, at once and for any t. It is then applied to this object's
// own options, so both sides should hold the same list.
void Config::SelectionParam::Interpolate(const Param& p0, const Param& p1, float t) {
    index = As<SelectionParam>(p1, Type()).index;
}

void Config::SelectionParam::Set(const Param& p) { index = As<SelectionParam>(p, Type()).index; }

// The comparison is exact, including case.
int Config::SelectionParam::Find(std::string_view text) const {
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == text) return static_cast<int>(i);
    }
    return -1;
}

// The constructor and Set store an index unchecked, so the range is tested on each read; a
// default-constructed parameter, with index 0 and no options, gives null. The pointer refers into
// the option list and lasts only until that list changes.
const std::string* Config::SelectionParam::Selected() const {
    if (index < 0 || index >= static_cast<int>(value.size())) return nullptr;
    return &value[static_cast<std::size_t>(index)];
}
