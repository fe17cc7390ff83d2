#include "app/headless_runner.h"
#include "app/options.h"
#include "app/quit_signals.h"
#include "app/window_runner.h"
#include "platform/engine/log.h"
#include "platform/files.h"
#include "platform/prefs.h"

#include <csignal>
#include <cstdio>
#include <exception>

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
    app::CatchQuitSignals();
    // A reader gone from the pipe is a failed write, not the end of the game.
    std::signal(SIGPIPE, SIG_IGN);
    const app::Options& options = *parsed.options;
    // Whatever reaches the top ends the game with its message, after the store has kept what it holds.
    try {
        int startErrors = 0;
        {
            // A store found damaged is an error of the run too.
            engine::LogCapture startLog;
            if (!options.dataDir.empty()) engine::DataFolders::SetDataDir(options.dataDir);
            engine::Prefs::SetStore(std::make_unique<engine::SqlitePrefsStore>(
                engine::DataFolders::persistentDataPath() / "prefs.db", [](std::string_view error) { engine::Debug::LogError(error); }));
            startErrors = startLog.Count(engine::LogType::Error) + startLog.Count(engine::LogType::Exception);
        }
        const int code = options.headless ? app::RunHeadless(options, startErrors) : app::RunWindow(options);
        // Closed here, so that a save still pending is reported while the log exists.
        engine::Prefs::SetStore(nullptr);
        return code;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "game: %s\n", error.what());
        engine::Prefs::Save();
        engine::Prefs::SetStore(nullptr);
        return 2;
    }
}
