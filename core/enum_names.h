// Names of enumeration values, for stored keys and the profile's text form.
//
// An enumeration takes part by specialising `EnumNames`:
//     template <> struct EnumNames<SoundType> {
//         static constexpr std::string_view typeName = "SoundType";
//         static constexpr std::array<std::pair<SoundType, std::string_view>, 3> values{{...}};
//     };
#pragma once

#include <optional>
#include <string_view>

namespace Game::GlobalComponent {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::typeName;
    EnumNames<E>::values;
};

// "" for a value without a name.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::values) {
        if (v == value) return name;
    }
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::values) {
        if (n == name) return v;
    }
    return std::nullopt;
}

}  // namespace Game::GlobalComponent
