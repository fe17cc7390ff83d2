/*
 * Sells catalogue items and remembers what was bought, in one table of counts per currency, keyed
 * by item ID. Each table is read from the store on first use and written back after each change as
 * two parallel arrays. A purchase runs from the availability and balance checks, which the caller
 * makes, through Buy, which takes the price, to Give, which raises the count, tells the item and
 * saves. Having an entry in the table of its currency is what makes an item bought, whatever the
 * count.
 */
#include "progression/shop_manager.h"

#include "core/base_profile.h"
#include "platform/render.h"
#include "progression/game_item.h"
#include "progression/items_manager.h"
#include "progression/player_info_manager.h"

#include <string>
#include <vector>

using namespace engine;

namespace Game::Shop {

namespace {

// The tables read from the stored settings live with the runtime that read them, so that another
// runtime (another data folder) reads its own; without a runtime there is one set.
struct BoughtItems : engine::EngineSystem {
    // The default constructor serves the set used without a runtime; the other one is for the set
    // that a runtime owns.
    BoughtItems() = default;
    explicit BoughtItems(engine::Runtime&) {}
    std::map<int, int> coins;
    std::map<int, int> gems;
    bool loaded = false;
};

BoughtItems& Tables() {
    if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) return runtime->System<BoughtItems>();
    static BoughtItems outside;
    return outside;
}

std::string GemsKey(std::string_view key) { return std::string(ShopManager::GemsPrefix) + std::string(key); }

// Position ties the two arrays together: counts of 1 for item 5 and 20 for item 9 are stored as
// keys 5, 9 and values 1, 20. Both must come from the same pass over the table.
void StoreTable(const std::map<int, int>& table, std::string_view keysName, std::string_view valuesName) {
    std::vector<int> keys;
    std::vector<int> values;
    for (const auto& [id, count] : table) {
        keys.push_back(id);
        values.push_back(count);
    }
    BaseProfile::StoreArray(keys, keysName);
    BaseProfile::StoreArray(values, valuesName);
}

std::map<int, int> ReadTable(std::string_view keysName, std::string_view valuesName) {
    const std::vector<int> keys = BaseProfile::ResolveArray<int>(keysName);
    const std::vector<int> values = BaseProfile::ResolveArray<int>(valuesName);
    std::map<int, int> table;
    // Keys without a count are dropped; every pair that was written together is kept.
    if (values.size() < keys.size()) {
        Debug::LogError("ShopManager: " + std::to_string(values.size()) + " stored " + std::string(valuesName) + " for " +
                        std::to_string(keys.size()) + " " + std::string(keysName) + "; the keys without a count are dropped");
    }
    // Counts beyond the last key are ignored, and for a key stored twice the later count wins.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) table[keys[i]] = values[i];
    return table;
}

}  // namespace

void ShopIcons::Describe(TypeBuilder<ShopIcons>& t) {
    t.Field("Money", &ShopIcons::Money);
    t.Field("Gems", &ShopIcons::Gems);
    t.Field("LockedSlotSprite", &ShopIcons::LockedSlotSprite);
}

ShopManager* ShopManager::Instance() { return instance.GetOrFind(); }

void ShopManager::Awake() {
    instance.Register(this);
    // The tables first: the catalogue's ammunition items make reserves that read them.
    LoadBI();
    if (auto* catalogue = Items::ItemsManager::Instance()) catalogue->Init();
}

std::map<int, int>& ShopManager::Table(bool inGems) {
    if (!Tables().loaded) LoadBI();
    return inGems ? Tables().gems : Tables().coins;
}

const std::map<int, int>& ShopManager::BoughtItemsCoins() { return Table(false); }
const std::map<int, int>& ShopManager::BoughtItemsGems() { return Table(true); }

bool ShopManager::BoughtAlredy(const Items::GameItem* item) {
    return item && Table(item->ShopVariables.gemPrice).contains(item->ID);
}

// Uses find and not the index operator, which would insert a 0 entry and so make the item count as
// bought.
int ShopManager::GetBIValue(int id, bool inGems) {
    const auto& table = Table(inGems);
    const auto found = table.find(id);
    return found == table.end() ? 0 : found->second;
}

// Replaces the count in the coin table and leaves the gem table alone. An item set to 0 keeps its
// entry and still counts as bought.
void ShopManager::SetBIValue(int id, int value) {
    Table(false)[id] = value;
    SaveBI();
}

void ShopManager::SaveBI() {
    // Table reads the store first if that has not happened yet, so an early save cannot replace
    // stored counts with empty tables.
    StoreTable(Table(false), BIKeysArrayName, BIValuesArrayName);
    StoreTable(Table(true), GemsKey(BIKeysArrayName), GemsKey(BIValuesArrayName));
}

void ShopManager::LoadBI() {
    // Must use Tables() here: Table() calls LoadBI while the loaded flag is false, which would
    // recurse without end.
    BoughtItems& tables = Tables();
    tables.coins = ReadTable(BIKeysArrayName, BIValuesArrayName);
    tables.gems = ReadTable(GemsKey(BIKeysArrayName), GemsKey(BIValuesArrayName));
    tables.loaded = true;
}

void ShopManager::ClearBI(bool coinsOnly) {
    // Clearing the keys is enough, because ReadTable makes entries only for keys; counts left
    // behind without them are ignored.
    BaseProfile::ClearArray(BIKeysArrayName);
    if (!coinsOnly) BaseProfile::ClearArray(GemsBoughtItemsKeys);
    // Kept counts would be written back by the next save.
    Tables().loaded = false;
}

bool ShopManager::ItemAvailableForBuy(const Items::GameItem* item) const {
    if (!item) return false;
    const Items::ShopVariables& shop = item->ShopVariables;
    // The level and VIP requirements apply to the first purchase only. An owned item is judged by
    // its amount limit and its own CanBeBought.
    if (!BoughtAlredy(item)) {
        auto& info = Character::PlayerInfoManager::Instance();
        return shop.playerLvl <= info.GetInfoValue(Character::PlayerInfoType::LvL) &&
               shop.VipLvl <= info.GetInfoValue(Character::PlayerInfoType::VipLvL) && item->CanBeBought();
    }
    // For an owned item a MaxAmount of 0 means no limit, and 1 means that it is bought once and
    // never again.
    if (shop.MaxAmount == 0) return item->CanBeBought();
    if (shop.MaxAmount < 2) return false;
    // The count after the purchase must stay below MaxAmount. With a limit of 100 and stacks of
    // 20, an owner of 60 may buy, as 80 is below 100, but an owner of 80 may not.
    return GetBIValue(item->ID, shop.gemPrice) + shop.PerStackAmount < shop.MaxAmount && item->CanBeBought();
}

bool ShopManager::EnoughMoneyToBuyItem(const Items::GameItem* item) const {
    if (!item) return false;
    const int balance = item->ShopVariables.gemPrice ? Character::PlayerInfoManager::Gems() : Character::PlayerInfoManager::Money();
    return item->ShopVariables.price <= balance;
}

// Takes the price without asking ItemAvailableForBuy or EnoughMoneyToBuyItem, so the caller must
// have asked both. The new balance goes through the info manager, which stores a drop at once and
// calls the balance listeners before the item is given.
void ShopManager::Buy(Items::GameItem* item) {
    if (!item) return;
    if (ShowDebug) Debug::Log("try buy item " + item->gameObject()->name());
    const int cost = item->ShopVariables.price;
    if (item->ShopVariables.gemPrice) {
        Character::PlayerInfoManager::SetGems(Character::PlayerInfoManager::Gems() - cost);
    } else {
        Character::PlayerInfoManager::SetMoney(Character::PlayerInfoManager::Money() - cost);
    }
    Give(item, true);
}

void ShopManager::Give(Items::GameItem* item, bool onBuy) {
    if (!item) return;
    std::map<int, int>& table = Table(item->ShopVariables.gemPrice);
    // A first copy starts at PerStackAmount and later ones add it: stacks of 30 go 30, 60, 90. An
    // owned item with a MaxAmount of 1 ends here, with no OnBuy and no save. No upper limit is
    // applied to the others.
    if (const auto owned = table.find(item->ID); owned != table.end()) {
        if (item->ShopVariables.MaxAmount == 1) return;
        owned->second += item->ShopVariables.PerStackAmount;
    } else {
        table[item->ID] = item->ShopVariables.PerStackAmount;
    }
    // Comes after the count, so that an OnBuy that reads the table finds the new amount, and
    // before the save, so that counts it changes are stored as well.
    item->OnBuy();
    if (ShowDebug) Debug::Log("Saving player info");
    SaveBI();
}

void ShopManager::Describe(TypeBuilder<ShopManager>& t) {
    t.Field("ShowDebug", &ShopManager::ShowDebug);
    t.Field("ShopIcons", &ShopManager::ShopIcons);
}

namespace {
// The lambda supplies the argument that the reset step cannot pass: false, so that the gem
// purchases are cleared along with the coin ones.
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearBoughtItems,
                                                    [] { ShopManager::ClearBI(false); });
}  // namespace

}  // namespace Game::Shop

ENGINE_TYPE(Game::Shop::ShopIcons, void)
ENGINE_TYPE(Game::Shop::ShopManager, engine::Behaviour)
