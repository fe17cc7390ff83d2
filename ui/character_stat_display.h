// The HUD display bound to a hero's stat (health, stamina). The stat tells it every new value and
// every change; this base shows nothing, the HUD's bars fill it in.
#pragma once

#include "platform/engine.h"

namespace Game::Character::Stats {

class CharacterStatDisplay : public engine::Behaviour {
public:
    virtual void UpdateDisplay(float /*current*/, float /*max*/) {}
    // The change notice: amount is what the stat gained (negative: lost).
    virtual void OnChanged(float /*amount*/) {}

    static void Describe(engine::TypeBuilder<CharacterStatDisplay>&) {}
};

}  // namespace Game::Character::Stats
