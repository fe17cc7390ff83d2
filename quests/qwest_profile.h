// The stored quest progress: the completed quests and the quest-arrow switch. Nothing about
// running quests is stored; after a restart they are offered again from their first task.
#pragma once

#include <map>
#include <string>

namespace Game::GlobalComponent::Qwest {

class QwestProfile {
public:
    // Quest name to true for every completed quest that is not repeatable; empty by default.
    static std::map<std::string, bool> QwestStatus();
    static void SetQwestStatus(const std::map<std::string, bool>& value);
    // Whether the quest arrow and the screen mark are shown; true by default.
    static bool QwestArrow();
    static void SetQwestArrow(bool value);
};

}  // namespace Game::GlobalComponent::Qwest
