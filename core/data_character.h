// The hero roster, stored as plain JSON under "data_character": the hero in use and, per hero in
// hero order, its unlock state and the videos watched towards unlocking it.
#pragma once

#include "platform/reflect.h"

#include <vector>

class CharacterDB {
public:
    int id = 0;
    int countVideo = 0;
    bool isUnlock = false;

    bool operator==(const CharacterDB&) const = default;

    static void Describe(engine::TypeBuilder<CharacterDB>& t);
};

class DataCharacter {
public:
    int currentCharacter = 0;
    std::vector<CharacterDB> characters;

    DataCharacter() = default;
    // Heroes 0 to count - 1 with no videos; only the first unlocked.
    explicit DataCharacter(int count);

    // A roster stored before heroes were added gets the new ones, locked, after its own.
    void Extend(int count);

    bool operator==(const DataCharacter&) const = default;

    static void Describe(engine::TypeBuilder<DataCharacter>& t);
};
