// The game's one global random number source.
//
// `Random` draws from a generator that tests can replace: seed it with InitState for a
// reproducible sequence, or install a generator of their own with Random::ScopedGenerator.
// An int range excludes its maximum; a float range includes it. Main thread only.
#pragma once

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

#include <cstdint>

namespace engine {

// A source of uniformly distributed 32-bit words.
class RandomGenerator {
public:
    virtual ~RandomGenerator() = default;
    virtual std::uint32_t NextUInt() = 0;
};

struct Random {
    // Restarts the built-in generator's sequence.
    static void InitState(int seed);

    // In [0, 1], both ends included.
    static float value();
    // In [a, b], both ends included.
    static float Range(float a, float b);
    // In [a, b), the maximum excluded; a when a >= b.
    static int Range(int a, int b);

    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();

    // Routes every draw to `generator` while it lives, then restores the previous one.
    class ScopedGenerator {
    public:
        explicit ScopedGenerator(RandomGenerator& generator);
        ~ScopedGenerator();
        ScopedGenerator(const ScopedGenerator&) = delete;
        ScopedGenerator& operator=(const ScopedGenerator&) = delete;

    private:
        RandomGenerator* previous;
    };
};

}  // namespace engine
