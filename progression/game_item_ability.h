// A superpower item of the catalogue: equipped into an active or a passive ability slot, it
// switches its power on, and off again when taken out. The base switches nothing.
#pragma once

#include "progression/game_item.h"
#include "progression/game_item_skin.h"

#include <vector>

namespace Game::Items {

class GameItemAbility : public GameItem {
public:
    // Goes into an active slot, else a passive one.
    bool IsActive = false;
    // The skins the ability needs worn.
    std::vector<engine::Ref<GameItemSkin>> RelatedSkins;

    virtual void Enable() {}
    virtual void Disable() {}

    static void Describe(engine::TypeBuilder<GameItemAbility>& t);
};

}  // namespace Game::Items
