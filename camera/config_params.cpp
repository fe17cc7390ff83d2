// The six parameter kinds of a camera configuration and their file forms.
#include "camera/config.h"
#include "camera/interpolation.h"

#include <string>

using engine::Json;
using engine::Vector2;
using engine::Vector3;

namespace {

using ConfigValue = Config::ConfigValue;

template <class P>
const P& As(const Config::Param& p, ConfigValue kind) {
    if (p.Type() != kind) {
        throw ConfigError(std::string("a ") + ToString(p.Type()) + " parameter used as a " + ToString(kind));
    }
    return static_cast<const P&>(p);
}

void RequireSize(const Json& data, std::size_t size, ConfigValue kind) {
    if (!data.is_array() || data.size() < size) {
        throw ConfigError(std::string("a ") + ToString(kind) + " entry needs " + std::to_string(size) + " elements");
    }
}

float Number(const Json& value) {
    if (!value.is_number()) throw ConfigError("expected a number, found " + value.dump());
    return value.get<float>();
}

}  // namespace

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

Json Config::BoolParam::Serialize() const { return Json::array({"Bool", value}); }

void Config::BoolParam::Deserialize(const Json& data) {
    RequireSize(data, 2, Type());
    if (!data[1].is_boolean()) throw ConfigError("expected true or false, found " + data[1].dump());
    value = data[1].get<bool>();
}

void Config::BoolParam::Interpolate(const Param& p0, const Param& p1, float t) {
    value = As<BoolParam>(p1, Type()).value;
}

void Config::BoolParam::Set(const Param& p) { value = As<BoolParam>(p, Type()).value; }

// ---- Range ----

Json Config::RangeParam::Serialize() const {
    return Json::array({"Range", static_cast<double>(value), static_cast<double>(min), static_cast<double>(max)});
}

void Config::RangeParam::Deserialize(const Json& data) {
    RequireSize(data, 4, Type());
    value = Number(data[1]);
    min = Number(data[2]);
    max = Number(data[3]);
}

void Config::RangeParam::Interpolate(const Param& p0, const Param& p1, float t) {
    const auto& a = As<RangeParam>(p0, Type());
    const auto& b = As<RangeParam>(p1, Type());
    value = Interpolation::LerpS2(a.value, b.value, t);
    min = Interpolation::LerpS2(a.min, b.min, t);
    max = Interpolation::LerpS2(a.max, b.max, t);
}

void Config::RangeParam::Set(const Param& p) {
    const auto& source = As<RangeParam>(p, Type());
    value = source.value;
    min = source.min;
    max = source.max;
}

// ---- Vector3 ----

Json Config::Vector3Param::Serialize() const {
    return Json::array({"Vector3", static_cast<double>(value.x), static_cast<double>(value.y), static_cast<double>(value.z)});
}

void Config::Vector3Param::Deserialize(const Json& data) {
    RequireSize(data, 4, Type());
    value = {Number(data[1]), Number(data[2]), Number(data[3])};
}

void Config::Vector3Param::Interpolate(const Param& p0, const Param& p1, float t) {
    value = Interpolation::LerpS2(As<Vector3Param>(p0, Type()).value, As<Vector3Param>(p1, Type()).value, t);
}

void Config::Vector3Param::Set(const Param& p) { value = As<Vector3Param>(p, Type()).value; }

// ---- Vector2 ----

Json Config::Vector2Param::Serialize() const {
    return Json::array({"Vector2", static_cast<double>(value.x), static_cast<double>(value.y)});
}

void Config::Vector2Param::Deserialize(const Json& data) {
    RequireSize(data, 3, Type());
    value = {Number(data[1]), Number(data[2])};
}

void Config::Vector2Param::Interpolate(const Param& p0, const Param& p1, float t) {
    value = Interpolation::LerpS2(As<Vector2Param>(p0, Type()).value, As<Vector2Param>(p1, Type()).value, t);
}

void Config::Vector2Param::Set(const Param& p) { value = As<Vector2Param>(p, Type()).value; }

// ---- String ----

Json Config::StringParam::Serialize() const { return Json::array({"String", value}); }

void Config::StringParam::Deserialize(const Json& data) {
    RequireSize(data, 2, Type());
    if (!data[1].is_string()) throw ConfigError("expected a text, found " + data[1].dump());
    value = data[1].get<std::string>();
}

void Config::StringParam::Interpolate(const Param& p0, const Param& p1, float t) {
    value = As<StringParam>(p1, Type()).value;
}

void Config::StringParam::Set(const Param& p) { value = As<StringParam>(p, Type()).value; }

// ---- Selection ----

Json Config::SelectionParam::Serialize() const {
    Json out = Json::array({"Selection", index});
    for (const std::string& option : value) out.push_back(option);
    return out;
}

void Config::SelectionParam::Deserialize(const Json& data) {
    RequireSize(data, 2, Type());
    if (!data[1].is_number_integer()) throw ConfigError("expected an option index, found " + data[1].dump());
    std::vector<std::string> options;
    for (std::size_t i = 2; i < data.size(); ++i) {
        if (!data[i].is_string()) throw ConfigError("expected an option text, found " + data[i].dump());
        options.push_back(data[i].get<std::string>());
    }
    const long long selected = data[1].get<long long>();
    if (selected < 0 || selected >= static_cast<long long>(options.size())) {
        throw ConfigError("option index " + std::to_string(selected) + " outside the " +
                          std::to_string(options.size()) + " options");
    }
    index = static_cast<int>(selected);
    value = std::move(options);
}

void Config::SelectionParam::Interpolate(const Param& p0, const Param& p1, float t) {
    index = As<SelectionParam>(p1, Type()).index;
}

void Config::SelectionParam::Set(const Param& p) { index = As<SelectionParam>(p, Type()).index; }

int Config::SelectionParam::Find(std::string_view text) const {
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == text) return static_cast<int>(i);
    }
    return -1;
}

const std::string* Config::SelectionParam::Selected() const {
    if (index < 0 || index >= static_cast<int>(value.size())) return nullptr;
    return &value[static_cast<std::size_t>(index)];
}
