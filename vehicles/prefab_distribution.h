// A weighted list of templates: which pedestrian or driver a spawn takes.
#pragma once

#include "platform/engine.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Game::Traffic {

class PrefabDistribution {
public:
    class Chance {
    public:
        engine::Ref<engine::GameObject> Prefab;
        // A weight; after Normalize a percentage with two decimals.
        float Percent = 0;
        static void Describe(engine::TypeBuilder<Chance>& t);
    };

    std::vector<Chance> Chances;

    // Scales the weights to sum to 100, each rounded to two decimals (halves to even). A mix whose
    // weights sum to 0 or less is left as it is: it has nothing to scale.
    PrefabDistribution& Normalize();
    // A template drawn by weight; none from an empty mix or one without positive weight.
    engine::GameObject* GetRandomPrefab() const;
    // The chances of all mixes added up by template, in order of first appearance, normalised.
    static PrefabDistribution AverageDistribution(std::span<const PrefabDistribution* const> distributions);
    // Each mix weighted by the inverse of its distance (a share under 0.1 dropped to 0), then
    // averaged: nearer mixes weigh more.
    static PrefabDistribution AverageDistanceDistribution(std::span<const std::pair<const PrefabDistribution*, float>> distributionToDistance);
    // "{percent}% - {template}\n" per chance.
    std::string GetStatusForLog() const;

    static void Describe(engine::TypeBuilder<PrefabDistribution>& t);
};

}  // namespace Game::Traffic
