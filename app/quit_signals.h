// SIGINT and SIGTERM end the run the way closing the window does: at the end of the frame, with
// the store saved and the report written.
#pragma once

namespace app {

// Installs the handlers; a second signal while the game is ending ends it at once.
void CatchQuitSignals();
bool QuitSignalled();

}  // namespace app
