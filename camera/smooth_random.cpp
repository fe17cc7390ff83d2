/*
 * Samples one shared noise along game time, so repeated calls to a method in the same frame with
 * the same speed give equal values.
 */
#include "camera/smooth_random.h"

#include "camera/noise.h"
#include "platform/engine.h"

using namespace engine;

namespace {

const FractalNoise& Source() {
    static const FractalNoise noise(1.27f, 2.04f, 8.36f);
    return noise;
}

}  // namespace

Vector3 SmoothRandom::GetVector3(float speed) {
    // At speed 10 this advances by 0.1 a second.
    const float t = Time::time() * 0.01f * speed;
    const FractalNoise& noise = Source();
    return {noise.HybridMultifractal(t, 15.73f, 0.0f), noise.HybridMultifractal(t, 63.94f, 0.0f),
            noise.HybridMultifractal(t, 0.2f, 0.0f)};
}

float SmoothRandom::Get(float speed) { return Source().HybridMultifractal(Time::time() * 0.0001f * speed, 15.7f, 0.65f); }
