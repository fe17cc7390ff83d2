// The hero's surface sensor: the ground and water below the hero and the water it is in. It
// also runs the drowning check of a hero seated in a vehicle, and tells the underwater look the
// height of the water surface the hero is in or above.
#pragma once

#include "hero/surface_sensor.h"

namespace Game::GlobalComponent {
class UnderwaterEffect;
}
namespace Game::Character {
class PlayerInteractionsManager;
}
namespace Game::Character::CharacterController {
class Player;
}

class PlayerSurfaceSensor : public SurfaceSensor {
public:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    static void Describe(engine::TypeBuilder<PlayerSurfaceSensor>& t);

    // The Player on this object when the scene sets none.
    engine::Ref<Game::Character::CharacterController::Player> player;

private:
    engine::Ref<Game::GlobalComponent::UnderwaterEffect> underwaterEffect;
    // Looked up once the scene has woken, as the hero does: not searched for every step.
    engine::Ref<Game::Character::PlayerInteractionsManager> interactions;
};
