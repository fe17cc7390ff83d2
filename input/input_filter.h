// A weighted moving average of stick or pointer samples. The newest sample weighs 1, the one
// before it `weightCoef`, then its square, and so on; the oldest stored sample never counts.
#pragma once

#include "platform/math.h"

#include <vector>

template <class V>
class MovingAverageFilter {
public:
    // samplesNum must be at least 2.
    MovingAverageFilter(int samplesNum, float coef)
        : samples(static_cast<std::size_t>(samplesNum)), weightCoef(coef), numSamples(samplesNum) {}

    void AddSample(V sample) {
        for (std::size_t k = samples.size() - 1; k > 0; --k) samples[k] = samples[k - 1];
        samples[0] = sample;
        V sum{};
        float weights = 0.0f;
        float weight = 1.0f;
        for (int k = 0; k + 1 < numSamples; ++k) {
            sum += samples[static_cast<std::size_t>(k)] * weight;
            weights += weight;
            weight *= weightCoef;
        }
        value = sum / weights;
    }

    V GetValue() const { return value; }
    const std::vector<V>& GetSamples() const { return samples; }
    // Every sample becomes resetVal; the value changes with the next sample.
    void Reset(V resetVal) {
        for (V& s : samples) s = resetVal;
    }

private:
    V value{};
    std::vector<V> samples;
    float weightCoef;
    int numSamples;
};

using InputFilter = MovingAverageFilter<engine::Vector2>;
using PositionFilter = MovingAverageFilter<engine::Vector3>;
