// The stored record of each level: whether it can be played and the best stars won in it.
#pragma once

#include <string>

struct LevelInfo {
    bool IsAvailable = false;
    int StarsCount = 0;
};

class LevelsProfile {
public:
    // Absent values read as a level not available, with 0 stars.
    static LevelInfo GetLevelInfo(int level);
    static void SetLevelInfo(int level, const LevelInfo& info);

    // "LevelInfo_" + level + "_" + "LevelInfo.isAvaiable" and "...StarsCount".
    static std::string AvailableKey(int level);
    static std::string StarsKey(int level);
};
