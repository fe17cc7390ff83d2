// Runs the "Game" scene headless with a bot (at 50 frames a second unless told) and reads back its report.
#pragma once

#include "app/headless_runner.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace app_testing {

// The current hero's body (the scene's own until the start switch replaces it), or none.
inline const engine::GameObject* CurrentHero() {
    const auto* heroes = Game::Character::CharacterController::PlayerManager::Instance();
    return heroes && heroes->Player ? heroes->Player->gameObject() : nullptr;
}

// The report, or null when the run failed or wrote none (the failure is recorded).
inline engine::Json RunBot(const std::string& bot, double seconds, double fps = 50) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / (bot + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    app::Options options;
    options.headless = true;
    options.scene = "Game";
    options.seconds = seconds;
    options.fps = fps;
    options.bot = bot;
    options.dataDir = (folder / "data").string();
    options.reportPath = (folder / "report.json").string();
    const engine::TestDataFolder data;
    // Each run starts with nothing stored, as the game does in a new data folder.
    engine::Prefs::SetStore(std::make_unique<engine::MemoryPrefsStore>());
    const int code = app::RunHeadless(options);
    engine::Prefs::SetStore(nullptr);
    const auto text = engine::Files::ReadAllText(folder / "report.json");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(code, 0);
    if (code != 0 || !text) {
        ADD_FAILURE() << "the " << bot << " run wrote no report";
        return nullptr;
    }
    return engine::ParseJson(*text, "report");
}

// The "Game" scene with its "BotRoutes" taken away, and a bot driven in it for two seconds.
class SceneWithoutRoutes {
public:
    SceneWithoutRoutes() {
        runtime.LoadScene("Game", engine::LoadSceneMode::Single);
        runtime.Frame(0.02);
        engine::Destroy(engine::GameObject::Find("BotRoutes"));
        runtime.Frame(0.02);
    }

    engine::InputSystem& Drive(engine::InputDriver& bot) {
        auto& input = runtime.System<engine::InputSystem>();
        for (int i = 0; i < 120; ++i) bot.Drive(input, 0.02 * i);
        return input;
    }

    engine::LogCapture log;

private:
    const engine::TestDataFolder data;
    engine::Runtime runtime;
};

}  // namespace app_testing
