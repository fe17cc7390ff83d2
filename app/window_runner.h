// The game in a window: real time, keyboard and mouse.
#pragma once

#include "app/options.h"

namespace app {

// The process exit code: 0; 2 when no window could be opened or the scene cannot be loaded;
// 1 when the screenshot failed.
int RunWindow(const Options& options);

}  // namespace app
