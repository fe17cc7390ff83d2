// The hero's death in the "Game" scene: the interface's death panel and the city's points.
#include "hero/player.h"
#include "hero/player_die_manager.h"
#include "hero/player_manager.h"
#include "platform/engine.h"
#include "platform/temp_folder.h"
#include "progression/player_info_manager.h"
#include "ui/in_game_log_manager.h"
#include "ui/menu_panel_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Game::Character::PlayerInfoManager;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerDieManager;
using Game::Character::CharacterController::PlayerManager;
using Game::GlobalComponent::InGameLogManager;

namespace {

// Plays the hero's death through the real scene, from the fatal hit to the revival. SetUp loads
// the scene, waits until the managers exist and keeps raw pointers to the death manager and the
// hero. A test then sets the money, deals the hit and calls RunDeath, which steps frames until the
// manager clears deadEventTriggered. The hero's place and the money are read only after that.
class DeathScene : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.LoadScene("Game", LoadSceneMode::Single);
        runtime.Frame(0.02);
        runtime.Frame(0.02);
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "Game");
        deaths = PlayerDieManager::Instance();
        ASSERT_NE(deaths, nullptr);
        hero = PlayerManager::Instance()->Player.Get();
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(PlayerInfoManager::TryInstance(), nullptr);
        ASSERT_NE(deaths->Links.MenuManager.Get(), nullptr);
        // Another 30 x 0.02 = 0.6 s of game time passes before a test acts.
        for (int i = 0; i < 30; ++i) runtime.Frame(0.02);
    }

    // The message as it changes, until the routine has ended.
    std::vector<std::string> RunDeath() {
        std::vector<std::string> typed;
        // The empty list forces at least one frame even if the flag is not set yet. The cap of
        // 1500 frames, 30 s of game time, keeps a routine that does not end from hanging the test.
        for (int i = 0; i < 1500 && (deaths->deadEventTriggered || typed.empty()); ++i) {
            runtime.Frame(0.02);
            const std::string& now = deaths->Links.DeadMessageText->text;
            if (typed.empty() || typed.back() != now) typed.push_back(now);
        }
        return typed;
    }

    // Drops the height, so distances compare only the place on the map.
    Vector3 Flat(Vector3 v) const { return {v.x, 0, v.z}; }

    // Members are destroyed in reverse order: the runtime ends while the data folder and the log
    // capture still exist.
    LogCapture log;
    TestDataFolder data;
    Runtime runtime;
    PlayerDieManager* deaths = nullptr;
    Player* hero = nullptr;
};

// Shot in the street: the panel types its message over the black screen, the hero is back at the
// hospital, charged, and the game's panel is open again.
TEST_F(DeathScene, ShotTheHeroComesBackAtTheHospitalCharged) {
    PlayerInfoManager::SetMoney(600);
    MenuPanelManager* menu = deaths->Links.MenuManager.Get();
    Animator* gamePanel = menu->GetCurrentPanel();
    ASSERT_NE(gamePanel, nullptr);
    hero->OnHit(DamageType::Bullet, nullptr, 100000, Vector3::zero, Vector3::zero, 0);
    ASSERT_TRUE(hero->Dead);
    EXPECT_EQ(menu->GetCurrentPanel(), deaths->Links.DeadPanel.Get());
    const std::vector<std::string> typed = RunDeath();
    ASSERT_FALSE(deaths->deadEventTriggered);
    EXPECT_NE(std::find(typed.begin(), typed.end(), deaths->DeadMessage), typed.end()) << "typed in full";
    EXPECT_FALSE(hero->Dead);
    EXPECT_LT(Vector3::Distance(Flat(hero->transform()->position()), Flat(deaths->HospitalRessurectPoint->position())), 1.0f);
    // 600 - 500 = 100, the same charge as the "-500 money" line looked for below.
    EXPECT_EQ(PlayerInfoManager::Money(), 100);
    EXPECT_EQ(menu->GetCurrentPanel(), gamePanel);
    EXPECT_EQ(deaths->Links.BlackScreen->color.a, 0);
    bool charged = false;
    for (const auto& line : InGameLogManager::Instance().Shown()) charged = charged || line->text == "-500 money";
    EXPECT_TRUE(charged);
    for (const LogEntry& entry : log.entries()) EXPECT_NE(entry.type, LogType::Exception) << entry.message;
}

// Drowned: back at the nearest of the city's ports, free.
TEST_F(DeathScene, DrownedTheHeroComesBackAtTheNearestPort) {
    PlayerInfoManager::SetMoney(600);
    ASSERT_EQ(deaths->Ports.size(), 3u);
    const Vector3 east = deaths->Ports[2]->position();
    // About 31.6 away from the port on the map (10 and 30 along the axes), so the check within 1.0
    // cannot pass unless the hero was moved.
    hero->PlaceAt(east + Vector3(10, 1, 30));
    runtime.Frame(0.02);
    hero->OnHit(DamageType::Water, nullptr, 100000, Vector3::zero, Vector3::zero, 0);
    RunDeath();
    EXPECT_FALSE(hero->Dead);
    EXPECT_LT(Vector3::Distance(Flat(hero->transform()->position()), Flat(east)), 1.0f);
    EXPECT_EQ(PlayerInfoManager::Money(), 600);
}

}  // namespace
