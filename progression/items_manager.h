// The item catalogue: every item below the catalogue's object, indexed by ID and started once.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <map>

namespace Game::Items {

class GameItem;

class ItemsManager : public engine::Behaviour {
public:
    bool ShowDebug = false;

    // The registered catalogue; else the first one in the scene, then registered.
    static ItemsManager* Instance();
    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Clear(this); }

    // Once: collects the items and starts each.
    void Init();
    const std::map<int, engine::Ref<GameItem>>& AssembleGameitems();
    // False when the item stays out: its ID and the one it was given instead are both taken.
    bool AddItem(GameItem* item);
    // None for an ID the catalogue lacks.
    GameItem* GetItem(int id) const;
    static int GenerateID(GameItem* item);

    static void Describe(engine::TypeBuilder<ItemsManager>& t);

private:
    static inline SceneSingleton<ItemsManager> instance{"ItemsManager"};
    std::map<int, engine::Ref<GameItem>> Items;
    bool inited = false;
};

}  // namespace Game::Items
