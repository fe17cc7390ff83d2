// JSON text from a value and back, in the form the stored profile, the quest list and the road
// graphs share: the top level always names its type in "$type" ({"$content":5,"$type":
// "System.Int32"} for a scalar, the members then "$type" for a record or a dictionary).
//
// Value kinds: int, int64_t, bool, float, double, std::string, enumerations with `EnumNames`,
// records, std::vector of any of these inside a record, at the top level std::map with scalar
// keys and values, and `SorvaleValue` (a value held as the universal object type: each scalar
// and map in it names its type, an array is a plain array of such values). A record lists its
// members and names its type:
//
//     struct Loadout {
//         std::vector<int> ActiveSuperpowers;
//         static constexpr std::string_view SorvaleTypeName = "Game.Shop.Loadout";
//         template <class Self, class Visit>
//         static void SorvaleMembers(Self& self, Visit&& visit) {
//             visit("ActiveSuperpowers", self.ActiveSuperpowers);
//         }
//     };
//
// Reading never creates a type that the data names: a "$type" must name the type asked for, so
// the set of types a text can produce is the closed set the caller compiles in. Any mismatch
// fails the read with SorvaleError; members the text lacks keep their defaults.
#pragma once

#include "core/enum_names.h"
#include "core/sorvale_text.h"
#include "core/sorvale_value.h"
#include "platform/json.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Game::GlobalComponent {

template <class T>
concept SorvaleRecord = requires {
    { T::SorvaleTypeName } -> std::convertible_to<std::string_view>;
};

// A stored enumeration value as read without knowing its type: the type's name and its content
// (the value's name, or its number for a value without one).
struct SorvaleEnumValue {
    std::string typeName;
    engine::Json content;
};

// What a scalar text reads as when the caller does not name the type; null for the text null.
using SorvaleObject = std::variant<std::nullptr_t, int, std::int64_t, bool, float, double, std::string, SorvaleEnumValue>;

namespace sorvale {

template <class T>
struct Codec;

inline void RequireType(const engine::Json& object, std::string_view typeName) {
    auto found = object.find("$type");
    if (found == object.end()) return;
    if (!found->is_string() || found->get_ref<const std::string&>() != typeName) {
        throw SorvaleError("JSON: \"$type\" does not name " + std::string(typeName));
    }
}

template <class T>
    requires std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>
struct IntegerCodec {
    static constexpr bool scalar = true;
    static void Write(std::string& out, T value) { out += std::to_string(value); }
    static void Read(const engine::Json& json, T& value) {
        if (json.is_number_unsigned() || !json.is_number_integer()) throw SorvaleError("JSON: a whole number expected");
        const std::int64_t v = json.get<std::int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) throw SorvaleError("JSON: number out of range");
        value = static_cast<T>(v);
    }
};

template <>
struct Codec<int> : IntegerCodec<int> {
    static constexpr std::string_view typeName = "System.Int32";
};

template <>
struct Codec<std::int64_t> : IntegerCodec<std::int64_t> {
    static constexpr std::string_view typeName = "System.Int64";
};

template <>
struct Codec<bool> {
    static constexpr bool scalar = true;
    static constexpr std::string_view typeName = "System.Boolean";
    static void Write(std::string& out, bool value) { out += value ? "true" : "false"; }
    static void Read(const engine::Json& json, bool& value) {
        if (!json.is_boolean()) throw SorvaleError("JSON: true or false expected");
        value = json.get<bool>();
    }
};

// Narrows like a cast, except that a finite value beyond the float range becomes an infinity.
float NarrowToSingle(double value);

template <>
struct Codec<float> {
    static constexpr bool scalar = true;
    static constexpr std::string_view typeName = "System.Single";
    static void Write(std::string& out, float value) { AppendSingle(out, value); }
    static void Read(const engine::Json& json, float& value) {
        if (!json.is_number()) throw SorvaleError("JSON: a number expected");
        value = NarrowToSingle(json.get<double>());
    }
};

template <>
struct Codec<double> {
    static constexpr bool scalar = true;
    static constexpr std::string_view typeName = "System.Double";
    static void Write(std::string& out, double value) { AppendDouble(out, value); }
    static void Read(const engine::Json& json, double& value) {
        if (!json.is_number()) throw SorvaleError("JSON: a number expected");
        value = json.get<double>();
    }
};

template <>
struct Codec<std::string> {
    static constexpr bool scalar = true;
    static constexpr std::string_view typeName = "System.String";
    static void Write(std::string& out, const std::string& value) { AppendString(out, value); }
    static void Read(const engine::Json& json, std::string& value) {
        if (!json.is_string()) throw SorvaleError("JSON: a text expected");
        value = json.get<std::string>();
    }
};

template <NamedEnum E>
struct Codec<E> {
    static constexpr bool scalar = true;
    static constexpr std::string_view typeName = EnumNames<E>::typeName;
    static void Write(std::string& out, E value) {
        const std::string_view name = EnumName(value);
        if (name.empty()) {
            out += std::to_string(static_cast<std::int64_t>(value));
        } else {
            AppendString(out, name);
        }
    }
    static void Read(const engine::Json& json, E& value) {
        if (json.is_string()) {
            auto named = EnumFromName<E>(json.get_ref<const std::string&>());
            if (!named) throw SorvaleError("JSON: \"" + json.get<std::string>() + "\" is no value of " + std::string(typeName));
            value = *named;
            return;
        }
        std::int64_t number = 0;
        IntegerCodec<std::int64_t>::Read(json, number);
        value = static_cast<E>(number);
    }
};

template <SorvaleRecord R>
struct Codec<R> {
    static constexpr bool scalar = false;
    static constexpr std::string_view typeName = R::SorvaleTypeName;

    // The members inside braces; `typeName` is appended when `withType`.
    static void Write(std::string& out, const R& record, bool withType = false) {
        out += '{';
        bool first = true;
        R::SorvaleMembers(record, [&](std::string_view name, const auto& member) {
            if (!first) out += ',';
            first = false;
            AppendString(out, name);
            out += ':';
            Codec<std::remove_cvref_t<decltype(member)>>::Write(out, member);
        });
        if (withType) {
            if (!first) out += ',';
            out += "\"$type\":";
            AppendString(out, typeName);
        }
        out += '}';
    }

    static void Read(const engine::Json& json, R& record) {
        if (!json.is_object()) throw SorvaleError("JSON: an object expected for " + std::string(typeName));
        RequireType(json, typeName);
        R::SorvaleMembers(record, [&](std::string_view name, auto& member) {
            auto found = json.find(std::string(name));
            if (found != json.end()) Codec<std::remove_cvref_t<decltype(member)>>::Read(*found, member);
        });
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static constexpr bool scalar = false;
    static void Write(std::string& out, const std::vector<T>& items) {
        out += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += ',';
            Codec<T>::Write(out, items[i]);
        }
        out += ']';
    }
    static void Read(const engine::Json& json, std::vector<T>& items) {
        if (!json.is_array()) throw SorvaleError("JSON: an array expected");
        std::vector<T> read(json.size());
        for (std::size_t i = 0; i < read.size(); ++i) Codec<T>::Read(json[i], read[i]);
        items = std::move(read);
    }
};

// The runtime's name of a dictionary from the system type `key` to the system type `value`.
std::string DictionaryTypeName(std::string_view key, std::string_view value);

template <class K, class V>
std::string DictionaryTypeName() {
    static_assert(Codec<K>::scalar && Codec<V>::scalar && !std::is_enum_v<K> && !std::is_enum_v<V>,
                  "dictionaries hold system scalars");
    return DictionaryTypeName(Codec<K>::typeName, Codec<V>::typeName);
}

// Dictionaries appear only at the top level, always with their type.
template <class K, class V>
struct Codec<std::map<K, V>> {
    static constexpr bool scalar = false;

    static void Write(std::string& out, const std::map<K, V>& entries) {
        if constexpr (std::is_same_v<K, std::string>) {
            out += '{';
            for (const auto& [key, value] : entries) {
                AppendString(out, key);
                out += ':';
                Codec<V>::Write(out, value);
                out += ',';
            }
        } else {
            out += "{\"$content\":[";
            bool first = true;
            for (const auto& [key, value] : entries) {
                if (!first) out += ',';
                first = false;
                out += "{\"Key\":";
                Codec<K>::Write(out, key);
                out += ",\"Value\":";
                Codec<V>::Write(out, value);
                out += '}';
            }
            out += "],";
        }
        out += "\"$type\":";
        AppendString(out, DictionaryTypeName<K, V>());
        out += '}';
    }

    static void Read(const engine::Json& json, std::map<K, V>& entries) {
        if (!json.is_object()) throw SorvaleError("JSON: an object expected for a dictionary");
        RequireType(json, DictionaryTypeName<K, V>());
        std::map<K, V> read;
        if constexpr (std::is_same_v<K, std::string>) {
            for (const auto& [key, value] : json.items()) {
                if (key != "$type") Codec<V>::Read(value, read[key]);
            }
        } else {
            auto content = json.find("$content");
            if (content == json.end() || !content->is_array()) throw SorvaleError("JSON: \"$content\" array expected");
            for (const auto& entry : *content) {
                if (!entry.is_object() || !entry.contains("Key") || !entry.contains("Value")) {
                    throw SorvaleError("JSON: a Key and Value entry expected");
                }
                K key{};
                Codec<K>::Read(entry["Key"], key);
                Codec<V>::Read(entry["Value"], read[key]);
            }
        }
        entries = std::move(read);
    }
};

// Declared as the universal object type wherever it stands, so every scalar is written as
// {"$content":...,"$type":...} and every map with "$type" (a text-to-object dictionary) last.
template <>
struct Codec<SorvaleValue> {
    static constexpr bool scalar = false;
    static void Write(std::string& out, const SorvaleValue& value);
    // Bare JSON reads in its own kinds (whole numbers as 64-bit integers); a "$content" object
    // must name one of the system scalar types.
    static void Read(const engine::Json& json, SorvaleValue& value);
};

}  // namespace sorvale

class SorvaleSerializier {
public:
    // The compact text with "$type" at the top level.
    template <class T>
    static std::string JSONSerialize(const T& value);

    // Reads a scalar text without naming its type (records need the typed form).
    static SorvaleObject JSONDeserialize(std::string_view text);

    // Reads the text as T; throws SorvaleError when it is not JSON or does not fit T.
    template <class T>
    static T JSONDeserialize(std::string_view text);
};

template <class T>
std::string SorvaleSerializier::JSONSerialize(const T& value) {
    using Codec = sorvale::Codec<T>;
    std::string out;
    if constexpr (Codec::scalar) {
        out += "{\"$content\":";
        Codec::Write(out, value);
        out += ",\"$type\":";
        sorvale::AppendString(out, Codec::typeName);
        out += '}';
    } else if constexpr (SorvaleRecord<T>) {
        Codec::Write(out, value, true);
    } else {
        Codec::Write(out, value);
    }
    return out;
}

template <class T>
T SorvaleSerializier::JSONDeserialize(std::string_view text) {
    using Codec = sorvale::Codec<T>;
    const engine::Json json = sorvale::Parse(text);
    T value{};
    if constexpr (Codec::scalar) {
        if (json.is_object()) {
            sorvale::RequireType(json, Codec::typeName);
            auto content = json.find("$content");
            if (!json.contains("$type") || content == json.end()) throw SorvaleError("JSON: \"$content\" and \"$type\" expected");
            Codec::Read(*content, value);
            return value;
        }
    }
    Codec::Read(json, value);
    return value;
}

}  // namespace Game::GlobalComponent
