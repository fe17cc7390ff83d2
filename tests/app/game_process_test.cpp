// The game program itself, started as a player starts it: bad input ends with a message and
// exit code 2, a failed report write with 1, SIGINT or SIGTERM end every mode cleanly, and what it
// stores is there for the next run.
#include "platform/files.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Runs the game binary as a child process and judges it from outside, by its exit code, its
// standard error, its report and the store it leaves. GameProcess builds the arguments and the
// environment, spawns the child and waits for it with a deadline. The Game fixture adds a
// temporary folder for home, data and output, so that runs within one test share what they store.
// QuitSignal puts a signal between the start and the wait. Reports and stores are read only after
// the wait has returned.
extern char** environ;

namespace {

using engine::TempFolder;

// A relative path: the tests need a working directory from which it resolves, and the spawned game
// inherits that directory.
constexpr const char* kFixtures = "tests/fixtures/content";

// The defaults stand for a run without a normal exit. No exit status equals -1, so a check for 0,
// 1 or 2 fails on a crash, a hang or a failed spawn.
struct Outcome {
    bool exited = false;  // false: a signal ended it, or it hung and was killed
    int code = -1;
    std::string errors;
};

// One run of the game. Environment entries with an empty value are removed.
class GameProcess {
public:
    // Spawns the game at once. A name in `env` replaces the inherited variable of that name, and
    // the rest of the runner's environment is passed on.
    GameProcess(std::vector<std::string> args, const std::map<std::string, std::string>& env, const std::string& stdoutPath,
                const std::string& stderrPath)
        : stderrPath(stderrPath) {
        // By convention argv[0] is the program itself, so it goes before the caller's arguments.
        args.insert(args.begin(), GAME_BINARY);
        std::vector<std::string> entries;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // With HOME mapped to "", the inherited HOME is dropped here and not added below, so
            // the child has none. With HOME mapped to a path, only the new entry gets through,
            // never two of one name.
            if (!env.contains(entry.substr(0, entry.find('=')))) entries.push_back(entry);
        }
        for (const auto& [name, value] : env) {
            if (!value.empty()) entries.push_back(name + "=" + value);
        }
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // O_TRUNC empties the file of an earlier run in the same folder, so the text found later
        // belongs to this run. The path may also be a device, as in the full standard output case.
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A test runner started in the background may ignore SIGINT; the game gets the defaults.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // Without this flag posix_spawn ignores the set of default signals given above.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        std::vector<char*> argv, envp;
        // argv and envp only point into the strings of `args` and `entries`, so neither vector may
        // change from here until the spawn. Both arrays must end in a null pointer.
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : entries) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        // posix_spawn returns an error number and may leave the pid unspecified on failure, so it
        // is reset to the -1 that Wait tests for.
        if (posix_spawn(&pid, GAME_BINARY, &files, &attributes, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
    }

    // To be called before Wait, which reaps the child and so frees its pid for reuse.
    void Signal(int signal) const { ::kill(pid, signal); }

    // Waits at most `seconds`; a game still running then is killed and counts as hung.
    Outcome Wait(double seconds) {
        Outcome outcome;
        if (pid < 0) return outcome;
        // The steady clock keeps the deadline right even if the system time is changed meanwhile.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        // With WNOHANG waitpid returns 0 while the child still runs, so this polls every 20 ms.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            // The killed child is still reaped, by a blocking wait, so that no zombie stays
            // behind. Its standard error is not read; "(hung)" takes its place in the failure
            // message.
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                outcome.errors = "(hung)";
                return outcome;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // WEXITSTATUS has a meaning only after a normal exit, hence the test first; an end by a
        // signal keeps -1.
        outcome.exited = WIFEXITED(status);
        outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
        // Read after the child has ended, so that its last messages are in the file.
        outcome.errors = engine::Files::ReadAllText(stderrPath).value_or("");
        return outcome;
    }

private:
    pid_t pid = -1;
    std::string stderrPath;
};

// The test framework makes a new fixture for each test, so stored data passes between the runs of
// one test but not from test to test.
class Game : public ::testing::Test {
protected:
    // Allows 60 s of real time. `out` is where standard output goes; left empty, it is a file in
    // the test's folder.
    Outcome Run(std::vector<std::string> args, std::map<std::string, std::string> env = {}, const std::string& out = "") {
        GameProcess game(std::move(args), WithHome(std::move(env)), out.empty() ? (folder / "stdout").string() : out,
                         (folder / "stderr").string());
        return game.Wait(60);
    }

    // The game never sees the user's folders.
    std::map<std::string, std::string> WithHome(std::map<std::string, std::string> env) const {
        // try_emplace keeps a value the test has given: the case that passes HOME as "" still runs
        // without HOME.
        env.try_emplace("HOME", (folder / "home").string());
        env.try_emplace("XDG_DATA_HOME", (folder / "home").string());
        // Empty means removed, so a GAME_DATA_DIR set for the test runner does not reach the game.
        env.try_emplace("GAME_DATA_DIR", "");
        return env;
    }

    std::vector<std::string> Headless(const std::string& report = "") const {
        std::vector<std::string> args{"--headless", "--content-dir", kFixtures, "--scene", "Many", "--seconds", "0.1",
                                      "--data-dir", (folder / "data").string()};
        // Without a path the option is left out and the report goes to standard output, which the
        // full standard output case relies on.
        if (!report.empty()) args.insert(args.end(), {"--report", report});
        return args;
    }

    // Empty if the file cannot be read, so a test can tell a report that was not written from one
    // with wrong values.
    std::optional<engine::Json> Report(const std::filesystem::path& file) const {
        const auto text = engine::Files::ReadAllText(file);
        if (!text) return std::nullopt;
        return engine::ParseJson(*text, file.string());
    }

    TempFolder folder;
};

// `message` is a fragment to be found in standard error, not the whole text.
struct BadStart {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    const char* message;
};

TEST_F(Game, BadInputEndsWithItsMessageAndExitCodeTwo) {
    engine::Files::WriteAllText(folder / "afile", "");
    engine::Files::CreateDirectory(folder / "broken/settings");
    // The text breaks off after 11 bytes, so the parser meets the end at byte 12, the position
    // both malformed settings cases look for.
    engine::Files::WriteAllText(folder / "broken/settings/project.json", "{\"layers\": ");
    const std::string data = (folder / "data").string();
    const std::string broken = (folder / "broken").string();
    // 1e8 and 1e308 are both valid doubles, so the range check has to refuse them, not the number
    // parser. An empty environment value removes the variable: the last case runs without either
    // display variable.
    const BadStart cases[] = {
        {"huge seconds", {"--headless", "--seconds", "1e8"}, {}, "--seconds needs a number in 0.001..3600"},
        {"huge fps", {"--headless", "--fps", "1e308", "--seconds", "1"}, {}, "--fps needs a number in 1..1000"},
        {"a data folder that is a file", {"--headless", "--data-dir", (folder / "afile").string()}, {}, "cannot create the data folder"},
        {"GAME_DATA_DIR a file", {"--headless"}, {{"GAME_DATA_DIR", "/etc/passwd"}}, "cannot create the data folder /etc/passwd"},
        {"no data folder at all", {"--headless"}, {{"HOME", ""}, {"XDG_DATA_HOME", ""}}, "no data folder: give --data-dir"},
        {"malformed settings, headless", {"--headless", "--content-dir", broken, "--data-dir", data}, {}, "project.json: at byte 12"},
        {"malformed settings, window", {"--content-dir", broken, "--data-dir", data}, {}, "project.json: at byte 12"},
        {"a folder as input script", {"--headless", "--input", folder.path().string(), "--data-dir", data}, {}, "cannot be read"},
        {"the window without a display",
         {"--content-dir", kFixtures, "--scene", "Many", "--data-dir", data},
         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
         "No display"},
    };
    for (const BadStart& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(c.args, c.env);
        EXPECT_TRUE(outcome.exited) << outcome.errors;
        EXPECT_EQ(outcome.code, 2);
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
    }
}

TEST_F(Game, TheReportCountsTheErrorsOfTheStart) {
    // A damaged store is put aside with an error, before the first scene.
    engine::Files::CreateDirectory(folder / "data");
    // An SQLite file begins with a fixed header, so 4096 times 'x' cannot be taken for a database.
    engine::Files::WriteAllText(folder / "data/prefs.db", std::string(4096, 'x'));
    // The damaged store does not fail the run: it ends with 0, and the error shows in the report's
    // count.
    ASSERT_EQ(Run(Headless((folder / "report.json").string())).code, 0);
    const auto report = Report(folder / "report.json");
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["errors"], 1);
}

TEST_F(Game, TheReportIsWrittenThroughALinkAndIntoStandardOutputOrAFifo) {
    engine::Files::WriteAllText(folder / "target.json", "{}");
    // A writer that replaced the path with a new file would destroy the link and leave "{}" in the
    // target, so both the link and the target are checked.
    std::filesystem::create_symlink(folder / "target.json", folder / "link.json");
    ASSERT_EQ(Run(Headless((folder / "link.json").string())).code, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.json"));
    const auto report = Report(folder / "target.json");
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["scene"], "Many");

    // A link to a file not there yet makes the file.
    std::filesystem::create_symlink(folder / "later.json", folder / "dangling.json");
    ASSERT_EQ(Run(Headless((folder / "dangling.json").string())).code, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.json"));
    EXPECT_TRUE(Report(folder / "later.json"));

    // The game's own standard output, whoever made it.
    ASSERT_EQ(Run(Headless("/dev/stdout"), {}, (folder / "out.json").string()).code, 0);
    // On Linux /dev/stdout leads to the process's own descriptor 1, which the spawn opened on
    // out.json.
    EXPECT_TRUE(Report(folder / "out.json"));
    EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));

    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string read;
    // Opening a fifo blocks until the other end is opened too, so the reader needs its own thread
    // beside the game. It reads until the game closes its end.
    std::thread reader([&] {
        std::ifstream in(fifo);
        read.assign(std::istreambuf_iterator<char>(in), {});
    });
    const Outcome outcome = Run(Headless(fifo));
    // The thread fills `read`, so it must have ended before the text is parsed.
    reader.join();
    EXPECT_EQ(outcome.code, 0) << outcome.errors;
    EXPECT_EQ(engine::ParseJson(read, "fifo")["scene"], "Many");
    struct stat info {};
    // The path must still be a fifo, not a regular file put in its place.
    ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Two runs of one bot in two processes walk exactly the same way: the random draws (the camera's
// shake among them) start from one seed in every headless run.
TEST_F(Game, TheSameBotRunTwicePlaysTheSame) {
    std::vector<double> distances;
    for (const char* name : {"first.json", "second.json"}) {
        const std::string report = (folder / name).string();
        // The fixed frame rate gives both runs the same steps, 45 x 30 = 1350 frames. They also
        // share the data folder, so the second starts from what the first stored.
        ASSERT_EQ(Run({"--headless", "--scene", "Game", "--seconds", "45", "--fps", "30", "--bot", "walker", "--data-dir",
                       (folder / "data").string(), "--report", report})
                      .code,
                  0);
        const auto run = Report(report);
        ASSERT_TRUE(run && run->contains("hero"));
        distances.push_back((*run)["hero"]["distance"].get<double>());
    }
    // Two bots that stood still would also have equal distances.
    EXPECT_GT(distances[0], 0);
    // Compared without a tolerance: the same draws and steps must give the same double, and the
    // smallest drift counts as a difference.
    EXPECT_EQ(distances[0], distances[1]);
}

TEST_F(Game, AFailedReportWriteEndsWithExitCodeOne) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    // /dev/full is a Linux device that opens normally and fails each write for lack of space, so
    // the failure shows only on writing or flushing. The folder cases fail earlier, at the path
    // itself.
    const Case cases[] = {
        {"a full device", Headless("/dev/full"), ""},
        {"a full standard output", Headless(), "/dev/full"},
        {"a folder", Headless(folder.path().string()), ""},
        {"a folder that is not there", Headless((folder / "none/report.json").string()), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(c.args, {}, c.out);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.errors.find("cannot write the report to"), std::string::npos) << outcome.errors;
    }
    // The device must still be a character device, not replaced by a regular file.
    struct stat info {};
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// The save keeper's records outlive the run: a first run stores them new, a later run with the
// same data folder reads them back (an older, shorter roster grows by the new heroes, locked).
// The keeper's frame rate does not pace a headless run.
TEST_F(Game, TheRosterAndThePlayStatisticsSurviveARestart) {
    const std::string data = (folder / "data").string();
    const std::vector<std::string> run{"--headless", "--scene", "Menu", "--seconds", "0.5", "--data-dir", data};
    // Opens the store anew for each call and closes it on return, so it reads what the ended run
    // left on disk and holds nothing open during the next one. A value that is not text counts as
    // absent too.
    auto stored = [&](std::string_view key) {
        const engine::SqlitePrefsStore store(folder / "data/prefs.db");
        const engine::PrefsValue* value = store.Find(key);
        return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string("<absent>");
    };
    // Ten heroes, ids 0 to 9, only the first unlocked. The record is compared as text, so the
    // order of the keys and the spacing matter as well.
    std::string roster = R"({"currentCharacter":0,"characters":[{"id":0,"countVideo":0,"isUnlock":true})";
    for (int id = 1; id < 10; ++id) roster += R"(,{"id":)" + std::to_string(id) + R"(,"countVideo":0,"isUnlock":false})";
    roster += "]}";
    // The keeper asks for 60 frames a second; a headless run keeps to its --fps.
    std::vector<std::string> firstRun = run;
    firstRun.insert(firstRun.end(), {"--fps", "30", "--report", (folder / "report.json").string()});
    Outcome first = Run(firstRun);
    ASSERT_EQ(first.code, 0) << first.errors;
    const auto report = Report(folder / "report.json");
    ASSERT_TRUE(report);
    // 0.5 s at 30 frames a second is 15 frames; the keeper's 60 would give 30.
    EXPECT_EQ((*report)["frames"], 15);
    // 0.5 s in fixed steps of 0.02 s is 25, whatever the frame rate.
    EXPECT_EQ((*report)["fixedSteps"], 25) << "half a second of game time";
    EXPECT_EQ(stored("pintler"), R"({"_timePlay":0,"_timePlayLevel":0,"_iapCount":0,"_adsCount":0})");
    EXPECT_EQ(stored("data_character"), roster);

    // Four different values, none of them zero, so that a reset or a mix-up of fields would show.
    const std::string statistics = R"({"_timePlay":3600,"_timePlayLevel":1800,"_iapCount":2,"_adsCount":9})";
    {
        // The block closes this store before the second run opens the same file.
        engine::SqlitePrefsStore store(folder / "data/prefs.db");
        store.Set("pintler", statistics);
        store.Set("data_character", R"({"currentCharacter":4,"characters":[{"id":0,"countVideo":0,"isUnlock":true},)"
                                    R"({"id":1,"countVideo":1,"isUnlock":false},{"id":2,"countVideo":0,"isUnlock":false},)"
                                    R"({"id":3,"countVideo":0,"isUnlock":false},{"id":4,"countVideo":3,"isUnlock":true}]})");
        // If this save failed, the second run would only read back the first run's records.
        ASSERT_TRUE(store.Save());
    }
    Outcome second = Run(run);
    ASSERT_EQ(second.code, 0) << second.errors;
    EXPECT_EQ(second.errors.find("stored '"), std::string::npos) << second.errors;
    // Written back at the end of the run as it was read.
    EXPECT_EQ(stored("pintler"), statistics);
    // The five stored heroes keep their values and hero 4 stays current; ids 5 to 9 are added to
    // make ten.
    std::string grown = R"({"currentCharacter":4,"characters":[{"id":0,"countVideo":0,"isUnlock":true},)"
                        R"({"id":1,"countVideo":1,"isUnlock":false},{"id":2,"countVideo":0,"isUnlock":false},)"
                        R"({"id":3,"countVideo":0,"isUnlock":false},{"id":4,"countVideo":3,"isUnlock":true})";
    for (int id = 5; id < 10; ++id) grown += R"(,{"id":)" + std::to_string(id) + R"(,"countVideo":0,"isUnlock":false})";
    grown += "]}";
    EXPECT_EQ(stored("data_character"), grown);
}

// The progression values earned in a run are stored as it ends, and the next run on the same data
// folder starts from them: it ends storing them again as it read them.
TEST_F(Game, TheValuesEarnedInARunAreThereForTheNext) {
    const std::string data = (folder / "data").string();
    auto stored = [&](const std::string& name) {
        const engine::SqlitePrefsStore store(folder / "data/prefs.db");
        // "Money", for example, is stored under "v1_3_MoneyPlayerInfo".
        const engine::PrefsValue* value = store.Find("v1_3_" + name + "PlayerInfo");
        return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string("<absent>");
    };
    // The minutes played are left out: they go on counting.
    const char* values[] = {"Money", "Gems", "Experience", "LvL", "VipLvL", "UpgradePoints", "AllReceivedGems",
                            "TotalReceivedMoney", "TotalSpentMoney"};
    // The fighter's first kill comes after a minute; each run gets its own long wait, a slow build
    // included.
    auto run = [&](std::vector<std::string> args) {
        // Builds the process itself because Run gives up after 60 s.
        GameProcess game(std::move(args), WithHome({}), (folder / "stdout").string(), (folder / "stderr").string());
        return game.Wait(600);
    };
    const Outcome first = run({"--headless", "--scene", "Game", "--seconds", "90", "--fps", "30", "--bot", "fighter", "--data-dir",
                               data, "--report", (folder / "report.json").string()});
    ASSERT_EQ(first.code, 0) << first.errors;
    const auto report = Report(folder / "report.json");
    ASSERT_TRUE(report);
    // Without a kill the check of the experience below would have nothing to show.
    ASSERT_GT((*report)["npcs"]["killedByHero"], 0);
    std::map<std::string, std::string> earned;
    // A value the first run did not store is kept as "<absent>", and the second run must then
    // leave it absent.
    for (const char* name : values) earned[name] = stored(name);
    EXPECT_NE(earned["Experience"], "<absent>") << "stored as the run ended";
    // The text of a stored zero: the experience must be there and must have grown.
    EXPECT_NE(earned["Experience"], R"({"$content":0,"$type":"System.Int32"})") << "the kills' experience";

    // No bot and only one second, so that little can change the values between reading and storing
    // them.
    const Outcome second = run({"--headless", "--scene", "Game", "--seconds", "1", "--data-dir", data});
    ASSERT_EQ(second.code, 0) << second.errors;
    for (const char* name : values) EXPECT_EQ(stored(name), earned[name]) << name;
}

// SIGINT and SIGTERM end the run at the end of a frame, as closing the window does.
class QuitSignal : public Game, public ::testing::WithParamInterface<int> {
protected:
    Outcome RunUntilSignalled(std::vector<std::string> args) {
        GameProcess game(std::move(args), WithHome({}), (folder / "stdout").string(), (folder / "stderr").string());
        // Time for the game to start and take over the signals. The spawn gave them their default
        // action, so one that came too early would kill the process and `exited` would be false.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        game.Signal(GetParam());
        // Far less than the hour the headless run asks for, so a game that ignores the signal
        // counts as hung.
        return game.Wait(10);
    }
};

TEST_P(QuitSignal, EndsTheHeadlessRunWithItsReport) {
    std::vector<std::string> args = Headless((folder / "report.json").string());
    // --seconds now appears twice, after the 0.1 from Headless. The later value has to win for the
    // run to be still going when the signal comes.
    args.insert(args.end(), {"--seconds", "3600", "--fps", "1000"});
    const Outcome outcome = RunUntilSignalled(args);
    EXPECT_TRUE(outcome.exited) << outcome.errors;
    EXPECT_EQ(outcome.code, 0);
    const auto report = Report(folder / "report.json");
    ASSERT_TRUE(report);
    EXPECT_GT((*report)["frames"], 0);
    // The whole run would be 3600 x 1000 = 3600000 frames, so fewer means it was cut short.
    EXPECT_LT((*report)["frames"], 3600000);
    EXPECT_TRUE(engine::Files::Exists(folder / "data/prefs.db"));
}

TEST_P(QuitSignal, ClosesTheWindow) {
    // The child inherits the runner's display variables, so testing them here tells whether it can
    // open a window.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    const Outcome outcome = RunUntilSignalled({"--content-dir", kFixtures, "--scene", "Many", "--data-dir", (folder / "data").string()});
    EXPECT_TRUE(outcome.exited) << outcome.errors;
    EXPECT_EQ(outcome.code, 0);
}

// Names the cases by signal, so a failure reads SIGINT or SIGTERM and not an index.
INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM"); });

TEST_F(Game, AMissingSceneEndsTheWindowWithExitCodeTwo) {
    // Without a display the game also ends with 2, but with the "No display" message, so the
    // missing scene would not be what is tested.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    const Outcome outcome = Run({"--content-dir", kFixtures, "--scene", "NoSuchScene", "--data-dir", (folder / "data").string()});
    EXPECT_EQ(outcome.code, 2);
    EXPECT_NE(outcome.errors.find("scene 'NoSuchScene' could not be loaded"), std::string::npos) << outcome.errors;
}

}  // namespace
