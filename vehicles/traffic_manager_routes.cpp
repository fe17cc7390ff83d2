// The lane and route operations: lanes run on the right of the direction of travel, numbered
// from 1 next to the line joining two points.
#include "core/sector_manager.h"
#include "platform/math.h"
#include "vehicles/traffic_manager.h"

#include <algorithm>

namespace Game::Traffic {

using namespace engine;

namespace {

// The horizontal vector on the left of v.
Vector3 Left(Vector3 v) { return Vector3::Cross(v, Vector3::up); }

// A point's lanes, with a count under 1 taken as one lane.
int Lanes(const RoadPoint* point) { return std::max(1, point->LineCount); }

}  // namespace

// With exactly two links the point is a bend, and the normal is taken from the mean of the
// incoming and outgoing directions, so the segments on both sides share one sideways line and
// their lanes meet. With any other number of links, the segment's own direction decides.
Vector3 TrafficManager::LineNormal(const RoadPoint* normalPoint, const RoadPoint* oppositePoint, float& turnRadius) {
    const Vector3 a = (normalPoint->Point - oppositePoint->Point).normalized();
    const std::vector<RoadLink>& links = normalPoint->RoadLinks;
    if (links.size() == 2) {
        const RoadPoint* other = links[0].Link == oppositePoint ? links[1].Link : links[0].Link;
        const Vector3 b = (other->Point - normalPoint->Point).normalized();
        // The difference of the two unit directions is 0 straight on, raised to 1, about 1.41 at a
        // right angle and 2 when turning back.
        turnRadius = std::max(1.0f, (a - b).magnitude());
        return Left((a + b).normalized());
    }
    turnRadius = 1;
    return Left(a);
}

// Three or more links make an intersection. The shift grows with the point's lane count: 2 lanes
// at a shiftValue of 6 give 12 units along the segment.
Vector3 TrafficManager::CrossRoadShift(const RoadPoint* atPoint, Vector3 lineDirection, float shiftValue) {
    if (atPoint->RoadLinks.size() < 3) return Vector3::zero;
    return lineDirection * (static_cast<float>(atPoint->LineCount) * shiftValue);
}

// Each direction of a link stores its own width. Averaging the two gives the same result whichever
// way the segment is travelled; a one-way link uses its single value, and unlinked points give 0.
float TrafficManager::CalculateSpacerLineWidth(const RoadPoint* firsPoint, const RoadPoint* secondPoint) {
    auto widthTo = [](const RoadPoint* from, const RoadPoint* to) -> const float* {
        for (const RoadLink& link : from->RoadLinks) {
            if (link.Link == to) return &link.SpacerLineWidth;
        }
        return nullptr;
    };
    const float* wa = widthTo(firsPoint, secondPoint);
    const float* wb = widthTo(secondPoint, firsPoint);
    if (wa && wb) return (*wa + *wb) / 2;
    if (wa) return *wa;
    if (wb) return *wb;
    return 0;
}

void TrafficManager::CalcLine(const RoadPoint* from, const RoadPoint* to, int line, float lineSize, float shift, float lift,
                              Vector3& startLine, Vector3& endLine) const {
    const Vector3 d = (to->Point - from->Point).normalized();
    const Vector3 shiftFrom = CrossRoadShift(from, d, shift);
    const Vector3 shiftTo = CrossRoadShift(to, d, shift);
    float rTo = 1, rFrom = 1;
    const Vector3 nTo = LineNormal(to, from, rTo);
    // The arguments are swapped here, so this normal is the left of the reversed direction, which
    // is the right of travel. That is why nFrom is added below while nTo is subtracted: both ends
    // land on the same side.
    const Vector3 nFrom = LineNormal(from, to, rFrom);
    const float w = CalculateSpacerLineWidth(from, to);
    const float k = static_cast<float>(line) - 0.5f;
    const Vector3 up = Vector3::up * lift;
    startLine = from->Point + shiftFrom + nFrom * (w + k * lineSize * rFrom) + up;
    endLine = to->Point - shiftTo - nTo * (w + k * lineSize * rTo) + up;
}

void TrafficManager::CalcTargetPoint(const RoadPoint* from, const RoadPoint* to, int line, Vector3& startLine, Vector3& endLine) const {
    CalcLine(from, to, line, RoadLineSize, 2 * RoadLineSize, LinePointUpShift, startLine, endLine);
}

// Shares the lane geometry, but the intersection shift is one line width per line instead of two,
// and the points are not lifted.
void TrafficManager::CalcTargetSidewalkPoint(const RoadPoint* from, const RoadPoint* to, int line, Vector3& startLine,
                                             Vector3& endLine) const {
    CalcLine(from, to, line, SideWalkLineSize, SideWalkLineSize, 0, startLine, endLine);
}

// Changes all three arguments together: the old destination becomes the start, and a random link
// from it gives the new destination.
void TrafficManager::GetNextRoute(RoadPoint*& from, RoadPoint*& to, int& line) {
    const std::vector<RoadLink>& links = to->RoadLinks;
    const int count = static_cast<int>(links.size());
    // A point no link leaves: the route stays where it is.
    if (count == 0) return;
    int i = Random::Range(0, count);
    RoadPoint* next = links[static_cast<std::size_t>(i)].Link;
    // Stepping to the following link avoids turning straight back. At a dead end with a single
    // link the step wraps round to the same one, so the mover does turn back there.
    if (next == from) {
        i = (i + 1) % count;
        next = links[static_cast<std::size_t>(i)].Link;
    }
    from = to;
    to = next;
    if (from->LineCount < to->LineCount || from->RoadLinks.size() != 2) {
        line = Random::Range(1, Lanes(to) + 1);
    } else {
        line = std::min(line, Lanes(to));
    }
}

// The choice is random among the links, with no ranking. Null comes back only for a point without
// links, unless a link itself holds null.
RoadPoint* TrafficManager::BestDestinationPoint(const RoadPoint* point) {
    const std::vector<RoadLink>& links = point->RoadLinks;
    if (links.empty()) return nullptr;
    if (links.size() < 2) return links[0].Link;
    return links[static_cast<std::size_t>(Random::Range(0, static_cast<int>(links.size())))].Link;
}

// Measures just the points filed under pos's own sector, so a nearer one across a sector border is
// not considered. At equal distance the point filed first wins.
RoadPoint* TrafficManager::FindClosestPedestrianPoint(Vector3 pos) const {
    const int sector = GlobalComponent::SectorManager::Instance().GetSector(pos);
    auto found = sectorToSidewalkPoints.find(sector);
    if (found == sectorToSidewalkPoints.end()) return nullptr;
    RoadPoint* closest = nullptr;
    float best = 0;
    for (RoadPoint* point : found->second) {
        const float distance = Vector3::Distance(point->Point, pos);
        if (!closest || distance < best) {
            closest = point;
            best = distance;
        }
    }
    return closest;
}

}  // namespace Game::Traffic
