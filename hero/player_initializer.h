// Sets up the parts of a hero body in the order they depend on each other: the animation
// controller, then the hero (health included), then the water sensor.
#pragma once

#include "platform/engine.h"

class SurfaceSensor;

namespace Game::Character::CharacterController {

class AnimationController;
class Player;

class PlayerInitializer : public engine::Behaviour {
public:
    // Fills the empty links from the body, then initialises each part.
    void Initialaize();

    static void Describe(engine::TypeBuilder<PlayerInitializer>& t);

    engine::Ref<AnimationController> PlayerAm;
    engine::Ref<Player> PlayerStatus;
    engine::Ref<::SurfaceSensor> WaterSensor;
};

}  // namespace Game::Character::CharacterController
