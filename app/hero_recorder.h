// Follows the scene's hero for the run report: the distance it covered on its feet, the move
// states and animator states it went through, the damage its hard landings did and how often
// it was knocked down.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/json_fwd.h"

#include <bitset>
#include <vector>

namespace Game::Character::CharacterController {
class Player;
}

namespace app {

class HeroRecorder {
public:
    // Finds the hero, once per scene the run goes through; a scene without one records nothing.
    // The hero's damage event keeps the recorder's listener, so the recorder must outlive the
    // scene's objects or the runtime.
    void Attach();
    // Once per frame.
    void Sample();
    // Whether the run met a hero.
    bool attached() const { return seen; }
    engine::Json ToJson() const;

    float distance = 0;
    float fallDamage = 0;
    int knockDowns = 0;

private:
    engine::Ref<Game::Character::CharacterController::Player> hero;
    engine::Ref<engine::Animator> animator;
    engine::Vector3 last;
    bool seen = false;
    bool wasDown = false;
    bool wasActive = true;
    std::bitset<8> moveStates;
    std::vector<bool> animatorStates;
};

}  // namespace app
