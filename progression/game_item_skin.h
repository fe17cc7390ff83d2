// A clothes or accessory item of the catalogue that a hero can wear; abilities name the ones
// they need.
#pragma once

#include "progression/game_item.h"

namespace Game::Items {

class GameItemSkin : public GameItem {
public:
    static void Describe(engine::TypeBuilder<GameItemSkin>&) {}
};

}  // namespace Game::Items
