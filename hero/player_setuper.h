// Hands a new hero body the scene's links: the camera and the upgrade panels follow it, and the
// on-screen controls the default body was wired to (ammunition, sprint, rope and flight buttons,
// the kick button, the stat displays) now drive it. Shows the transformation buttons for a hero
// with a car form and the get-in and get-out buttons for any other.
#pragma once

#include "input/controls.h"
#include "platform/engine.h"

#include <array>

namespace Game::Character::CharacterController {
class PlayerSetuperHelper;
}

namespace Game::Tools {

class PlayerSetuper {
public:
    using PlayerSetuperHelper = Character::CharacterController::PlayerSetuperHelper;

    // The vehicle panels that carry a transformation and a get-out button.
    static constexpr std::array<::ControlsType, 6> allControlsPanels = {
        ::ControlsType::Moto, ::ControlsType::Car, ::ControlsType::Copter,
        ::ControlsType::Mech, ::ControlsType::Mech, ::ControlsType::Tank};
    // Below the level screen's root.
    static constexpr const char* OnGroundTransformationPath = "Canvas/Game/Controls/Character/OnGroundControls/Transformation";
    static constexpr const char* OnGroundGetInPath = "Canvas/Game/Controls/Character/OnGroundControls/GetInButton";
    // The scene object that roots the level screen when no UIGame is found.
    static constexpr const char* DefaultUIRootName = "UI";

    // Points the camera at the described hero and, when the UI root (by default the level
    // screen's) has a UISetUpHelper, gives its panels to the scene's upgrade manager.
    static void SetUpManagers(const PlayerSetuperHelper* description, engine::GameObject* uiRoot = nullptr);
    // Gives the described hero the default hero's UI links and shows the buttons its powers
    // need. A link that lies inside the default hero's own body stays the new body's own: it is
    // no scene link, and it is hidden with that body.
    static void SetUpUI(const PlayerSetuperHelper* description, const PlayerSetuperHelper* defaultDescription,
                        engine::GameObject* uiRoot = nullptr);

    // Moves the placeholder under the new parent, keeping its local pose.
    static void ReplacePlaceholder(engine::Transform* placeholder, engine::Transform* newParent);
    // A copy of the placeholder under the new parent with its local pose and name.
    static engine::Transform* CopyPlaceholder(const engine::Transform* placeholder, engine::Transform* newParent);

private:
    static engine::GameObject* UIRoot(engine::GameObject* uiRoot);
};

}  // namespace Game::Tools
