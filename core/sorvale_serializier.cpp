/*
 * Writes and reads values whose type is known only at run time, and reads a scalar text into a
 * variant. Both readers send unwrapped JSON to ReadBare and a "$content" with its "$type" to
 * ReadSystemScalar. The SorvaleValue codec also recurses through arrays and maps, whereas
 * JSONDeserialize rejects those and keeps an unknown type name as an enumeration value. A mismatch
 * surfaces as SorvaleError.
 */
#include "core/sorvale_serializier.h"

#include <cmath>

namespace Game::GlobalComponent {

namespace sorvale {

float NarrowToSingle(double value) {
    // Casting a finite double outside the float range is undefined in C++, so the infinity is
    // chosen by hand: 1e39 gives infinity, -1e39 its negative. NaN and infinities skip this and
    // convert directly.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

std::string DictionaryTypeName(std::string_view key, std::string_view value) {
    // Codec<std::map> compares this text whole when it reads, so a change of even one character
    // here makes stored dictionaries fail to load.
    constexpr std::string_view assembly = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    std::string name = "System.Collections.Generic.Dictionary`2[[";
    name += key;
    name += assembly;
    name += "],[";
    name += value;
    name += assembly;
    name += "]]";
    return name;
}

}  // namespace sorvale

namespace {

constexpr std::string_view kObjectTypeName = "System.Object";

template <class T>
T ReadAs(const engine::Json& content) {
    T value{};
    sorvale::Codec<T>::Read(content, value);
    return value;
}

// A value without a wrapper reads in its own kind: whole numbers as 64-bit integers.
template <class Out>
Out ReadBare(const engine::Json& json) {
    if (json.is_null()) return nullptr;
    if (json.is_boolean()) return json.get<bool>();
    // Unsigned numbers count as integers too; they are left out here and read as double on the
    // next line.
    if (json.is_number_integer() && !json.is_number_unsigned()) return json.get<std::int64_t>();
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    throw SorvaleError("JSON: not a scalar value");
}

// The content of a scalar whose "$type" names a system type; false for any other name.
template <class Out>
bool ReadSystemScalar(std::string_view name, const engine::Json& content, Out& out) {
    using namespace sorvale;
    // The alternative stored in `out` follows the name, not the look of the number: 5 under
    // "System.Double" becomes the double 5.0. Content of the wrong kind throws in the codec, and
    // an unknown name leaves `out` as it was.
    if (name == Codec<int>::typeName) out = ReadAs<int>(content);
    else if (name == Codec<std::int64_t>::typeName) out = ReadAs<std::int64_t>(content);
    else if (name == Codec<bool>::typeName) out = ReadAs<bool>(content);
    else if (name == Codec<float>::typeName) out = ReadAs<float>(content);
    else if (name == Codec<double>::typeName) out = ReadAs<double>(content);
    else if (name == Codec<std::string>::typeName) out = ReadAs<std::string>(content);
    else return false;
    return true;
}

// Without the wrapper the type would be lost on reading: a bare 1.5 comes back as double even if a
// float was written.
template <class T>
void WriteTypedScalar(std::string& out, const T& value) {
    out += "{\"$content\":";
    sorvale::Codec<T>::Write(out, value);
    out += ",\"$type\":";
    sorvale::AppendString(out, sorvale::Codec<T>::typeName);
    out += '}';
}

}  // namespace

namespace sorvale {

void Codec<SorvaleValue>::Write(std::string& out, const SorvaleValue& value) {
    std::visit(
        [&out](const auto& held) {
            using T = std::remove_cvref_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, SorvaleValue::Array>) {
                // The stored form has no typed array: the items carry their types.
                out += '[';
                for (std::size_t i = 0; i < held.size(); ++i) {
                    if (i > 0) out += ',';
                    Write(out, held[i]);
                }
                out += ']';
            } else if constexpr (std::is_same_v<T, SorvaleValue::Map>) {
                out += '{';
                for (const auto& [key, item] : held) {
                    AppendString(out, key);
                    out += ':';
                    Write(out, item);
                    out += ',';
                }
                // Each entry has left a trailing comma, so "$type" can follow directly, also in an
                // empty map.
                out += "\"$type\":";
                AppendString(out, DictionaryTypeName(Codec<std::string>::typeName, kObjectTypeName));
                out += '}';
            } else {
                WriteTypedScalar(out, held);
            }
        },
        value.content());
}

// `value` is assigned only after everything nested in it has been read, so a throw part-way leaves
// the caller's value unchanged.
void Codec<SorvaleValue>::Read(const engine::Json& json, SorvaleValue& value) {
    if (json.is_array()) {
        SorvaleValue::Array items(json.size());
        for (std::size_t i = 0; i < items.size(); ++i) Read(json[i], items[i]);
        value = std::move(items);
        return;
    }
    if (!json.is_object()) {
        value = ReadBare<SorvaleValue>(json);
        return;
    }
    // Checked before the map form, because a wrapped scalar is an object as well and would
    // otherwise turn into a map with a "$content" entry.
    if (auto content = json.find("$content"); content != json.end()) {
        auto type = json.find("$type");
        if (type == json.end() || !type->is_string()) throw SorvaleError("JSON: \"$content\" without a \"$type\"");
        const std::string& name = type->get_ref<const std::string&>();
        if (!ReadSystemScalar(name, *content, value)) throw SorvaleError("JSON: \"" + name + "\" is no system scalar type");
        return;
    }
    SorvaleValue::Map entries;
    entries.reserve(json.size());
    for (auto it = json.begin(); it != json.end(); ++it) {
        // The name is dropped without a comparison: an object lacking "$content" reads as a map
        // whatever type it states.
        if (it.key() == "$type") continue;
        entries.emplace_back(it.key(), SorvaleValue());
        Read(it.value(), entries.back().second);
    }
    value = std::move(entries);
}

}  // namespace sorvale

SorvaleObject SorvaleSerializier::JSONDeserialize(std::string_view text) {
    const engine::Json json = sorvale::Parse(text);
    if (!json.is_object()) return ReadBare<SorvaleObject>(json);
    auto type = json.find("$type");
    auto content = json.find("$content");
    if (type == json.end() || !type->is_string() || content == json.end()) throw SorvaleError("JSON: not a scalar value");
    const std::string& name = type->get_ref<const std::string&>();
    SorvaleObject value;
    if (ReadSystemScalar(name, *content, value)) return value;
    // An enumeration is stored as a name or a whole number, so a fraction or the "$content" array
    // of a dictionary with non-text keys is refused.
    if (!content->is_string() && !content->is_number_integer()) throw SorvaleError("JSON: not a scalar value");
    // Any other name is an enumeration's; the typed conversion checks it against the type asked for.
    return SorvaleEnumValue{name, *content};
}

}  // namespace Game::GlobalComponent
