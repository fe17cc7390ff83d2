/*
 * Widens whichever number kind a value holds, with Number leaning on Integer for the whole kinds;
 * a flag or a text gives none.
 */
#include "core/sorvale_value.h"

namespace Game::GlobalComponent {

std::optional<double> SorvaleValue::Number() const {
    if (auto v = As<float>()) return *v;
    if (auto v = As<double>()) return *v;
    // Beyond 2^53 a 64-bit integer may be rounded here.
    if (auto v = Integer()) return static_cast<double>(*v);
    return std::nullopt;
}

std::optional<std::int64_t> SorvaleValue::Integer() const {
    if (auto v = As<int>()) return *v;
    if (auto v = As<std::int64_t>()) return *v;
    return std::nullopt;
}

}  // namespace Game::GlobalComponent
