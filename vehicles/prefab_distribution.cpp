/*
 * Draws a prefab by weight and blends several weighted lists into one. The draw and the scaling
 * both start from the sum of the weights, so a list need not add up to 100 beforehand. The blend
 * by distance works on normalised copies, scales each by its share of the inverse distances and
 * passes them to the plain average, which merges them by prefab and normalises the result.
 */
#include "vehicles/prefab_distribution.h"

#include "platform/math.h"
#include "platform/text.h"

#include <cmath>

namespace Game::Traffic {

using namespace engine;

namespace {

float Sum(const std::vector<PrefabDistribution::Chance>& chances) {
    float s = 0;
    for (const PrefabDistribution::Chance& c : chances) s += c.Percent;
    return s;
}

// A share this small is noise from a far mix.
constexpr float kDroppedShare = 0.1f;

}  // namespace

PrefabDistribution& PrefabDistribution::Normalize() {
    const float s = Sum(Chances);
    // The negated test also returns early for a NaN sum, which s <= 0 would let through.
    if (!(s > 0)) return *this;
    for (Chance& c : Chances) {
        // Rounding can move the sum off 100: three equal weights become 33.33 each, 99.99
        // together.
        const float scaled = c.Percent * (100.0f / s);
        // nearbyint rounds halves to even in the default rounding mode.
        c.Percent = static_cast<float>(std::nearbyint(static_cast<double>(scaled) * 100.0) / 100.0);
    }
    return *this;
}

GameObject* PrefabDistribution::GetRandomPrefab() const {
    const float total = Sum(Chances);
    if (Chances.empty() || !(total > 0)) return nullptr;
    const float r = Random::Range(0.0f, total);
    float s = 0;
    for (const Chance& c : Chances) {
        // With weights 20 and 30, an r of 25 is not below 20 but is below 50, so the second is
        // taken. The strict test passes over a weight of 0.
        if (r < s + c.Percent) return c.Prefab.Get();
        s += c.Percent;
    }
    // Covers an r that is not below the final running sum, such as r equal to total.
    return Chances.back().Prefab.Get();
}

PrefabDistribution PrefabDistribution::AverageDistribution(std::span<const PrefabDistribution* const> distributions) {
    PrefabDistribution result;
    for (const PrefabDistribution* mix : distributions) {
        for (const Chance& c : mix->Chances) {
            Chance* same = nullptr;
            for (Chance& held : result.Chances) {
                if (held.Prefab.Get() == c.Prefab.Get()) {
                    same = &held;
                    break;
                }
            }
            if (same) same->Percent += c.Percent;
            else result.Chances.push_back(c);
        }
    }
    result.Normalize();
    return result;
}

PrefabDistribution PrefabDistribution::AverageDistanceDistribution(
    std::span<const std::pair<const PrefabDistribution*, float>> distributionToDistance) {
    float inverseSum = 0;
    for (const auto& [mix, distance] : distributionToDistance) inverseSum += 1.0f / distance;
    std::vector<PrefabDistribution> copies;
    copies.reserve(distributionToDistance.size());
    for (const auto& [mix, distance] : distributionToDistance) {
        PrefabDistribution copy = *mix;
        copy.Normalize();
        for (Chance& c : copy.Chances) {
            // Distances 10 and 30 have inverses 0.1 and 0.033, so the mixes get shares of 0.75 and
            // 0.25: 40 percent in the nearer one becomes 30.
            c.Percent = c.Percent * (1.0f / distance) * (1.0f / inverseSum);
            if (c.Percent < kDroppedShare) c.Percent = 0;
        }
        copies.push_back(std::move(copy));
    }
    std::vector<const PrefabDistribution*> sources;
    sources.reserve(copies.size());
    for (const PrefabDistribution& copy : copies) sources.push_back(&copy);
    PrefabDistribution result = AverageDistribution(sources);
    result.Normalize();
    return result;
}

std::string PrefabDistribution::GetStatusForLog() const {
    std::string text;
    for (const Chance& c : Chances) {
        text += FormatFloat(c.Percent);
        text += "% - ";
        text += c.Prefab ? c.Prefab->name() : std::string("null");
        text += '\n';
    }
    return text;
}

void PrefabDistribution::Chance::Describe(TypeBuilder<Chance>& t) {
    t.Field("Prefab", &Chance::Prefab);
    t.Field("Percent", &Chance::Percent);
}

void PrefabDistribution::Describe(TypeBuilder<PrefabDistribution>& t) {
    t.Field("Chances", &PrefabDistribution::Chances);
}

}  // namespace Game::Traffic
