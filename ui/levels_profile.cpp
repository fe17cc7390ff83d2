/*
 * Maps a level number to two profile entries, availability and stars, and reads or writes them
 * together through the same key builders.
 */
#include "ui/levels_profile.h"

#include "core/base_profile.h"

namespace {

std::string RecordPrefix(int level) { return "LevelInfo_" + std::to_string(level) + "_LevelInfo."; }

}  // namespace

// Level 3 gives "LevelInfo_3_LevelInfo.isAvaiable". The spelling is part of the stored data:
// another one would no longer find existing records.
std::string LevelsProfile::AvailableKey(int level) { return RecordPrefix(level) + "isAvaiable"; }
std::string LevelsProfile::StarsKey(int level) { return RecordPrefix(level) + "StarsCount"; }

LevelInfo LevelsProfile::GetLevelInfo(int level) {
    return {BaseProfile::ResolveValue(AvailableKey(level), false), BaseProfile::ResolveValue(StarsKey(level), 0)};
}

void LevelsProfile::SetLevelInfo(int level, const LevelInfo& info) {
    BaseProfile::StoreValue(info.IsAvailable, AvailableKey(level));
    BaseProfile::StoreValue(info.StarsCount, StarsKey(level));
}
