/*
 * Turns the quest file's JSON into a list of start positions in map-mark order. The whole tree is
 * walked recursively, and objects that have the shape of a quest record are gathered with their
 * marks. The mark serves only as the sort key and is dropped before the list is returned. An
 * unreadable file or a malformed position throws, so no partial list comes back.
 */
#include "tools/citygen/quest_starts.h"

#include "platform/files.h"
#include "platform/json.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace citygen {

namespace {

struct Found {
    // Stays -1 when the record has no integer mark, which sorts it ahead of marks from 0 up.
    int mark = -1;
    QuestStart start;
};

float Number(const engine::Json& vector, const char* axis, const std::string& where) {
    const auto it = vector.find(axis);
    if (it == vector.end() || !it->is_number()) throw std::runtime_error(where + ": \"" + axis + "\" is not a number");
    return it->get<float>();
}

// A quest is written in full once, wherever it first occurs (a "$ref" elsewhere); its record is
// the object with a "Name" and a "StartPosition".
void Collect(const engine::Json& node, const std::string& where, std::vector<Found>& found) {
    if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) Collect(node[i], where + "[" + std::to_string(i) + "]", found);
        return;
    }
    if (!node.is_object()) return;
    const auto name = node.find("Name");
    const auto start = node.find("StartPosition");
    if (name != node.end() && start != node.end() && name->is_string()) {
        const std::string at = where + " (quest " + name->get<std::string>() + ").StartPosition";
        if (!start->is_object()) throw std::runtime_error(at + ": not a vector");
        Found quest;
        quest.start.name = name->get<std::string>();
        quest.start.position = {Number(*start, "x", at), Number(*start, "y", at), Number(*start, "z", at)};
        const auto mark = node.find("MMMarkId");
        if (mark != node.end() && mark->is_number_integer()) quest.mark = mark->get<int>();
        found.push_back(std::move(quest));
    }
    // Quest records are descended into as well, so a quest nested inside another is also found,
    // after its parent.
    for (const auto& [key, value] : node.items()) Collect(value, where + "." + key, found);
}

}  // namespace

std::vector<QuestStart> ReadQuestStarts(const std::filesystem::path& content) {
    const std::string path = (content / kQuestFile).string();
    const std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) throw std::runtime_error(path + ": cannot read the quest file");
    std::vector<Found> found;
    Collect(engine::ParseJson(*text, path), path, found);
    // Stability keeps equal marks in the order of the walk: marks 3, none, 1, 3 come out as none,
    // 1, then the two 3s as met.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.mark < b.mark; });
    std::vector<QuestStart> starts;
    for (Found& quest : found) starts.push_back(std::move(quest.start));
    return starts;
}

}  // namespace citygen
