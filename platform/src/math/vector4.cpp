/*
 * Indexed access to a 4D vector, with 0 to 3 for x to w and std::out_of_range for other indices.
 */
#include "platform/math/vector4.h"

#include <stdexcept>
#include <string>

namespace engine {

float Vector4::operator[](int index) const {
    return const_cast<Vector4&>(*this)[index];
}

float& Vector4::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw std::out_of_range("Vector4 index " + std::to_string(index));
    }
}

}  // namespace engine
