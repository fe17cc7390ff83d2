// A small world of damageable entities for the hero's tests.
#pragma once

#include "combat/base_status_npc.h"
#include "hero/animation_controller.h"
#include "hero/entity_fixture.h"
#include "hero/entity_manager.h"
#include "hero/factions_manager.h"
#include "hero/human.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "input/input_manager.h"
#include "platform/engine_test_support.h"
#include "platform/temp_folder.h"

#include <string>
#include <string_view>

namespace hero_test {

// A logical input held until the next write, as the preset would leave it.
inline void HoldInput(InputType type, InputValue value) {
    Input& record = InputManager::Instance()->GetInput(type);
    record.Valid = true;
    record.Value = value;
}

// The hero's template on a flat street, set up as the hero switch does.
inline engine::GameObject* HeroOnStreet(engine::Runtime& runtime, std::string_view templatePath = "Characters/Hero") {
    using namespace engine;
    GameObject* street = GameObject::Create("Street");
    street->SetLayer(LayerMask::NameToLayer("Terrain"));
    street->transform()->SetPosition({0, -0.5f, 0});
    street->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    GameObject* hero = Instantiate(runtime.LoadTemplate(templatePath));
    hero->GetComponent<Game::Character::CharacterController::AnimationController>()->Initialization();
    hero->GetComponent<Game::Character::CharacterController::Player>()->Initialization(true);
    return hero;
}

using namespace engine;
using namespace Game::Character::CharacterController;
using Game::Character::Extras::EntityManager;

// An NPC status that counts the alarms it hears.
class CountingNPC : public Game::Enemy::BaseStatusNPC {
public:
    int alarms = 0;
    void OnStatusAlarm(HitEntity* disturber) override { ++alarms; }
};

class HeroWorld : public engine::testing::EngineTest {
protected:
    // The outside services a hero's skills and switches ask (the ads among them) keep their
    // files in the data folder: a test's own.
    const engine::TestDataFolder data;

    HeroWorld() {
        factions = GameObject::Create("Factions")->AddComponent<FactionsManager>();
    }

    template <class T = HitEntity>
    T* Make(const std::string& name, Faction faction, Vector3 position = Vector3::zero) {
        return hero_test::MakeEntity<T>(name, faction, position);
    }

    CountingNPC* MakeNPC(const std::string& name, Faction faction, Vector3 position, Game::Enemy::ActionType temper) {
        CountingNPC* npc = Make<CountingNPC>(name, faction, position);
        npc->BaseNPC = npc->gameObject()->AddComponent<Game::Enemy::BaseNPC>();
        npc->BaseNPC->SpecificNpcLinks = npc->gameObject()->AddComponent<Game::Enemy::SpecificNPCLinks>();
        npc->BaseNPC->SpecificNpcLinks->SmartActionType = temper;
        return npc;
    }

    // The hero: a local human registered as the player's body.
    Human* MakeHero(Vector3 position = Vector3::zero) {
        Human* hero = Make<Human>("Hero", Faction::Player, position);
        EntityManager::Instance().RegisterPlayer(hero);
        return hero;
    }

    // The scene's hero manager with a hero at `position` whose sight walls on `blockingLayer` stop.
    PlayerManager* MakeOnlooker(Vector3 position = Vector3::zero, int blockingLayer = kWallLayer) {
        GameObject* hero = GameObject::Create("Onlooker");
        hero->transform()->SetPosition(position);
        hero->AddComponent<Player>();
        auto* manager = GameObject::Create("Managers")->AddComponent<PlayerManager>();
        manager->PlayerSignlineMask = 1 << blockingLayer;
        return manager;
    }

    // A wall across the x axis at x, 10 units wide and high.
    GameObject* MakeWall(float x, int layer = kWallLayer) {
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(layer);
        wall->transform()->SetPosition({x, 0, 0});
        wall->AddComponent<BoxCollider>()->SetSize({0.5f, 10, 10});
        return wall;
    }

    static constexpr int kWallLayer = 8;

    FactionsManager* factions = nullptr;
};

}  // namespace hero_test
