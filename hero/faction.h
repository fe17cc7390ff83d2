// Who an entity sides with, and how two sides stand to each other.
#pragma once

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
