/*
 * Builds the hero roster and lengthens it, giving each added hero its list position as id.
 */
#include "core/data_character.h"

DataCharacter::DataCharacter(int count) {
    Extend(count);
    if (!characters.empty()) characters.front().isUnlock = true;
}

// Starts at the current size: Extend(5) on three heroes adds ids 3 and 4, and a smaller count
// removes nothing.
void DataCharacter::Extend(int count) {
    for (int id = static_cast<int>(characters.size()); id < count; ++id) characters.push_back({id, 0, false});
}

void CharacterDB::Describe(engine::TypeBuilder<CharacterDB>& t) {
    t.Field("id", &CharacterDB::id);
    t.Field("countVideo", &CharacterDB::countVideo);
    t.Field("isUnlock", &CharacterDB::isUnlock);
}

void DataCharacter::Describe(engine::TypeBuilder<DataCharacter>& t) {
    t.Field("currentCharacter", &DataCharacter::currentCharacter);
    t.Field("characters", &DataCharacter::characters);
}

ENGINE_TYPE(CharacterDB, void)
ENGINE_TYPE(DataCharacter, void)
