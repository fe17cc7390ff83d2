/*
 * Checks that preferences keep typed values, that changes become lasting only with a save, and
 * that the SQLite file copes with kills, locks, foreign content and several writers. The facade
 * tests put a memory store behind the static Prefs calls and look into it directly. The SQLite
 * tests close a store and open another on the same file, so what the second finds came from disk.
 * Messages from stores opened by the fixture collect in one vector, including those written while
 * a store closes. Forked children end by _exit or a signal, so they never run the parent's test
 * cleanup.
 */
#include "platform/prefs.h"

#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// Binary mode keeps the bytes as they are, which the comparison with the original content needs. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PrefsFacade : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<MemoryPrefsStore>();
        // The plain pointer has to be taken before the move, which leaves owned empty. It lets a
        // test look at the save count and the saved values behind the facade.
        memory = owned.get();
        Prefs::SetStore(std::move(owned));
    }
    // The store is set through a static call and outlasts the fixture object, so it is taken out
    // again for the next test.
    void TearDown() override { Prefs::SetStore(nullptr); }

    MemoryPrefsStore* memory = nullptr;
};

TEST_F(PrefsFacade, AbsentKeysGiveTheDefaults) {
    EXPECT_EQ(Prefs::GetInt("first_time"), 0);
    EXPECT_EQ(Prefs::GetInt("first_time", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("red"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("red", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("pintler"), "");
    EXPECT_EQ(Prefs::GetString("pintler", "none"), "none");
    // Reading with a default must not create the key.
    EXPECT_FALSE(Prefs::HasKey("pintler"));
}

TEST_F(PrefsFacade, EachKeyHoldsOneTypeAndOtherTypesReadAsDefault) {
    Prefs::SetInt("int", 42);
    Prefs::SetFloat("float", 2.5f);
    Prefs::SetString("string", "text");

    EXPECT_EQ(Prefs::GetInt("int"), 42);
    // The defaults here differ from the stored values and from zero, so a converted value could
    // not pass for the default.
    EXPECT_EQ(Prefs::GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("int", "d"), "d");

    EXPECT_EQ(Prefs::GetFloat("float"), 2.5f);
    EXPECT_EQ(Prefs::GetInt("float", -1), -1);
    EXPECT_EQ(Prefs::GetString("float", "d"), "d");

    EXPECT_EQ(Prefs::GetString("string"), "text");
    EXPECT_EQ(Prefs::GetInt("string", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("string", -1.0f), -1.0f);

    // Writing another type replaces the key's type.
    Prefs::SetString("int", "now text");
    EXPECT_EQ(Prefs::GetInt("int", -1), -1);
    EXPECT_EQ(Prefs::GetString("int"), "now text");
    EXPECT_TRUE(Prefs::HasKey("int"));
}

TEST_F(PrefsFacade, DeletionsAreVisibleAtOnceButSaveOnlyWithTheNextSave) {
    Prefs::SetInt("day_count", 3);
    Prefs::SetString("v1_3_Money", "100");
    Prefs::Save();

    Prefs::DeleteKey("day_count");
    EXPECT_FALSE(Prefs::HasKey("day_count"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("v1_3_Money"));
    // The live view is already empty, but the saved copy still holds both keys from the one save.
    EXPECT_EQ(memory->saveCount(), 1);
    EXPECT_EQ(memory->saved().size(), 2u);

    Prefs::Save();
    EXPECT_TRUE(memory->saved().empty());
}

TEST(MemoryPrefsStore, CrashFallsOnTheWriteAfterTheArmedCountAndRestartKeepsOnlySaves) {
    MemoryPrefsStore store;
    store.Set("keys", std::string("a,b"));
    store.Save();
    // Deletions use up the count as well as sets: setting "values" and deleting "keys" are the two
    // writes that pass, and the next one throws without taking effect.
    store.FailAfterWrites(2);
    store.Set("values", std::string("1,2"));
    store.Delete("keys");
    EXPECT_THROW(store.Set("more", 1), MemoryPrefsStore::Crash);
    EXPECT_EQ(store.Find("more"), nullptr);
    EXPECT_EQ(store.writeCount(), 3);
    EXPECT_EQ(store.saveCount(), 1);

    // The restart returns to the last save: "keys" is back although it was deleted, and "values"
    // is gone because it was never saved.
    store.Restart();
    ASSERT_NE(store.Find("keys"), nullptr);
    EXPECT_EQ(std::get<std::string>(*store.Find("keys")), "a,b");
    EXPECT_EQ(store.Find("values"), nullptr);
    store.Set("more", 1);  // disarmed
    EXPECT_NE(store.Find("more"), nullptr);
}

// The folder is declared before the file because members are initialised in that order and the
// path is built from it. The stores' callback holds a pointer to the fixture, so a store must not
// outlive the test.
class SqlitePrefs : public ::testing::Test {
protected:
    std::unique_ptr<SqlitePrefsStore> OpenStore() {
        return std::make_unique<SqlitePrefsStore>(file, [this](std::string_view e) { errors.emplace_back(e); });
    }

    TempFolder folder;
    std::filesystem::path file = folder / "prefs.db";
    std::vector<std::string> errors;
};

TEST_F(SqlitePrefs, SavedValuesComeBackWithTheirTypesAndUnsavedOnesDoNot) {
    // The quote and the SQL words must be stored as plain characters of the key.
    const std::string awkwardKey = "k'); DROP TABLE prefs; --";
    // The length is given because the text has a zero byte at index 1; without it the string would
    // end after "a". The 8 bytes also cover both quotes, a newline and a two-byte UTF-8 letter.
    const std::string binaryText("a\0b\"'\n\xd0\xa1", 8);
    {
        auto store = OpenStore();
        store->Set("max", std::numeric_limits<int>::max());
        store->Set("min", std::numeric_limits<int>::min());
        store->Set("float", 0.1f);
        // A float with a whole value must not come back as an int: std::get<float> throws if the
        // stored type has changed.
        store->Set("whole float", 3.0f);
        store->Set(awkwardKey, binaryText);
        store->Set("empty", std::string());
        EXPECT_TRUE(store->Save());
        // An unsaved value can be read from the open store at once. Closing that store with the
        // change pending produces the single error checked at the end.
        store->Set("unsaved", 1);
        ASSERT_NE(store->Find("unsaved"), nullptr);
    }
    auto store = OpenStore();
    EXPECT_EQ(std::get<int>(*store->Find("max")), std::numeric_limits<int>::max());
    EXPECT_EQ(std::get<int>(*store->Find("min")), std::numeric_limits<int>::min());
    EXPECT_EQ(std::get<float>(*store->Find("float")), 0.1f);
    EXPECT_EQ(std::get<float>(*store->Find("whole float")), 3.0f);
    EXPECT_EQ(std::get<std::string>(*store->Find(awkwardKey)), binaryText);
    EXPECT_EQ(std::get<std::string>(*store->Find("empty")), "");
    EXPECT_EQ(store->Find("unsaved"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("a save is still pending at exit; lost: 1 changed keys"), std::string::npos) << errors[0];
}

TEST_F(SqlitePrefs, DeletionsReachTheFileOnlyWithTheNextSave) {
    {
        auto store = OpenStore();
        store->Set("a", 1);
        store->Set("b", 2);
        store->Set("c", 3);
        store->Save();
        // This deletion is never saved, so the next store must still find "a".
        store->Delete("a");
    }
    {
        auto store = OpenStore();
        EXPECT_NE(store->Find("a"), nullptr);
        store->Delete("a");
        store->Save();
        // Wiping everything and then setting one key leaves two kinds of pending change, and the
        // closing message must name both.
        store->DeleteAll();
        store->Set("after", 4);
    }
    {
        auto store = OpenStore();
        EXPECT_EQ(store->Find("a"), nullptr);
        EXPECT_NE(store->Find("b"), nullptr);
        // The order counts: the key set after the wipe must survive it when both go out in one
        // save.
        store->DeleteAll();
        store->Set("after", 4);
        EXPECT_TRUE(store->Save());
    }
    auto store = OpenStore();
    EXPECT_EQ(store->Find("b"), nullptr);
    EXPECT_EQ(store->Find("c"), nullptr);
    EXPECT_NE(store->Find("after"), nullptr);
    // The two stores closed with unsaved changes said so.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("lost: 1 changed keys"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("lost: 1 changed keys and the deletion of every key"), std::string::npos) << errors[1];
}

TEST_F(SqlitePrefs, AFileThatIsNotADatabaseIsKeptAsideAndANewStoreStarted) {
    const std::string garbage = "this is not a database, but somebody's data all the same";
    // The second round finds the first aside name taken, so the file must move to the next name
    // instead of overwriting the earlier copy.
    for (const char* aside : {"prefs.db.corrupt", "prefs.db.corrupt.1"}) {
        // The temporary stream closes at the end of the statement, so the content is in the file
        // before the store opens it.
        std::ofstream(file, std::ios::binary) << garbage;
        errors.clear();
        {
            auto store = OpenStore();
            EXPECT_EQ(store->Find("x"), nullptr);
            store->Set("x", 5);
            EXPECT_TRUE(store->Save());
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("not a database"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];
        EXPECT_EQ(ReadFile(folder / aside), garbage);
        // The temporary store lives until the comparison is done, so the pointer from Find stays
        // valid that long.
        EXPECT_EQ(std::get<int>(*OpenStore()->Find("x")), 5);
    }
}

TEST_F(SqlitePrefs, AStoreThatCannotOpenKeepsValuesInMemoryAndReportsFailedSaves) {
    // The folder is never created, so the database file cannot be created either. Opening reports
    // one error and the failed save a second.
    file = folder / "missing folder" / "prefs.db";
    auto store = OpenStore();
    EXPECT_EQ(errors.size(), 1u);
    store->Set("x", 1);
    EXPECT_EQ(std::get<int>(*store->Find("x")), 1);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(errors.size(), 2u);
}

// A child writes and saves in a loop and is killed with SIGKILL at some point of it; every
// value it reported saved must come back, and the keys of one save must agree.
TEST_F(SqlitePrefs, SavedValuesSurviveAKillAtAnyInstant) {
    // The kill comes after the first save, after some and after many. The file is removed each
    // time, so the counter starts from 1 again.
    for (int killAfter : {1, 37, 250}) {
        std::filesystem::remove(file);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SqlitePrefsStore store(file);
            for (int i = 1;; ++i) {
                store.Set("counter", i);
                store.Set("text", std::to_string(i));
                if (!store.Save()) _exit(3);
                // The number goes into the pipe only after Save has succeeded, so whatever the
                // parent reads is a lower bound for what must be on disk.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
                // The next round overwrites this before it saves, so finding -1 after the kill
                // would mean that an unsaved write had reached the file.
                store.Set("counter", -1);  // written, never saved
            }
        }
        // With the parent's copy of the write end closed, read returns 0 when the child dies early
        // instead of blocking forever.
        close(fds[1]);
        int reported = 0;
        int i = 0;
        while (reported < killAfter && read(fds[0], &i, sizeof i) == sizeof i) reported = i;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_EQ(reported, killAfter) << "the child stopped early";
        ASSERT_TRUE(WIFSIGNALED(status));

        auto store = OpenStore();
        ASSERT_NE(store->Find("counter"), nullptr);
        int counter = std::get<int>(*store->Find("counter"));
        // The child may finish more saves between its last report and the signal, so after 37
        // reports a counter of 38 is also right. The text must match whichever save won.
        EXPECT_GE(counter, reported);
        EXPECT_EQ(std::get<std::string>(*store->Find("text")), std::to_string(counter));
        EXPECT_TRUE(errors.empty());
    }
}

// Waits for a child for at most `seconds`, then kills it; its exit code, or -1.
int Reap(pid_t child, int seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child is still running, so the loop polls every 10
    // milliseconds until it ends or the deadline passes.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            // After the kill a blocking wait collects the child, so no zombie process stays
            // behind.
            waitpid(child, &status, 0);
            return -1;
        }
        usleep(10000);
    }
    // A child ended by a signal has no exit code and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child that holds SQLite's lock bytes of `file` (as a writer finishing its commit does) for
// `milliseconds`; returns once the lock is taken.
pid_t HoldLock(const std::filesystem::path& file, int milliseconds) {
    // The pipe tells the parent when the lock is held. If the child fails first, its end closes,
    // the read gets no byte and the result is -1.
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        const int fd = open(file.c_str(), O_RDWR);
        // These locks belong to a process and do not conflict within it, so the holder must be a
        // separate process for the store to notice it.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000;  // the pending, reserved and shared bytes
        lock.l_len = 512;
        // F_SETLK fails at once instead of waiting, so a child that cannot get the lock ends
        // rather than hangs.
        if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) _exit(3);
        const char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(4);
        usleep(static_cast<useconds_t>(milliseconds) * 1000);
        // Leaving the process releases the lock.
        _exit(0);
    }
    close(ready[1]);
    char c = 0;
    if (read(ready[0], &c, 1) != 1) c = 0;
    close(ready[0]);
    return c == 1 ? child : -1;
}

TEST_F(SqlitePrefs, AStoreHeldByAnotherProcessForAMomentWaitsForIt) {
    {
        auto store = OpenStore();
        store->Set("old", 1);
        ASSERT_TRUE(store->Save());
    }
    // The hold is short enough for the store to wait it out, so both opening and saving succeed
    // and no error is reported.
    const pid_t holder = HoldLock(file, 300);
    ASSERT_GT(holder, 0);
    auto store = OpenStore();
    ASSERT_NE(store->Find("old"), nullptr);
    store->Set("new", 2);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Reap(holder), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SqlitePrefs, AStoreHeldLongerOpensLateAndLosesNoChange) {
    {
        auto store = OpenStore();
        store->Set("old", 1);
        store->Set("changed", 1);
        ASSERT_TRUE(store->Save());
    }
    // The hold must outlast both the opening and the first Save, since both are expected to give
    // up while the lock is there.
    const pid_t holder = HoldLock(file, 4500);
    ASSERT_GT(holder, 0);
    auto store = OpenStore();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("another process holds it; trying again at the next save"), std::string::npos) << errors[0];
    store->Set("changed", 2);
    store->Set("new", 3);
    EXPECT_FALSE(store->Save());  // still held: the changes stay pending
    // Reap returns once the holder has ended, so the lock is gone before the next save.
    EXPECT_EQ(Reap(holder), 0);
    EXPECT_TRUE(store->Save());
    // What was stored comes in when the store opens; what changed before that wins.
    EXPECT_EQ(std::get<int>(*store->Find("old")), 1);
    EXPECT_EQ(std::get<int>(*store->Find("changed")), 2);
    // Closing the store first makes sure the next one reads its values from the file.
    store.reset();
    auto reopened = OpenStore();
    EXPECT_EQ(std::get<int>(*reopened->Find("old")), 1);
    EXPECT_EQ(std::get<int>(*reopened->Find("changed")), 2);
    EXPECT_EQ(std::get<int>(*reopened->Find("new")), 3);
}

// Four games on one data folder, each saving its own keys and a shared one in a loop: each
// game's last values are in the file. On a loaded machine a save may wait out the busy time and
// stay pending; it goes with the next save, so a game's last save is retried until it lands.
TEST_F(SqlitePrefs, FourProcessesShareOneStoreWithoutLosingASave) {
    constexpr int kGames = 4;
    constexpr int kSaves = 40;
    constexpr int kLastSaveTries = 20;
    std::vector<pid_t> games;
    for (int g = 0; g < kGames; ++g) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child opens its own store after the fork, because an SQLite connection must not
            // be carried across one. Messages are dropped, as a save that times out is allowed
            // here.
            SqlitePrefsStore store(file, [](std::string_view) {});
            bool saved = false;
            for (int i = 1; i <= kSaves; ++i) {
                store.Set("game " + std::to_string(g), i);
                store.Set("shared", g);
                // Only the last result matters: changes from a save that failed stay pending and
                // go with a later one.
                saved = store.Save();
                usleep(5000);  // a game between two saves; they are seconds apart in play
            }
            for (int tries = 0; !saved && tries < kLastSaveTries; ++tries) saved = store.Save();
            // Exit code 3 reaches the parent through Reap and fails the test there.
            _exit(saved ? 0 : 3);
        }
        games.push_back(child);
    }
    for (pid_t game : games) EXPECT_EQ(Reap(game), 0);
    auto store = OpenStore();
    for (int g = 0; g < kGames; ++g) {
        const PrefsValue* value = store->Find("game " + std::to_string(g));
        ASSERT_NE(value, nullptr) << g;
        EXPECT_EQ(std::get<int>(*value), kSaves);
    }
    // Which game wrote the shared key last depends on timing, so only its presence is checked.
    EXPECT_NE(store->Find("shared"), nullptr);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace engine
