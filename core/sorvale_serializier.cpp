#include "core/sorvale_serializier.h"

#include <cmath>

namespace Game::GlobalComponent {

namespace sorvale {

float NarrowToSingle(double value) {
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

}  // namespace sorvale

namespace {

template <class T>
SorvaleObject ReadAs(const engine::Json& content) {
    T value{};
    sorvale::Codec<T>::Read(content, value);
    return value;
}

// A value without a wrapper reads in its own kind: whole numbers as 64-bit integers.
SorvaleObject ReadBare(const engine::Json& json) {
    if (json.is_null()) return nullptr;
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number_integer() && !json.is_number_unsigned()) return json.get<std::int64_t>();
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    throw SorvaleError("JSON: not a scalar value");
}

}  // namespace

SorvaleObject SorvaleSerializier::JSONDeserialize(std::string_view text) {
    const engine::Json json = sorvale::Parse(text);
    if (!json.is_object()) return ReadBare(json);
    auto type = json.find("$type");
    auto content = json.find("$content");
    if (type == json.end() || !type->is_string() || content == json.end()) throw SorvaleError("JSON: not a scalar value");
    const std::string& name = type->get_ref<const std::string&>();
    if (name == sorvale::Codec<int>::typeName) return ReadAs<int>(*content);
    if (name == sorvale::Codec<std::int64_t>::typeName) return ReadAs<std::int64_t>(*content);
    if (name == sorvale::Codec<bool>::typeName) return ReadAs<bool>(*content);
    if (name == sorvale::Codec<float>::typeName) return ReadAs<float>(*content);
    if (name == sorvale::Codec<double>::typeName) return ReadAs<double>(*content);
    if (name == sorvale::Codec<std::string>::typeName) return ReadAs<std::string>(*content);
    if (!content->is_string() && !content->is_number_integer()) throw SorvaleError("JSON: not a scalar value");
    // Any other name is an enumeration's; the typed conversion checks it against the type asked for.
    return SorvaleEnumValue{name, *content};
}

}  // namespace Game::GlobalComponent
