/*
 * Holds no logic: it registers the bone references under their member names, so that a model's
 * data can fill them and other code can read them directly.
 */
#include "hero/ragdoll_helper.h"

namespace Game::Character::CharacterController {

void RagdollHelper::Describe(engine::TypeBuilder<RagdollHelper>& t) {
    t.Field("metaRig", &RagdollHelper::metaRig);
    t.Field("hips", &RagdollHelper::hips);
    t.Field("leftUpperArm", &RagdollHelper::leftUpperArm);
    t.Field("leftForeArm", &RagdollHelper::leftForeArm);
    t.Field("leftArm", &RagdollHelper::leftArm);
    t.Field("rightUpperArm", &RagdollHelper::rightUpperArm);
    t.Field("rightForeArm", &RagdollHelper::rightForeArm);
    t.Field("rightArm", &RagdollHelper::rightArm);
    t.Field("head", &RagdollHelper::head);
    t.Field("chest", &RagdollHelper::chest);
    t.Field("spine", &RagdollHelper::spine);
}

}  // namespace Game::Character::CharacterController

// Stands outside the namespace, hence the fully qualified name.
ENGINE_TYPE(Game::Character::CharacterController::RagdollHelper, engine::Component)
