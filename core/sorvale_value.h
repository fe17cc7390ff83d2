// A value held as the universal object type, so it carries its own kind: null, a flag, a 32- or
// 64-bit integer, a single- or double-precision number, a text, an array of such values, or a
// text-keyed map of them in insertion order. Written by `SorvaleSerializier` with every scalar and
// map naming its type; read back from the same text (and from bare JSON, in its own kinds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Game::GlobalComponent {

class SorvaleValue {
public:
    using Array = std::vector<SorvaleValue>;
    // Entries in the order they were added; the text and its readers keep that order.
    using Map = std::vector<std::pair<std::string, SorvaleValue>>;
    using Content = std::variant<std::nullptr_t, bool, int, std::int64_t, float, double, std::string, Array, Map>;

    SorvaleValue() = default;
    SorvaleValue(std::nullptr_t) {}
    SorvaleValue(bool value) : value(value) {}
    SorvaleValue(int value) : value(value) {}
    SorvaleValue(std::int64_t value) : value(value) {}
    SorvaleValue(float value) : value(value) {}
    SorvaleValue(double value) : value(value) {}
    SorvaleValue(std::string value) : value(std::move(value)) {}
    SorvaleValue(const char* value) : value(std::string(value)) {}
    SorvaleValue(Array value) : value(std::move(value)) {}
    SorvaleValue(Map value) : value(std::move(value)) {}

    const Content& content() const { return value; }

    // The held value when it is of kind T, else none.
    template <class T>
    const T* As() const {
        return std::get_if<T>(&value);
    }

    bool operator==(const SorvaleValue&) const = default;

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value); }

    // Any of the four number kinds, widened; none for other kinds.
    std::optional<double> Number() const;

    // A whole number kind (32- or 64-bit), widened; none for other kinds.
    std::optional<std::int64_t> Integer() const;

private:
    Content value;
};

}  // namespace Game::GlobalComponent
