// On the animation state of a landing: the current hero's controller shows the landing effect.
#pragma once

#include "platform/animation.h"

class GroundedAssistant : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

    static void Describe(engine::TypeBuilder<GroundedAssistant>&) {}
};
