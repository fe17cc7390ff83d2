// A quest's start point on the map: a pooled trigger that starts its quest when the hero walks
// into it and then goes back to the pool.
#pragma once

#include "platform/engine.h"

namespace Game::GlobalComponent::Qwest {

class Qwest;

class QwestStart : public engine::Behaviour {
public:
    // Ignored while a time-limited quest runs (the trigger stays) and for anything but the hero.
    void OnTriggerEnter(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<QwestStart>&) {}

    // Set by the hub when it places the trigger; cleared when the trigger goes back to the pool.
    Game::GlobalComponent::Qwest::Qwest* Qwest = nullptr;
};

}  // namespace Game::GlobalComponent::Qwest
