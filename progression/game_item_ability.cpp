/*
 * Describes the fields an ability adds to a catalogue item, and registers it with GameItem as
 * base.
 */
#include "progression/game_item_ability.h"

namespace Game::Items {

void GameItemAbility::Describe(engine::TypeBuilder<GameItemAbility>& t) {
    t.Field("IsActive", &GameItemAbility::IsActive);
    t.Field("RelatedSkins", &GameItemAbility::RelatedSkins);
}

}  // namespace Game::Items

ENGINE_TYPE(Game::Items::GameItemAbility, Game::Items::GameItem)
