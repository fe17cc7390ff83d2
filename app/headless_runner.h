// Runs a scene with no window at a fixed frame rate, as fast as the machine allows, and reports.
#pragma once

#include "app/options.h"

namespace app {

// Returns the process exit code: 0; 2 when the scene or the input script cannot be loaded; 1 when
// the report cannot be written.
// `startErrors`: the errors logged before the run (opening the store), counted in the report.
int RunHeadless(const Options& options, int startErrors = 0);

}  // namespace app
