// The scene's shared ammunition reserves of the hero, one container per kind, as children. The
// counts are stored on every change, again when the level screen pauses and when a reserve goes
// with its scene.
#pragma once

#include "combat/ammo_types.h"
#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <vector>

namespace Game::Items {
class GameItemAmmo;
}

namespace Game::Weapons {

class JointAmmoContainer;

class AmmoManager : public engine::Behaviour {
public:
    // The registered manager; else the first one in the scene, then registered.
    static AmmoManager* Instance();

    void Awake() override { instance.Register(this); }
    void Start() override;
    void OnDestroy() override;

    JointAmmoContainer* GetContainer(AmmoTypes type);
    // A reserve of the item's kind when none exists: a child named by the kind, holding the
    // stored count (one pack when nothing is stored yet).
    void CreateContainer(Items::GameItemAmmo* item);
    // One pack of the item to the reserve of its kind; a new reserve when there is none.
    void AddContainer(Items::GameItemAmmo* item);
    // One pack to the reserve of the type, and the held gun's text when it uses that type.
    void AddAmmo(AmmoTypes type);
    // The reserve of the type takes the purchases made since it was last read.
    void UpdateAmmo(AmmoTypes type);
    void SaveAll();

private:
    void Init();
    void RefreshAmmoText(AmmoTypes type) const;

    static inline SceneSingleton<AmmoManager> instance{"AmmoManager", SingletonWins::First};
    std::vector<engine::Ref<JointAmmoContainer>> ammoContainers;
    bool inited = false;
    engine::EventToken pauseSubscription = 0;
};

}  // namespace Game::Weapons
