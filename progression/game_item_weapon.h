// A weapon of the catalogue: the template that goes into a weapon slot.
#pragma once

#include "progression/game_item.h"

namespace Game::Weapons {
class Weapon;
}

namespace Game::Items {

class GameItemWeapon : public GameItem {
public:
    engine::Ref<Weapons::Weapon> Weapon;

    static void Describe(engine::TypeBuilder<GameItemWeapon>& t);
};

}  // namespace Game::Items
