/*
 * Registers the skin item type, which describes no fields of its own.
 */
#include "progression/game_item_skin.h"

ENGINE_TYPE(Game::Items::GameItemSkin, Game::Items::GameItem)
