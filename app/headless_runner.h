// Runs a scene with no window at a fixed frame rate, as fast as the machine allows, and reports.
#pragma once

#include "app/options.h"

namespace app {

// Returns the process exit code: 0, or 2 when the scene or the input script cannot be loaded.
int RunHeadless(const Options& options);

}  // namespace app
