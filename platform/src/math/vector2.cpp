/*
 * Checked indexing, normalizing, distance and clamped blending for 2D vectors.
 */
#include "platform/math/vector2.h"

#include "platform/math/mathf.h"

#include <stdexcept>
#include <string>

namespace engine {

float Vector2::operator[](int index) const {
    // The cast only lets both forms share one checked switch; nothing is written.
    return const_cast<Vector2&>(*this)[index];
}

float& Vector2::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw std::out_of_range("Vector2 index " + std::to_string(index));
    }
}

Vector2 Vector2::normalized() const {
    float length = magnitude();
    // Vectors no longer than kEpsilon become zero rather than being divided by almost nothing.
    return length > kEpsilon ? *this / length : zero;
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

}  // namespace engine
