/*
 * Evaluates a curve through keyframes by cubic Hermite interpolation and builds such curves from
 * JSON. FromJson checks and collects the keys, the constructor sorts them by time, and Evaluate
 * depends on that order for its search.
 */
#include "platform/math/animation_curve.h"

#include "platform/json.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

float ReadNumber(const Json& key, std::size_t index, const char* member) {
    auto found = key.find(member);
    if (found == key.end() || !found->is_number()) {
        throw JsonError("curve key " + std::to_string(index) + ": \"" + member + "\" must be a number");
    }
    return found->get<float>();
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keyframes(std::move(keys)) {
    // A stable sort keeps keys with equal times in the order given, which decides the values on
    // either side of a jump.
    std::stable_sort(keyframes.begin(), keyframes.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::FromJson(const Json& keys) {
    if (!keys.is_array()) {
        throw JsonError("curve: keys must be an array");
    }
    std::vector<Keyframe> parsed;
    parsed.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Json& key = keys[i];
        if (!key.is_object()) {
            throw JsonError("curve key " + std::to_string(i) + ": must be an object");
        }
        parsed.push_back({ReadNumber(key, i, "time"), ReadNumber(key, i, "value"), ReadNumber(key, i, "inTangent"),
                          ReadNumber(key, i, "outTangent")});
    }
    return AnimationCurve(std::move(parsed));
}

float AnimationCurve::Evaluate(float time) const {
    if (keyframes.empty()) {
        return 0.0f;
    }
    // Written as a negation so that a NaN time also ends here instead of reaching the search.
    if (!(time > keyframes.front().time)) {
        return keyframes.front().value;
    }
    if (!(time < keyframes.back().time)) {
        return keyframes.back().value;
    }
    // The first key later than time. The checks above rule out both ends, so next - 1 exists, and
    // span is above 0 even with duplicate times.
    auto next = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float span = k1.time - k0.time;
    float s = (time - k0.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time, hence the factor span. From value 0 at time 0 to 10 at
    // time 2 with flat tangents, time 1 gives s = 0.5, h01 = 0.5 and the result 5.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace engine
