// Follows the hero's powers for the run report, from what the hero shows of itself each frame:
// rope flights and drags, seconds gliding and in super flight, the highest point it reached,
// walls climbed, pull-ups over a top edge, vaults, the guard's corrections of passes through
// walls, and get-ups from a knock-down.
#pragma once

#include "hero/animation_controller.h"
#include "platform/engine.h"
#include "platform/json_fwd.h"

class DontGoThroughThings;

namespace Game::Character::CharacterController {
class Player;
}

namespace app {

class PowersRecorder {
public:
    // Finds the hero, once per scene the run goes through; a scene without one records nothing.
    void Attach();
    // Once per frame, with the frame's game time.
    void Sample(float deltaTime);
    // Whether the run met a hero.
    bool attached() const { return seen; }
    engine::Json ToJson() const;

    int ropeFlights = 0;
    int drags = 0;
    float secondsGliding = 0;
    float secondsFlying = 0;
    float highestPoint = 0;
    int wallsClimbed = 0;
    int pullUps = 0;
    int vaults = 0;
    int getUps = 0;

private:
    using AnimationController = Game::Character::CharacterController::AnimationController;

    engine::Ref<Game::Character::CharacterController::Player> hero;
    engine::Ref<AnimationController> body;
    engine::Ref<DontGoThroughThings> guard;
    bool seen = false;
    bool heightSeen = false;
    AnimationController::RopeShootState lastRope = AnimationController::RopeShootState::Default;
    bool wasClimbing = false;
    bool wasPullingUp = false;
    bool wasVaulting = false;
    bool wasDown = false;
};

}  // namespace app
