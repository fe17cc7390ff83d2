#include "app/headless_runner.h"
#include "app/options.h"
#include "app/window_runner.h"
#include "platform/engine/log.h"
#include "platform/files.h"
#include "platform/prefs.h"

#include <cstdio>

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::printf("%s", app::Usage().c_str());
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "game: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::Options& options = *parsed.options;
    if (!options.dataDir.empty()) engine::DataFolders::SetDataDir(options.dataDir);
    engine::Prefs::SetStore(std::make_unique<engine::SqlitePrefsStore>(
        engine::DataFolders::persistentDataPath() / "prefs.db", [](std::string_view error) { engine::Debug::LogError(error); }));
    const int code = options.headless ? app::RunHeadless(options) : app::RunWindow(options);
    // Closed here, so that a save still pending is reported while the log exists.
    engine::Prefs::SetStore(nullptr);
    return code;
}
