// What both runners do to start: the flags that set how the game starts, the first scene and
// what plays it (an input script or a bot).
#pragma once

#include "app/options.h"
#include "platform/engine.h"

#include <string>

namespace app {

// The scene the game opens with when none is named.
inline constexpr const char* kFirstScene = "Start";

void ApplyStartOptions(const Options& options);

// Sets up what plays the game, loads the first scene and runs its first frame of `dt` seconds.
// False, with the message printed, when the scene could not be loaded. A bad input script
// throws its ContentError.
bool StartGame(engine::Runtime& runtime, const Options& options, double dt);

}  // namespace app
