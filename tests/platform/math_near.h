// Tolerant comparisons for maths tests, reporting both values on failure.
#pragma once

#include "platform/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {

// The tolerance applies to each component, not to the distance between the points. It is
// inclusive, so 0 asks for exact equality, and a NaN component fails because its comparison is
// false.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not within " << tolerance << " of (" << expected.x << ", "
                                         << expected.y << ", " << expected.z << ")";
}

// Two quaternions are the same rotation when they match up to sign.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-5f) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so q and
    // -q give -1 and pass. Both arguments must have unit length. The cosine is flat near 1: a
    // tolerance of 1e-5 still accepts rotations about 0.5 degrees apart.
    if (std::fabs(std::fabs(Quaternion::Dot(actual, expected)) - 1.0f) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                         << actual.w << ") is not the rotation (" << expected.x << ", "
                                         << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

}  // namespace engine
