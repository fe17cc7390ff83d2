/*
 * Turns the parsed options into a running game. The start flags go in first, then whatever drives
 * the input, and after that the scene is loaded and run for one frame. The fly-over bot is a
 * component on an object in the scene and not an input driver, so it is created only once the load
 * has succeeded.
 */
#include "app/game_start.h"

#include "app/driver_bot.h"
#include "app/fighter_bot.h"
#include "app/fly_over_bot.h"
#include "app/gunner_bot.h"
#include "app/heroes_bot.h"
#include "app/powers_bot.h"
#include "app/quester_bot.h"
#include "app/walker_bot.h"
#include "platform/input.h"
#include "quests/game_event_manager.h"
#include "platform/notifications.h"

#include <cstdio>

namespace app {

void ApplyStartOptions(const Options& options) {
    engine::Application::SetMobilePlatform(options.mobile);
    if (!options.openedFromNotification.empty()) engine::LaunchIntent::OpenedFromNotification(options.openedFromNotification);
}

bool StartGame(engine::Runtime& runtime, const Options& options, double dt) {
    ApplyStartOptions(options);
    auto& input = runtime.System<engine::InputSystem>();
    if (!options.inputScript.empty()) input.SetDriver(engine::InputScript::Load(options.inputScript));
    // These tests come after the script's, so a bot named together with a script is set later. A
    // name that matches none of them sets no driver.
    if (options.bot == "walker") input.SetDriver(std::make_unique<WalkerBot>());
    if (options.bot == "gunner") input.SetDriver(std::make_unique<GunnerBot>());
    if (options.bot == "powers") input.SetDriver(std::make_unique<PowersBot>());
    if (options.bot == "fighter") input.SetDriver(std::make_unique<FighterBot>());
    if (options.bot == "driver") input.SetDriver(std::make_unique<DriverBot>());
    if (options.bot == "heroes") input.SetDriver(std::make_unique<HeroesBot>());
    if (options.bot == "quester") input.SetDriver(std::make_unique<QuesterBot>());

    const std::string scene = options.scene.empty() ? kFirstScene : options.scene;
    runtime.LoadScene(scene, engine::LoadSceneMode::Single);
    // The active scene's name is compared only after this frame: when it still differs from the
    // requested one, the load has failed.
    runtime.Frame(dt);
    if (engine::SceneManager::GetActiveScene().name() != scene) {
        std::fprintf(stderr, "game: scene '%s' could not be loaded\n", scene.c_str());
        return false;
    }
    if (options.bot == "fly-over") engine::GameObject::Create("FlyOverBot")->AddComponent<FlyOverBot>();
    // The scene has woken and starts with the next frame. A bot of another capability walks its
    // route through a city without quest offers: a start dialog would stop the game under it.
    if (!options.bot.empty() && options.bot != "quester") {
        // The fly-over bot's run is cleared too; a scene without the manager skips this.
        if (auto* hub = Game::GlobalComponent::Qwest::GameEventManager::TryInstance()) hub->SerializedQwests.clear();
    }
    return true;
}

}  // namespace app
