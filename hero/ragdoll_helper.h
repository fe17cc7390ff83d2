// The named bones of a humanoid model or ragdoll template, so that code need not find them by path.
#pragma once

#include "platform/engine.h"

namespace Game::Character::CharacterController {

class RagdollHelper : public engine::Component {
public:
    engine::Ref<engine::Transform> metaRig;
    engine::Ref<engine::Transform> hips;
    engine::Ref<engine::Transform> leftUpperArm;
    engine::Ref<engine::Transform> leftForeArm;
    engine::Ref<engine::Transform> leftArm;
    engine::Ref<engine::Transform> rightUpperArm;
    engine::Ref<engine::Transform> rightForeArm;
    engine::Ref<engine::Transform> rightArm;
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> chest;
    engine::Ref<engine::Transform> spine;

    static void Describe(engine::TypeBuilder<RagdollHelper>& t);
};

}  // namespace Game::Character::CharacterController
