// A process killed (SIGKILL) at any moment while the save keeper stores: the stored play
// statistics and hero roster read back whole, as the last save wrote them, and a roster change
// made before the kill is there. Each round's child reads what the killed one left and goes on.
#include "core/manager.h"
#include "hero/herodata.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace {

using namespace engine;

constexpr int kRounds = 12;

// Every line the child wrote, as the number of its last complete save; -1 before the first.
class Saves {
public:
    explicit Saves(int fd) : fd(fd) {}
    // Reads until at least `count` saves are reported or the child ends.
    void ReadAtLeast(int count) {
        while (reported < count && ReadSome()) {
        }
    }
    // Reads what is left once the child is gone.
    void Drain() {
        while (ReadSome()) {
        }
    }
    int last = -1;
    int reported = 0;

private:
    bool ReadSome() {
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                last = std::stoi(line);
                ++reported;
                line.clear();
            } else {
                line += buffer[i];
            }
        }
        return true;
    }
    int fd;
    std::string line;
};

// The child: the keeper in a scene of its own, over the store in `data`. Save n sets the current
// hero to n % 10 and that hero's watched videos to n, and is reported on `fd` as soon as it returns.
[[noreturn]] void SaveInALoop(const std::filesystem::path& content, const std::filesystem::path& data, int fd) {
    DataFolders::SetDataDir(data);
    Prefs::SetStore(std::make_unique<SqlitePrefsStore>(data / "prefs.db"));
    {
        Runtime runtime(RuntimeOptions{content.string()});
        SceneManager::LoadScene("Keeper");
        runtime.Frame(0.02);
        runtime.Frame(0.02);
        Manager& keeper = *Manager::instance();
        int n = 0;
        for (const CharacterDB& hero : keeper.dataCharacter.characters) n = std::max(n, hero.countVideo);
        for (++n;; ++n) {
            keeper.dataCharacter.currentCharacter = n % HERODATA::kCount;
            keeper.dataCharacter.characters[n % HERODATA::kCount].countVideo = n;
            keeper.SaveDataCharacter();
            const std::string report = std::to_string(n) + "\n";
            if (::write(fd, report.data(), report.size()) < 0) ::_exit(3);
            // A pause counts the play time and saves the statistics too.
            runtime.Frame(0.5);
            runtime.SetApplicationPaused(true);
            runtime.SetApplicationPaused(false);
        }
    }
}

std::optional<std::string> StoredText(const std::filesystem::path& file, std::string_view key) {
    const SqlitePrefsStore store(file);
    const PrefsValue* value = store.Find(key);
    if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
    return std::get<std::string>(*value);
}

TEST(SaveKeeperKill, BothTextsReadBackWholeAndTheLastRosterChangeIsThere) {
    const TempFolder content;
    const TempFolder data;
    Files::CreateDirectory(content / "scenes");
    Files::WriteAllText(content / "scenes/Keeper.json",
                        R"({"objects":[{"name":"Keeper","components":[{"type":"Manager","setting":{"listIdCharacter":)"
                        R"(["a","b","c","d","e","f","g","h","i","j"]}}]}]})");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int lastTimePlay = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveInALoop(content.path(), data.path(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        Saves saves(pipeFds[0]);
        // Killed after some saves, at a moment within the next ones.
        saves.ReadAtLeast(std::uniform_int_distribution(1, 20)(random));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 3000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
        saves.Drain();
        ::close(pipeFds[0]);
        ASSERT_GT(saves.reported, 0);

        const auto rosterText = StoredText(data / "prefs.db", "data_character");
        const auto statisticsText = StoredText(data / "prefs.db", "pintler");
        ASSERT_TRUE(rosterText && statisticsText);
        DataCharacter roster;
        Database statistics;
        ASSERT_TRUE(Manager::ReadStored("data_character", *rosterText, roster)) << *rosterText;
        ASSERT_TRUE(Manager::ReadStored("pintler", *statisticsText, statistics)) << *statisticsText;
        ASSERT_EQ(roster.characters.size(), static_cast<std::size_t>(HERODATA::kCount));
        int stored = 0;
        for (const CharacterDB& hero : roster.characters) stored = std::max(stored, hero.countVideo);
        // The change reported last is kept; the one the kill fell on may be kept too.
        EXPECT_GE(stored, saves.last);
        EXPECT_LE(stored, saves.last + 1);
        EXPECT_EQ(roster.currentCharacter, stored % HERODATA::kCount) << "one save, whole";
        EXPECT_GE(statistics.TimePlay(), lastTimePlay) << "the play time is never lost to a kill";
        lastTimePlay = statistics.TimePlay();
    }
    EXPECT_GT(lastTimePlay, 0);
}

}  // namespace
