// The rope's shot curve: a helix whose radius shrinks to nothing along its first stretch, then a
// straight run to the end. Points are kept in cylindrical form around the rope's own z axis.
#pragma once

#include "platform/math.h"

#include <vector>

namespace RopeNamespace {

struct CPoint {
    float r = 0;
    float phi = 0;
    float z = 0;

    CPoint() = default;
    CPoint(float radius, float angle, float along) : phi(angle), z(along) { SetR(radius); }

    engine::Vector3 vector() const;
    // The point with its radius scaled by (1 - progress).
    CPoint decreaseR(float progress) const;
    // A radius that is not positive is stored as 0.
    void SetR(float value) { r = value > 0 ? value : 0; }
};

class RopePointsMaker {
public:
    RopePointsMaker(float phiSpeed, float maxR, float maxL, float dz);

    // Builds the curve of a rope of length d and returns its points.
    const std::vector<engine::Vector3>& CreateCurve(float d);
    // The last curve with every radius scaled by (1 - progress), in a buffer kept for reuse.
    const std::vector<engine::Vector3>& straighteningPoints(float progress);
    // The most points a curve can have, so callers can size their buffers once.
    int MaxPointCount() const;

    const std::vector<CPoint>& Curve() const { return curve; }

    float phiSpeed;
    float maxR;
    float maxL;
    float dz;
    float curR = 0;
    float curPhi = 0;
    float curZ = 0;
    std::vector<engine::Vector3> points;

private:
    // The helix step count for a helix of length l, kept in single precision: 20 / 0.1 is 200
    // there, while the same floats divided in double truncate to 199.
    int HelixSteps(float l) const;

    std::vector<CPoint> curve;
    std::vector<engine::Vector3> straightened;
};

}  // namespace RopeNamespace
