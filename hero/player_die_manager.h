// The hero's death, announced to whoever listens with the game time of the moment. The scene
// places it; without one the hero's death is announced to nobody. The death panel, the
// resurrection at a hospital, a police point or a port and its charge belong to it as well and
// are not here yet: a dead hero stays down until the reset input resurrects it.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

namespace Game::Character::CharacterController {

class PlayerDieManager : public engine::Behaviour {
public:
    using PlayerDied = engine::Event<float>;

    // The registered manager, else the first one in the scene (then registered); none without one.
    static PlayerDieManager* Instance();

    void Awake() override;

    void OnPlayerDie();

    static void Describe(engine::TypeBuilder<PlayerDieManager>&) {}

    // The hero died in a vehicle.
    bool dieInCar = false;
    PlayerDied PlayerDiedEvent;

private:
    static inline SceneSingleton<PlayerDieManager> instance{"PlayerDieManager", SingletonWins::Last};
};

}  // namespace Game::Character::CharacterController
