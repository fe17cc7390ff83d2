// The scene's shared ammunition reserves of the hero, one container per kind, as children.
#pragma once

#include "combat/ammo_types.h"
#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <vector>

namespace Game::Weapons {

class JointAmmoContainer;

class AmmoManager : public engine::Behaviour {
public:
    // The registered manager; else the first one in the scene, then registered.
    static AmmoManager* Instance();

    void Awake() override { instance.Register(this); }

    JointAmmoContainer* GetContainer(AmmoTypes type);
    void AddAmmo(AmmoTypes type);

private:
    void Init();

    static inline SceneSingleton<AmmoManager> instance{"AmmoManager", SingletonWins::First};
    std::vector<engine::Ref<JointAmmoContainer>> ammoContainers;
    bool inited = false;
};

}  // namespace Game::Weapons
