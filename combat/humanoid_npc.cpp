/*
 * Passes an animation's smash call on to the body of the NPC's current controller.
 */
#include "combat/humanoid_npc.h"

#include "combat/base_status_npc.h"
#include "combat/smart_humanoid_controller.h"

namespace Game::Enemy {

void HumanoidNPC::Awake() {
    BaseNPC::Awake();
    smashIgnored.assign(1, gameObject());
}

void HumanoidNPC::Smash() {
    // Under another kind of controller, or without a body, the call does nothing.
    auto* smart = dynamic_cast<SmartHumanoidController*>(CurrentController());
    SmartHumanoidAnimationController* body = smart ? smart->AnimationController.Get() : nullptr;
    // The ignore list was filled in Awake with this NPC's object.
    if (body) body->Smash(StatusNpc.Get(), smashIgnored);
}

void HumanoidNPC::Describe(engine::TypeBuilder<HumanoidNPC>& t) { t.Method("Smash", &HumanoidNPC::Smash); }

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::HumanoidNPC, Game::Enemy::BaseNPC)
