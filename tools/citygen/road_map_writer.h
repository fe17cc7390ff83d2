// The road-map text of a road graph (content/README.md, "Road maps"): every link made two-way,
// each link longer than kMaxLinkLength cut into equal pieces, the points written depth first
// with "$id"/"$ref" for points met again. The same graph the game's preprocessor builds.
#pragma once

#include "platform/math.h"

#include <cstddef>
#include <string>
#include <vector>

namespace citygen {

constexpr float kMaxLinkLength = 50;

struct RoadNode {
    engine::Vector3 position;
    int lineCount = 1;
    // Indices of the linked nodes, one way; the writer adds the way back.
    std::vector<std::size_t> links;
};

// All links of the graph have `spacerWidth`; no point has a speed limit.
std::string WriteRoadMap(const std::vector<RoadNode>& nodes, float spacerWidth);

}  // namespace citygen
