// Four floats: matrix columns and homogeneous points.
#pragma once

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    // Component 0 to 3; throws std::out_of_range otherwise.
    float operator[](int index) const;
    float& operator[](int index);
};

}  // namespace engine
