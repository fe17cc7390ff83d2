// The kinds of quest item that a collect task drops and counts.
#pragma once

#include "core/enum_names.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Game::GlobalComponent::Qwest {

// The numbers are written out, so adding a kind at the end or between others leaves the existing
// values as they are. A new kind also needs its pair in EnumNames below and a larger array size
// there.
enum class QwestPickupType : std::int32_t {
    Phone = 0,
    Drug = 1,
    Alcohol = 2,
    Ball = 3,
    Book = 4,
    CameraItem = 5,
    Case = 6,
    Cigars = 7,
    CrossItem = 8,
    DocumentsFolder = 9,
    Dynamics = 10,
    FlashCard = 11,
    Hamster = 12,
    KeyCard = 13,
    Nipple = 14,
    Note_book = 15,
    Paper = 16,
};

}  // namespace Game::GlobalComponent::Qwest

template <>
struct Game::GlobalComponent::EnumNames<Game::GlobalComponent::Qwest::QwestPickupType> {
    using T = Game::GlobalComponent::Qwest::QwestPickupType;
    static constexpr std::string_view typeName = "QwestPickupType";
    // The size is set by hand: too many pairs do not compile, while too few leave the remaining
    // entries as Phone with an empty name, because Phone is value 0.
    static constexpr std::array<std::pair<T, std::string_view>, 17> values{{
        {T::Phone, "Phone"}, {T::Drug, "Drug"}, {T::Alcohol, "Alcohol"}, {T::Ball, "Ball"}, {T::Book, "Book"},
        {T::CameraItem, "CameraItem"}, {T::Case, "Case"}, {T::Cigars, "Cigars"}, {T::CrossItem, "CrossItem"},
        {T::DocumentsFolder, "DocumentsFolder"}, {T::Dynamics, "Dynamics"}, {T::FlashCard, "FlashCard"},
        {T::Hamster, "Hamster"}, {T::KeyCard, "KeyCard"}, {T::Nipple, "Nipple"}, {T::Note_book, "Note_book"},
        {T::Paper, "Paper"},
    }};
};
