#include "combat/ammo_manager.h"

#include "combat/joint_ammo_container.h"

namespace Game::Weapons {

AmmoManager* AmmoManager::Instance() {
    return instance.GetOrFind();
}

void AmmoManager::Init() {
    if (inited) return;
    for (JointAmmoContainer* container : gameObject()->GetComponentsInChildren<JointAmmoContainer>(true)) {
        ammoContainers.emplace_back(container);
        container->UpdateAmmo();
    }
    inited = true;
}

JointAmmoContainer* AmmoManager::GetContainer(AmmoTypes type) {
    Init();
    for (const auto& container : ammoContainers) {
        if (container && container->AmmoType == type) return container.Get();
    }
    return nullptr;
}

void AmmoManager::AddAmmo(AmmoTypes) {
    Init();
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::AmmoManager, engine::Behaviour)
