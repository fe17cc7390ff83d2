// The quests' start places, read from the level's quest file, so that the city's named start
// points stand where the quests begin.
#pragma once

#include "platform/math.h"

#include <filesystem>
#include <string>
#include <vector>

namespace citygen {

// The quest file, relative to the content folder.
inline constexpr const char* kQuestFile = "resources/Quests/GameQwests.json";

struct QuestStart {
    std::string name;
    engine::Vector3 position;
};

// Every quest of the file, ordered by its map mark (then by file order). Throws with the file's
// name and the place when the file cannot be read.
std::vector<QuestStart> ReadQuestStarts(const std::filesystem::path& content);

}  // namespace citygen
