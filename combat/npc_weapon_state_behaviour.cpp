/*
 * Resolves the weapon controller by going from the animator to its NPC, then to the NPC's current
 * controller if that is a smart one.
 */
#include "combat/npc_weapon_state_behaviour.h"

#include "combat/base_npc.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/smart_humanoid_weapon_controller.h"
#include "core/pool_manager.h"

using namespace engine;

namespace Game::Enemy {

using Game::GlobalComponent::PoolManager;

void NPCWeaponStateBehaviour::FindWeaponController(Animator* animator) {
    BaseNPC* npc = animator ? animator->GetComponent<BaseNPC>() : nullptr;
    auto* smart = npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
    SmartHumanoidWeaponController* current = smart ? smart->WeaponController.Get() : nullptr;
    // An unchanged controller ends here, so repeated state entries do not add another callback for
    // it.
    if (weaponController.Get() == current) return;
    // Stored before the pool check, so losing the smart controller also clears the old reference.
    weaponController = current;
    PoolManager* pools = PoolManager::TryInstance();
    if (!current || !pools) return;
    // Only the behaviour is captured, so the callback fits the function's own room.
    pools->AddBeforeReturnEvent(npc->gameObject(), {this, "ForgetWeaponController", [self = Ref<NPCWeaponStateBehaviour>(this)](GameObject*) {
                                                        if (NPCWeaponStateBehaviour* behaviour = self.Get()) behaviour->weaponController = nullptr;
                                                    }});
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::NPCWeaponStateBehaviour, engine::StateMachineBehaviour)
