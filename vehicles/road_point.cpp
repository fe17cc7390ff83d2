/*
 * Finds the strip width towards a neighbour by scanning the point's links in order.
 */
#include "vehicles/road_point.h"

namespace Game::Traffic {

float RoadPoint::GetSpaceLineWidthToNode(const RoadPoint* toNode) const {
    for (const RoadLink& link : RoadLinks) {
        if (link.Link == toNode) return link.SpacerLineWidth;
    }
    return 0;
}

}  // namespace Game::Traffic
