// The road-map text: one graph of road points, as the traffic manager loads it and the editor's
// preprocessor writes it.
//
//     {"$content":[<entry>,...],"$type":"Game.Traffic.RoadPoint[]"}
//
// An entry is a full record {"Point":{"x":..,"y":..,"z":..},"RoadLinks":[{"Link":<entry>,
// "SpacerLineWidth":..},...],"LineCount":..,"SpeedLimit":..[,"$id":"<n>"]} or a reference
// {"$ref":"<n>"} to a record that begins earlier (perhaps one that encloses it). A point is written
// in full where it first appears, walking the graph depth first from the first entry, so the
// nesting is as deep as the longest chain of first appearances: neither the reader nor the writer
// limits depth or recurses.
#pragma once

#include "vehicles/road_point.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Traffic {

class RoadMap {
public:
    static constexpr std::string_view TypeName = "Game.Traffic.RoadPoint[]";

    // Every record read, in the order it begins in the text.
    std::vector<std::unique_ptr<RoadPoint>> records;
    // The "$content" entries in order, each one of `records`.
    std::vector<RoadPoint*> points;

    // Throws SorvaleError "<source>: at byte <n>: <what>" for a text that is not an array of
    // road points, or whose references name no earlier record.
    static RoadMap Read(std::string_view text, std::string_view source);

    // The compact text of `points` and of every point reachable from them. Every link must reach a
    // point (throws std::invalid_argument otherwise).
    static std::string Write(std::span<const RoadPoint* const> points);
};

}  // namespace Game::Traffic
