// The decay factor shared by the scalar and vector smooth-damp forms.
#pragma once

namespace engine {

// A cubic fit of exp(-omega * deltaTime), cheap and stable for large steps.
inline float SmoothDampDecay(float omega, float deltaTime) {
    float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace engine
