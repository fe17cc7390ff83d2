// The wanted level in stars and the hero's relation to each faction, as on-screen text:
//     Wanted: 2 of 5 stars
//     Gang: Hostile (-12)
// Rewritten only when a relation changes.
#pragma once

#include "hero/faction.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <array>

class WantedLevelText : public engine::Behaviour {
public:
    // The text on this object when unset.
    engine::Ref<engine::Text> Text;

    void Start() override;
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<WantedLevelText>& t);

private:
    static constexpr std::size_t kFactions = static_cast<std::size_t>(Game::Character::CharacterController::Faction::Boss) + 1;

    // The relations last written, by faction number; NaN for a faction without one.
    std::array<float, kFactions> shown{};
    bool written = false;
};
