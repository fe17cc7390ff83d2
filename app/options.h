// The game's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string scene;
    double seconds = 60;
    double fps = 60;
    std::string dataDir;
    std::string contentDir;
    std::string reportPath;
    // Starts the game as if a reminder notification with this callback text had opened it.
    std::string openedFromNotification;
    bool mobile = false;
    // The window.
    int width = 1280;
    int height = 720;
    // With `frames` > 0 the window runs that many frames at a fixed 60 per second, then stops;
    // `screenshot` is then written as a PNG after the last one.
    int frames = 0;
    std::string screenshot;
    // A bot that plays the headless game: "fly-over" (the camera flies over the city), "walker"
    // (the hero walks a route through the "Game" scene), "gunner" (the hero fires every kind of
    // weapon in the yard of dummies), "powers" (the hero's rope, flight, climbing and vaults along
    // a course), "fighter" (the hero fights the gang in its block), "driver" (the hero drives a
    // car, wrecks it and takes another from its driver), "heroes" (every hero in turn), "quester"
    // (the hero plays quests), or none.
    std::string bot;
    // An input script (content/README.md) that plays the headless game.
    std::string inputScript;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
    bool help = false;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
