// How loud a source is at the listener.
#pragma once

#include <algorithm>

namespace engine {

// Logarithmic fade: full inside minDistance, minDistance / distance out to maxDistance, then held.
inline float DistanceAttenuation(float distance, float minDistance, float maxDistance) {
    if (minDistance <= 0) return 0;
    const float d = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
    return minDistance / d;
}

// The 2D level mixed with the 3D one by the spatial blend.
inline float SpatialGain(float blend, float distance, float minDistance, float maxDistance) {
    return (1 - blend) + blend * DistanceAttenuation(distance, minDistance, maxDistance);
}

}  // namespace engine
