/*
 * Describes a catalogue item and its shop terms to the engine's type system, field by field under
 * text names. The shop terms are a type of their own, held by the item as a single nested field.
 */
#include "progression/game_item.h"

#include "platform/render.h"

namespace Game::Items {

// The quoted names are separate from the members, so renaming a member leaves its text name
// unchanged.
void ShopVariables::Describe(engine::TypeBuilder<ShopVariables>& t) {
    t.Field("isDivision", &ShopVariables::isDivision);
    t.Field("HideInShop", &ShopVariables::HideInShop);
    t.Field("price", &ShopVariables::price);
    t.Field("gemPrice", &ShopVariables::gemPrice);
    t.Field("InstantEquip", &ShopVariables::InstantEquip);
    t.Field("Name", &ShopVariables::Name);
    t.Field("ItemIcon", &ShopVariables::ItemIcon);
    t.Field("MaxAmount", &ShopVariables::MaxAmount);
    t.Field("PerStackAmount", &ShopVariables::PerStackAmount);
    t.Field("Description", &ShopVariables::Description);
    t.Field("playerLvl", &ShopVariables::playerLvl);
    t.Field("VipLvl", &ShopVariables::VipLvl);
}

void GameItem::Describe(engine::TypeBuilder<GameItem>& t) {
    t.Field("ID", &GameItem::ID);
    t.Field("Type", &GameItem::Type);
    t.Field("ShopVariables", &GameItem::ShopVariables);
}

}  // namespace Game::Items

ENGINE_TYPE(Game::Items::ShopVariables, void)
ENGINE_TYPE(Game::Items::GameItem, engine::Behaviour)
