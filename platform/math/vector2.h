// A point or direction on a plane: screen positions, stick input, ground-plane offsets.
//
// Equality is approximate (closer than 1e-5); normalising a vector no longer than 1e-5 gives zero.
#pragma once

#include <cmath>

namespace engine {

// Gives 2D arithmetic on plain values: the binary operators return new vectors, while the compound
// forms and Normalize change the object in place. Length is the root of sqrMagnitude, and equality
// compares the squares directly to avoid that root. Division does not check its divisor, so zero
// yields infinities or NaN.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr float kEpsilon = 1e-5f;

    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 right;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    // Component 0 or 1; throws std::out_of_range otherwise.
    float operator[](int index) const;
    float& operator[](int index);

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    // t is clamped to 0..1.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);

    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // The divisor is a copy, so a vector can be divided by its own member: (2, 4) /= v.x gives (1,
    // 2), where a reference would see x already changed to 1 and leave y at 4.
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
// A gap of (3e-6, 4e-6) has a squared length of 2.5e-11, under 1e-10, so the two are equal. The
// relation is not transitive: small gaps can add up past the limit. A NaN component makes a vector
// unequal even to itself.
constexpr bool operator==(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < Vector2::kEpsilon * Vector2::kEpsilon;
}

}  // namespace engine
