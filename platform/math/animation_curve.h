// A curve of keys joined by cubic Hermite segments, read from content files.
//
// Each key has a time, a value and the slopes going in and out of it. Before the first key
// and after the last the curve holds their values.
#pragma once

#include "platform/json_fwd.h"

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // From a JSON array of {"time", "value", "inTangent", "outTangent"} objects, all four numbers.
    // Throws JsonError naming the key and the member that is missing or not a number.
    static AnimationCurve FromJson(const Json& keys);

    // 0 for a curve with no keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keyframes; }
    int length() const { return static_cast<int>(keyframes.size()); }

private:
    std::vector<Keyframe> keyframes;
};

}  // namespace engine
