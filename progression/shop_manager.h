// The shop: the stored tables of bought items (item ID to owned count, one table for items priced
// in money and one for those priced in gems), the purchase and the grant. Ammunition reserves and
// unlocked weapon slots are kept as these counts.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <map>
#include <string_view>

namespace Game::Items {
class GameItem;
}

namespace Game::Shop {

struct ShopIcons {
    engine::Ref<engine::Sprite> Money;
    engine::Ref<engine::Sprite> Gems;
    engine::Ref<engine::Sprite> LockedSlotSprite;

    static void Describe(engine::TypeBuilder<ShopIcons>& t);
};

class ShopManager : public engine::Behaviour {
public:
    static constexpr std::string_view BIKeysArrayName = "BoughtItemsKeys";
    static constexpr std::string_view BIValuesArrayName = "BoughtItemsValues";
    static constexpr std::string_view GemsPrefix = "Gems";
    static constexpr std::string_view BoughtItemsKeys = BIKeysArrayName;
    static constexpr std::string_view GemsBoughtItemsKeys = "GemsBoughtItemsKeys";
    static constexpr std::string_view GemsBoughtItemsValues = "GemsBoughtItemsValues";

    bool ShowDebug = false;
    Shop::ShopIcons ShopIcons;

    // The registered shop; else the first one in the scene, then registered.
    static ShopManager* Instance();
    void Awake() override;

    // The tables, loaded from storage on first use.
    static const std::map<int, int>& BoughtItemsCoins();
    static const std::map<int, int>& BoughtItemsGems();

    // The table of the item's currency holds its ID.
    static bool BoughtAlredy(const Items::GameItem* item);
    // The owned count in the chosen table; 0 when absent.
    static int GetBIValue(int id, bool inGems);
    // Sets the count in the money table and saves.
    static void SetBIValue(int id, int value);
    static void SaveBI();
    static void LoadBI();
    // Clears the stored key arrays; the tables in memory are read again on their next use.
    static void ClearBI(bool coinsOnly);

    bool ItemAvailableForBuy(const Items::GameItem* item) const;
    bool EnoughMoneyToBuyItem(const Items::GameItem* item) const;
    // Charges the price and gives the item; the callers check availability and balance.
    void Buy(Items::GameItem* item);
    // Adds one stack to the owned count (an item owned once stays as it is) and saves.
    void Give(Items::GameItem* item, bool onBuy);

    static void Describe(engine::TypeBuilder<ShopManager>& t);

private:
    static std::map<int, int>& Table(bool inGems);

    static inline SceneSingleton<ShopManager> instance{"ShopManager"};
};

}  // namespace Game::Shop
