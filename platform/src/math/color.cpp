/*
 * Blends two colours channel by channel, alpha included, holding t to 0..1 so the result cannot
 * overshoot.
 */
#include "platform/math/color.h"

#include "platform/math/mathf.h"

namespace engine {

Color Color::Lerp(Color from, Color to, float t) {
    t = Mathf::Clamp01(t);
    return {Mathf::LerpUnclamped(from.r, to.r, t), Mathf::LerpUnclamped(from.g, to.g, t),
            Mathf::LerpUnclamped(from.b, to.b, t), Mathf::LerpUnclamped(from.a, to.a, t)};
}

}  // namespace engine
