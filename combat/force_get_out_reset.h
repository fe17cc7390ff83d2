// On an NPC's vehicle-exit states: near the end of the exit the forced-exit flag "ForceGet"
// clears, and the body may move again.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"

namespace Game::Enemy {

class ForceGetOutReset : public engine::StateMachineBehaviour {
public:
    // The part of the exit after which the flag clears.
    static constexpr float ResetTime = 0.9f;

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

    static void Describe(engine::TypeBuilder<ForceGetOutReset>&) {}

private:
    bool reseted = false;
};

}  // namespace Game::Enemy
