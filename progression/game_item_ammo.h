// An ammunition item of the catalogue; its bought count is the hero's reserve of its kind.
#pragma once

#include "combat/ammo_types.h"
#include "progression/game_item.h"

namespace Game::Items {

class GameItemAmmo : public GameItem {
public:
    Weapons::AmmoTypes AmmoType = Weapons::AmmoTypes::None;

    // Gives the ammunition manager a reserve of this kind when it has none.
    void Init() override;

    static void Describe(engine::TypeBuilder<GameItemAmmo>& t);
};

}  // namespace Game::Items
