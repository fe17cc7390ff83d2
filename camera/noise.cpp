/*
 * Perlin's constructor fills a shuffled index table and a table of unit gradients; Noise hashes a
 * point's four lattice corners through them and blends the corners' contributions. FractalNoise
 * samples that noise at rising frequencies and lets each octave's strength depend on the ones
 * before it. After construction the tables are only read.
 */
#include "camera/noise.h"

#include "platform/math.h"

#include <cmath>
#include <cstdint>

namespace {

// The tables' own fixed sequence: the shake is the same whatever else drew from the engine's
// generator before the first shake built them.
class TableGenerator final : public engine::RandomGenerator {
public:
    std::uint32_t NextUInt() override {
        // Unsigned overflow wraps modulo 2^32, which the sequence relies on.
        state = state * 1664525u + 1013904223u;
        return state;
    }

private:
    std::uint32_t state = 0x9E3779B9u;
};

}  // namespace

Perlin::Perlin() {
    TableGenerator tables;
    // `tables` is declared first so that it outlives this scope object. The order of the draws
    // below fixes the tables; changing it changes every shake.
    const engine::Random::ScopedGenerator scoped(tables);
    const auto component = [] { return engine::Random::Range(0, B + B); };
    const auto cell = [] { return engine::Random::Range(0, B); };
    for (int i = 0; i < B; ++i) {
        p[i] = i;
        float x = 0.0f, y = 0.0f, length = 0.0f;
        // A zero gradient cannot be normalised: draw again instead of storing NaN.
        while (length == 0.0f) {
            x = static_cast<float>(component() - B) / B;
            y = static_cast<float>(component() - B) / B;
            length = std::sqrt(x * x + y * y);
        }
        g2[i] = {x / length, y / length};
    }
    // Swaps only, so p stays a permutation of 0..255.
    for (int i = B - 1; i > 0; --i) std::swap(p[i], p[cell()]);
    // Repeats the tables past B so that p[i + by0] in Noise, at most 255 + 255, needs no second
    // mask. Ascending order matters: the last two entries copy ones written by the first two
    // passes.
    for (int i = 0; i < B + 2; ++i) {
        p[B + i] = p[i];
        g2[B + i] = g2[i];
    }
}

float Perlin::Noise(float x, float y) const {
    const auto setup = [](float v, int& b0, int& b1, float& r0, float& r1) {
        // The shift by N makes the integer cast round down for v above -4096. For v = -0.25, t is
        // 4095.75, so b0 = 255, b1 wraps to 0, r0 = 0.75 and r1 = -0.25.
        const float t = v + N;
        b0 = static_cast<int>(t) & BM;
        b1 = (b0 + 1) & BM;
        r0 = t - static_cast<float>(static_cast<int>(t));
        r1 = r0 - 1.0f;
    };
    int bx0, bx1, by0, by1;
    float rx0, rx1, ry0, ry1;
    setup(x, bx0, bx1, rx0, rx1);
    setup(y, by0, by1, ry0, ry1);

    const int i = p[bx0];
    const int j = p[bx1];
    const int b00 = p[i + by0];
    const int b10 = p[j + by0];
    const int b01 = p[i + by1];
    const int b11 = p[j + by1];

    // These weights have zero slope at 0 and 1, so neighbouring cells join smoothly.
    const float sx = rx0 * rx0 * (3.0f - 2.0f * rx0);
    const float sy = ry0 * ry0 * (3.0f - 2.0f * ry0);
    const auto at = [this](int b, float rx, float ry) { return rx * g2[b][0] + ry * g2[b][1]; };
    const auto lerp = [](float t, float a, float b) { return a + t * (b - a); };

    const float a = lerp(sx, at(b00, rx0, ry0), at(b10, rx1, ry0));
    const float b = lerp(sx, at(b01, rx0, ry1), at(b11, rx1, ry1));
    return lerp(sy, a, b);
}

FractalNoise::FractalNoise(float H, float lacunarity, float octaves, std::unique_ptr<Perlin> noise)
    : m_Noise(noise ? std::move(noise) : std::make_unique<Perlin>()),
      m_Octaves(octaves),
      m_IntOctaves(engine::Mathf::Clamp(static_cast<int>(octaves), 1, kMaxOctaves)),
      m_Lacunarity(lacunarity) {
    m_Exponent.fill(std::pow(lacunarity, -H));
}

float FractalNoise::HybridMultifractal(float x, float y, float offset) const {
    float result = (m_Noise->Noise(x, y) + offset) * m_Exponent[0];
    float weight = result;
    x *= m_Lacunarity;
    y *= m_Lacunarity;
    int i = 1;
    for (; i < m_IntOctaves; ++i) {
        // The cap keeps a high first octave from amplifying later ones. With weight 0.4 and signal
        // 0.5 the octave adds 0.2, and the next starts from weight 0.2.
        if (weight > 1.0f) weight = 1.0f;
        const float signal = (m_Noise->Noise(x, y) + offset) * m_Exponent[i];
        result += weight * signal;
        weight *= signal;
        x *= m_Lacunarity;
        y *= m_Lacunarity;
    }
    // Adds the fractional octave: 2.5 octaves run two in full and add half of the third's noise. i
    // equals m_IntOctaves here, up to 32, hence the extra element in m_Exponent.
    result += (m_Octaves - static_cast<float>(m_IntOctaves)) * m_Noise->Noise(x, y) * m_Exponent[i];
    return result;
}
