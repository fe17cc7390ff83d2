// A bounded value that can regenerate: health and stamina of the hero, NPCs and vehicles.
#pragma once

#include "platform/reflect.h"

#include <string>

namespace Game::Character::Stats {

class CharacterStat {
public:
    CharacterStat() = default;
    CharacterStat(std::string name, float max, float regenPerSecond)
        : Name(std::move(name)), Max(max), Current(max), RegenPerSecond(regenPerSecond) {}

    std::string Name;
    float Max = 100;
    float Current = 100;
    float RegenPerSecond = 0;

    // Fills to the maximum.
    void Setup() { Setup(Max, Max); }
    // Takes max only when it is above 0; current is taken as given.
    void Setup(float current, float max);
    // Current + amount, kept in [0, Max].
    void Change(float amount);
    void SetAmount(float amount);
    // One physics step of regeneration.
    void DoFixedUpdate();

    static void Describe(engine::TypeBuilder<CharacterStat>& t);
};

}  // namespace Game::Character::Stats
