// The stored profile keys of the quest states and of the quest-arrow switch.
#pragma once

#include "core/enum_names.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

enum class QwestProfileList : std::int32_t {
    QwestStatus = 0,
    QwestArrow = 1,
};

template <>
struct Game::GlobalComponent::EnumNames<QwestProfileList> {
    static constexpr std::string_view typeName = "QwestProfileList";
    static constexpr std::array<std::pair<QwestProfileList, std::string_view>, 2> values{{
        {QwestProfileList::QwestStatus, "QwestStatus"}, {QwestProfileList::QwestArrow, "QwestArrow"}}};
};
