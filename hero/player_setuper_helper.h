// What a hero template says about itself: its parts, its start camera mode and abilities, and
// the vehicle panels that show its transformation button.
#pragma once

#include "camera/camera_mode_type.h"
#include "input/controls.h"
#include "platform/engine.h"

#include <string>
#include <vector>

namespace Game::Weapons {
class WeaponController;
}

namespace Game::Character::CharacterController {

class AnimationController;
class Player;
class PlayerInitializer;

class PlayerSetuperHelper : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayerSetuperHelper>& t);

    engine::Ref<CharacterController::Player> PlayerScript;
    engine::Ref<Weapons::WeaponController> WeaponController;
    engine::Ref<CharacterController::AnimationController> AnimationController;
    engine::Ref<PlayerInitializer> Initializer;
    ::Type CameraModeType = ::Type::ThirdPerson;
    std::string CollisionConfigName = "Default";
    bool Rope = false;
    bool SuperFly = false;
    bool SuperKick = false;
    std::vector<ControlsType> TransformationControlsPanels;
};

}  // namespace Game::Character::CharacterController
