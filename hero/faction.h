// Who an entity sides with, and how two sides stand to each other.
#pragma once

#include "core/enum_names.h"

#include <array>
#include <string_view>
#include <utility>

namespace Game::Character::CharacterController {

enum class Faction {
    NoneFaction = 0,
    Player = 1,
    Civilian = 2,
    Gang = 3,
    Police = 4,
    Military = 5,
    Rednecks = 6,
    Mafia = 7,
    Yakuza = 8,
    Transformer = 9,
    Boss = 10,
};

enum class Relations {
    Friendly = 0,
    Neutral = 1,
    Hostile = 2,
};

}  // namespace Game::Character::CharacterController

// Faction names travel in the quest file (targets and relation rewards).
template <>
struct Game::GlobalComponent::EnumNames<Game::Character::CharacterController::Faction> {
    using F = Game::Character::CharacterController::Faction;
    static constexpr std::string_view typeName = "Game.Character.CharacterController.Faction";
    static constexpr std::array<std::pair<F, std::string_view>, 11> values{{
        {F::NoneFaction, "NoneFaction"}, {F::Player, "Player"}, {F::Civilian, "Civilian"}, {F::Gang, "Gang"},
        {F::Police, "Police"}, {F::Military, "Military"}, {F::Rednecks, "Rednecks"}, {F::Mafia, "Mafia"},
        {F::Yakuza, "Yakuza"}, {F::Transformer, "Transformer"}, {F::Boss, "Boss"},
    }};
};
