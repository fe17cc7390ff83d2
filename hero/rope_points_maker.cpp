/*
 * Builds the points of a rope in two forms. CreateCurve fills `curve` with cylindrical points and
 * converts them to Cartesian ones in `points`; straighteningPoints later reads the same `curve`,
 * so it shows whatever CreateCurve built last and is empty before the first call. Both return
 * references to member buffers that the next call overwrites.
 */
#include "hero/rope_points_maker.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace RopeNamespace {

Vector3 CPoint::vector() const { return {r * std::cos(phi), r * std::sin(phi), z}; }

CPoint CPoint::decreaseR(float progress) const { return {r * (1 - progress), phi, z}; }

RopePointsMaker::RopePointsMaker(float phiSpeed, float maxR, float maxL, float dz)
    : phiSpeed(phiSpeed), maxR(maxR), maxL(maxL), dz(dz) {
    const auto most = static_cast<std::size_t>(MaxPointCount());
    curve.reserve(most);
    points.reserve(most);
    straightened.reserve(most);
}

int RopePointsMaker::HelixSteps(float l) const {
    // Written as a negated test so that a NaN step also gives 0, not just zero or negative ones.
    if (!(dz > 0)) return 0;
    const float steps = l / dz;
    return static_cast<int>(steps);
}

int RopePointsMaker::MaxPointCount() const {
    // The start, the helix steps and the end.
    return HelixSteps(std::max(maxL, 0.0f)) + 2;
}

const std::vector<Vector3>& RopePointsMaker::CreateCurve(float d) {
    const float k = std::tan(maxR / maxL);
    const float l = std::min(maxL, d);
    curR = curPhi = curZ = 0;
    curve.clear();
    curve.emplace_back(0.0f, 0.0f, 0.0f);
    const int steps = HelixSteps(l);
    for (int i = 0; i < steps; ++i) {
        curZ += dz;
        curPhi += phiSpeed;
        // The radius falls linearly and meets the axis at z = l: with l = 20 and dz = 5 the four
        // steps have radii 15k, 10k, 5k and 0. Rounding in curZ may take curR slightly below 0,
        // which CPoint stores as 0.
        curR = k * (l - curZ);
        curve.emplace_back(curR, curPhi, curZ);
    }
    curve.emplace_back(0.0f, 0.0f, d);
    points.clear();
    for (const CPoint& p : curve) points.push_back(p.vector());
    return points;
}

const std::vector<Vector3>& RopePointsMaker::straighteningPoints(float progress) {
    straightened.clear();
    for (const CPoint& p : curve) straightened.push_back(p.decreaseR(progress).vector());
    return straightened;
}

}  // namespace RopeNamespace
