// A bounded value that can regenerate: health and stamina of the hero, NPCs and vehicles.
#pragma once

#include "platform/engine.h"

#include <string>

namespace Game::Character::Stats {

class CharacterStatDisplay;

class CharacterStat {
public:
    CharacterStat() = default;
    CharacterStat(std::string name, float max, float regenPerSecond)
        : Name(std::move(name)), Max(max), Current(max), RegenPerSecond(regenPerSecond) {}

    std::string Name;
    float Max = 100;
    float Current = 100;
    float RegenPerSecond = 0;
    // The HUD display bound to the stat, or none; handed from the default hero to a switched-in one.
    engine::Ref<CharacterStatDisplay> StatDisplay;

    // Fills to the maximum.
    void Setup() { Setup(Max, Max); }
    // Takes max only when it is above 0; current is taken as given.
    void Setup(float current, float max);
    // Current + amount, kept in [0, Max]; Change also gives the display the change notice.
    void Change(float amount);
    void SetAmount(float amount);
    // One physics step of regeneration.
    void DoFixedUpdate();

    static void Describe(engine::TypeBuilder<CharacterStat>& t);

private:
    void UpdateDisplay() const;
};

}  // namespace Game::Character::Stats
