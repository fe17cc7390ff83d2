// A small level for the rewards and the quest screens: pools, the message log, the player's
// values and the catalogue, on a fresh store.
#pragma once

#include "core/pool_manager.h"
#include "core/profile_fixture.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "progression/game_item.h"
#include "progression/items_manager.h"
#include "progression/player_info_manager.h"
#include "progression/shop_manager.h"
#include "ui/in_game_log_manager.h"

#include <memory>
#include <string>
#include <vector>

namespace reward_testing {

// Builds its level anew for each test. The runtime is made after the base SetUp and destroyed
// before the base TearDown, so its objects live and die while the base fixture is in force. A
// class derived from this one that overrides SetUp has to call this version first, since the
// pointers below are null until then.
class RewardWorld : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        runtime = std::make_unique<engine::Runtime>();
        Game::Shop::ShopManager::LoadBI();
        engine::GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
        info = engine::GameObject::Create("Info")->AddComponent<Game::Character::PlayerInfoManager>();
        catalogueRoot = engine::GameObject::Create("Items");
        catalogue = catalogueRoot->AddComponent<Game::Items::ItemsManager>();
        engine::GameObject* panel = engine::GameObject::Create("Log");
        panel->AddComponent<engine::RectTransform>();
        log = panel->AddComponent<Game::GlobalComponent::InGameLogManager>();
        engine::GameObject* line = engine::GameObject::Create("Line", panel->transform());
        line->AddComponent<engine::RectTransform>();
        log->TextSample = line->AddComponent<engine::Text>();
        // The sample line is only a pattern for the log's lines, so it is switched off.
        line->SetActive(false);
        log->StartTextPosition = engine::GameObject::Create("Start", panel->transform())->AddComponent<engine::RectTransform>();
        log->InGameLogPanel = panel;
    }
    void TearDown() override {
        runtime.reset();
        ProfileTest::TearDown();
    }

    void Step(int frames = 1) {
        // A frame is 0.02 s, so 50 frames make one second.
        for (int i = 0; i < frames; ++i) runtime->Frame(0.02);
    }

    // An item of the catalogue; call `catalogue->Init()` once all are made.
    template <class T = Game::Items::GameItem>
    T* MakeItem(int id, const std::string& name) {
        // Items hang below the object that carries ItemsManager. T may be another component type,
        // as long as it has ID and ShopVariables; ids are not checked for duplicates here.
        engine::GameObject* object = engine::GameObject::Create(name, catalogueRoot->transform());
        T* item = object->AddComponent<T>();
        item->ID = id;
        item->ShopVariables.Name = name;
        item->ShopVariables.PerStackAmount = 1;
        return item;
    }

    // The texts of the log's queued lines, in order.
    std::vector<std::string> Logged() const {
        // The texts are copied, so the result stays usable after the log changes its queue.
        std::vector<std::string> texts;
        for (const auto& line : log->Queued()) texts.push_back(line->text);
        return texts;
    }

    // Owns the objects behind the raw pointers below, which must not be used once TearDown has
    // reset it.
    std::unique_ptr<engine::Runtime> runtime;
    Game::Character::PlayerInfoManager* info = nullptr;
    engine::GameObject* catalogueRoot = nullptr;
    Game::Items::ItemsManager* catalogue = nullptr;
    Game::GlobalComponent::InGameLogManager* log = nullptr;
};

}  // namespace reward_testing
