// The hero's way into vehicles, as far as the game has vehicles to get into: for now only
// whether the hero sits in one. The sequences that seat the hero and take it out set and clear
// `sitInVehicle`; until they exist it stays false, which is the hero on foot.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

namespace Game::Character {

class PlayerInteractionsManager : public engine::Behaviour {
public:
    // The registered manager, else the first one in the scene (then registered); none without one.
    static PlayerInteractionsManager* Instance();

    void Awake() override;

    static void Describe(engine::TypeBuilder<PlayerInteractionsManager>& t);

    // The hero has settled into the seat of the vehicle it is in.
    bool sitInVehicle = false;

private:
    static inline SceneSingleton<PlayerInteractionsManager> instance{"PlayerInteractionsManager"};
};

}  // namespace Game::Character
