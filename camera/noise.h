// Gradient noise and a fractal sum of it: the smooth randomness behind the camera shakes.
#pragma once

#include <array>
#include <memory>

// Classic 2-D gradient noise on a 256-cell lattice, its tables drawn from the engine's random
// generator.
class Perlin {
public:
    Perlin();
    float Noise(float x, float y) const;

private:
    static constexpr int B = 256;
    static constexpr int BM = 255;
    static constexpr int N = 4096;
    std::array<int, B + B + 2> p{};
    std::array<std::array<float, 2>, B + B + 2> g2{};
};

// Hybrid multifractal sum of octaves of 2-D noise.
class FractalNoise {
public:
    FractalNoise(float H, float lacunarity, float octaves, std::unique_ptr<Perlin> noise = nullptr);
    float HybridMultifractal(float x, float y, float offset) const;

private:
    static constexpr int kMaxOctaves = 32;
    std::unique_ptr<Perlin> m_Noise;
    float m_Octaves;
    int m_IntOctaves;
    float m_Lacunarity;
    std::array<float, kMaxOctaves + 1> m_Exponent{};
};
