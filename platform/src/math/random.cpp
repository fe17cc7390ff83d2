/*
 * Random numbers and points drawn from one current generator. Current() starts at the built-in
 * xorshift generator, and a ScopedGenerator swaps in another until it is destroyed. InitState
 * reseeds only the built-in one, so it does not affect draws while another is in place.
 */
#include "platform/math/random.h"

#include "platform/math/mathf.h"

#include <random>

namespace engine {
namespace {

// Xorshift128: fast, small state, and never stuck at zero from the seeding below.
class Xorshift128 : public RandomGenerator {
public:
    explicit Xorshift128(std::uint32_t seed) { Seed(seed); }

    void Seed(std::uint32_t seed) {
        x = seed;
        // The + 1 keeps the state from being all zero, where xorshift would stay: seed 0 gives x =
        // 0 and y = 1.
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }

    std::uint32_t NextUInt() override {
        std::uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

private:
    std::uint32_t x = 0, y = 0, z = 0, w = 0;
};

Xorshift128& BuiltIn() {
    static Xorshift128 generator(std::random_device{}());
    return generator;
}

RandomGenerator*& Current() {
    static RandomGenerator* current = &BuiltIn();
    return current;
}

}  // namespace

void Random::InitState(int seed) {
    BuiltIn().Seed(static_cast<std::uint32_t>(seed));
}

float Random::value() {
    // 23 random bits spread over [0, 1] so that 1 itself can come up.
    return static_cast<float>(Current()->NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

int Random::Range(int a, int b) {
    if (a >= b) {
        return a;
    }
    // The difference is taken in 64 bits because it can exceed an int; the widest, 4294967295,
    // still fits 32 unsigned bits. b itself is never returned.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + Current()->NextUInt() % span);
}

Vector3 Random::onUnitSphere() {
    // Uniform height and longitude give a uniform point on the sphere, with no rejection loop.
    float height = Range(-1.0f, 1.0f);
    float longitude = value() * 2.0f * Mathf::PI;
    float ring = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - height * height));
    return {ring * Mathf::Cos(longitude), height, ring * Mathf::Sin(longitude)};
}

Vector3 Random::insideUnitSphere() {
    // Volume grows with the cube of the radius, so the cube root keeps points from crowding the
    // centre.
    return onUnitSphere() * std::cbrt(value());
}

Vector2 Random::insideUnitCircle() {
    float angle = value() * 2.0f * Mathf::PI;
    // Area grows with the square of the radius, hence the square root.
    float radius = Mathf::Sqrt(value());
    return {radius * Mathf::Cos(angle), radius * Mathf::Sin(angle)};
}

// Nested scopes must end in reverse order to restore the right generator, and the generator must
// outlive its scope.
Random::ScopedGenerator::ScopedGenerator(RandomGenerator& generator) : previous(Current()) {
    Current() = &generator;
}

Random::ScopedGenerator::~ScopedGenerator() {
    Current() = previous;
}

}  // namespace engine
