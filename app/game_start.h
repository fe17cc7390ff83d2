// What both runners do before the first scene: the flags that set how the game starts.
#pragma once

#include "app/options.h"

namespace app {

// The scene the game opens with when none is named.
inline constexpr const char* kFirstScene = "Start";

void ApplyStartOptions(const Options& options);

}  // namespace app
