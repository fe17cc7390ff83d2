// A catalogue item: what the player can buy, be given or equip, keyed by its ID.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

#include <cstdint>
#include <string>

namespace Game::Items {

enum class ItemsTypes : std::int32_t {
    None = -1,
    Weapon = 0,
    PatronContainer = 1,
    Clothes = 2,
    Accessory = 3,
    Ability = 4,
    Pack = 5,
    Bonus = 6,
    PowerUp = 7,
    Vehicle = 8,
    Money = 9,
};

// How and for what the shop sells an item.
struct ShopVariables {
    bool isDivision = false;
    bool HideInShop = false;
    int price = 0;
    bool gemPrice = false;
    bool InstantEquip = false;
    std::string Name;
    engine::Ref<engine::Sprite> ItemIcon;
    // 1: owned once; 0: unlimited; otherwise a stack cap.
    int MaxAmount = 1;
    // Added to the bought count per purchase.
    int PerStackAmount = 1;
    std::string Description;
    int playerLvl = 1;
    int VipLvl = 0;

    static void Describe(engine::TypeBuilder<ShopVariables>& t);
};

class GameItem : public engine::Behaviour {
public:
    int ID = 0;
    ItemsTypes Type = ItemsTypes::None;
    Items::ShopVariables ShopVariables;

    virtual bool CanBeBought() const { return true; }
    // Once per item when the catalogue is assembled.
    virtual void Init() {}
    // After the item is given.
    virtual void OnBuy() {}

    static void Describe(engine::TypeBuilder<GameItem>& t);
};

}  // namespace Game::Items
