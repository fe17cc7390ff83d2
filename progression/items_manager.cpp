/*
 * Builds the catalogue's index from the item components below its object and answers lookups by ID
 * from it. Init does this once: each item is added to the map and then started. An item whose ID
 * is taken gets its object's instance ID and one more try.
 */
#include "progression/items_manager.h"

#include "progression/game_item.h"

#include <string>

using namespace engine;

namespace Game::Items {

ItemsManager* ItemsManager::Instance() { return instance.GetOrFind(); }

void ItemsManager::Init() {
    if (inited) return;
    inited = true;
    instance.Register(this);
    AssembleGameitems();
}

const std::map<int, Ref<GameItem>>& ItemsManager::AssembleGameitems() {
    // Without the clear, a second assembly would find each ID taken by the item itself and replace
    // it.
    Items.clear();
    for (GameItem* item : gameObject()->GetComponentsInChildren<GameItem>()) {
        AddItem(item);
        item->Init();
    }
    return Items;
}

bool ItemsManager::AddItem(GameItem* item) {
    if (Items.contains(item->ID)) {
        if (ShowDebug) Debug::LogWarning(item->ShopVariables.Name + " - предмет с таким ID уже сеществует. Пытаюсь переполучить ID.", this);
        GenerateID(item);
    }
    // GenerateID wrote the new ID into the item, so this second lookup tests the replacement, not
    // the ID that clashed.
    if (!Items.contains(item->ID)) {
        Items.emplace(item->ID, item);
        if (ShowDebug) Debug::Log(std::to_string(item->ID) + " Added item name : " + item->gameObject()->name(), this);
        return true;
    }
    if (ShowDebug) Debug::LogError(item->ShopVariables.Name + " не добавлен. Предмет с таким ID уже сеществует.", this);
    return false;
}

GameItem* ItemsManager::GetItem(int id) const {
    const auto found = Items.find(id);
    return found == Items.end() ? nullptr : found->second.Get();
}

int ItemsManager::GenerateID(GameItem* item) {
    item->ID = item->gameObject()->GetInstanceID();
    return item->ID;
}

void ItemsManager::Describe(TypeBuilder<ItemsManager>& t) { t.Field("ShowDebug", &ItemsManager::ShowDebug); }

}  // namespace Game::Items

ENGINE_TYPE(Game::Items::ItemsManager, engine::Behaviour)
