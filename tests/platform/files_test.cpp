/*
 * Exercises whole-file and folder operations on real temporary folders, the choice of the data
 * folder, and date arithmetic under an injected clock and a chosen time zone. File checks look at
 * what is left in the folder as well as at the returned value, even after a writer process is
 * killed in the middle of its work. The environment, the data folder setting and the clock belong
 * to the whole process and not to one test, so tests set them explicitly before relying on them.
 */
#include "platform/files.h"

#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
public:
    ~EnvGuard() {
        for (auto& [name, old] : saved) old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str());
        tzset();
    }
    // An empty optional removes the variable, which differs from setting it to an empty string;
    // the data folder tests need both cases.
    void Set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = getenv(name.c_str());
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer that getenv returned.
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        // The C library keeps its own copy of the zone, and tzset makes it read a changed TZ
        // again.
        tzset();
    }

private:
    // nullopt records that the variable did not exist.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// Absolute values in the table stand for folders under the test's temporary folder.
struct DataFolderCase {
    const char* name;
    // Here and in the next three columns null means not given at all, while "" means given but
    // empty.
    const char* flag;
    const char* game;
    const char* xdg;
    const char* home;
    const char* expected;
};

// Each of the first three rows drops the source that won the row before, so every step of the
// order gets its turn. The flag and GAME_DATA_DIR are used exactly as given, while the XDG and
// home folders get a subfolder for the game.
TEST(DataFolders, ResolveInOrderAndAreCreatedOnDemand) {
    const DataFolderCase cases[] = {
        {"flag first", "/flag", "/game", "/xdg", "/home", "/flag"},
        {"environment next", nullptr, "/game", "/xdg", "/home", "/game"},
        {"xdg next", nullptr, nullptr, "/xdg", "/home", "/xdg/herocity"},
        {"empty values are unset", nullptr, "", "", "/home", "/home/.local/share/herocity"},
        {"relative xdg is ignored", nullptr, nullptr, "relative", "/home", "/home/.local/share/herocity"},
    };
    for (const DataFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row, so a directory made by one row can't satisfy the check in
        // the next.
        TempFolder folder;
        // Puts absolute values under the temporary folder, so "/xdg" becomes "<temp>/xdg". Empty
        // and relative values pass through unchanged, because their form is what the row tests.
        auto place = [&](const char* value) -> std::optional<std::string> {
            if (!value) return std::nullopt;
            return *value == '/' ? folder.path().string() + value : std::string(value);
        };
        EnvGuard env;
        env.Set("GAME_DATA_DIR", place(c.game));
        env.Set("XDG_DATA_HOME", place(c.xdg));
        env.Set("HOME", place(c.home));
        DataFolders::SetDataDir(c.flag ? fs::path(*place(c.flag)) : fs::path());

        fs::path resolved = DataFolders::persistentDataPath();
        EXPECT_EQ(resolved, fs::path(*place(c.expected)));
        // Nothing in the test makes this folder, so persistentDataPath must have created it.
        EXPECT_TRUE(fs::is_directory(resolved));
        // The setting is static and would take precedence in later tests. The next one expects no
        // folder at all, so it depends on this reset.
        DataFolders::SetDataDir({});
    }
}

TEST(DataFolders, NoFolderAtAllIsAnError) {
    EnvGuard env;
    env.Set("GAME_DATA_DIR", std::nullopt);
    env.Set("XDG_DATA_HOME", std::nullopt);
    env.Set("HOME", std::nullopt);
    EXPECT_THROW(DataFolders::persistentDataPath(), std::runtime_error);
}

class FilesTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(FilesTest, WholeFilesRoundTripAndReplaceWithoutLeavingTemporaries) {
    const fs::path file = folder / "Config.json";
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end.
    const std::string binary("\0\x89PNG\r\n\x1a\n", 9);
    // All the texts go to the same file, so each write replaces another of a different length.
    // Bytes left over from a longer predecessor would show, most clearly when 6 bytes follow
    // 100,000 below.
    for (const std::string& text : {std::string("{\"a\":1}"), std::string(), binary, std::string(100000, 'x')}) {
        ASSERT_TRUE(Files::WriteAllText(file, text));
        EXPECT_EQ(Files::ReadAllText(file), text);
    }
    const std::uint8_t bytes[] = {0x89, 'P', 'N', 'G', 0, 255};
    ASSERT_TRUE(Files::WriteAllBytes(file, bytes));
    EXPECT_EQ(Files::ReadAllText(file), std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    // The listing holds the file alone, so any helper file used during the writes is gone.
    EXPECT_EQ(Files::EnumerateDirectory(folder.path()), std::vector<fs::path>{file});
}

TEST_F(FilesTest, FailedReadsAndWritesSayNoAndLeaveTheFolderAlone) {
    EXPECT_EQ(Files::ReadAllText(folder / "missing"), std::nullopt);
    // A folder can be opened on some systems but has no text to read, so it must give nullopt just
    // like a missing file.
    EXPECT_EQ(Files::ReadAllText(folder.path()), std::nullopt);
    // A write does not create missing parent folders.
    EXPECT_FALSE(Files::WriteAllText(folder / "no folder" / "file", "x"));
    ASSERT_TRUE(Files::CreateDirectory(folder / "taken"));
    EXPECT_FALSE(Files::WriteAllText(folder / "taken", "x"));
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    // Checked after both failed writes, so a temporary file left by either of them would appear
    // here.
    EXPECT_EQ(Files::EnumerateDirectory(folder.path()), std::vector<fs::path>{folder / "taken"});
}

// A writer killed at some point of a loop of whole-file writes leaves one of the two texts,
// never a mix or a cut.
TEST_F(FilesTest, AKilledWriteLeavesTheOldOrTheNewFileWhole) {
    const fs::path file = folder / "Camera.json";
    // The texts differ in letter and in length, so neither a mix nor a cut can pass for one of
    // them. Their size also gives the kill a fair chance of landing inside a write.
    const std::string first(1 << 20, 'a');
    const std::string second(1 << 19, 'b');
    // One kill comes early and one after many replacements. The child never pauses after a report,
    // so the signal arrives at some arbitrary point of its next writes.
    for (int killAfter : {1, 20}) {
        ASSERT_TRUE(Files::WriteAllText(file, first));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // Odd rounds write the second text and even rounds the first, so the content changes
            // every time. The round number is sent only after its write has finished. The child
            // leaves through _exit, so it never runs the test framework's code inherited from the
            // parent.
            for (int i = 1;; ++i) {
                if (!Files::WriteAllText(file, i % 2 ? second : first)) _exit(3);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // The parent must close its own writing end, or the read below would wait forever if the
        // child stopped early.
        close(fds[1]);
        // Holds the last round the child reported. If the child fails, the pipe closes, the loop
        // ends early and the comparison with killAfter catches it.
        int done = 0;
        int i = 0;
        while (done < killAfter && read(fds[0], &i, sizeof i) == sizeof i) done = i;
        kill(child, SIGKILL);
        // Waits until the child is really gone, so nothing can write while the file is being
        // examined.
        waitpid(child, nullptr, 0);
        close(fds[0]);
        // Checked only after the child and the pipe are cleaned up, because a failed ASSERT
        // returns at once.
        ASSERT_EQ(done, killAfter);
        std::optional<std::string> left = Files::ReadAllText(file);
        ASSERT_TRUE(left);
        EXPECT_TRUE(*left == first || *left == second) << "size " << left->size();
    }
}

TEST_F(FilesTest, ExistsDeleteCopyAndMove) {
    const fs::path a = folder / "a.txt";
    const fs::path b = folder / "b.txt";
    ASSERT_TRUE(Files::WriteAllText(a, "A"));
    ASSERT_TRUE(Files::WriteAllText(b, "B"));

    // Without the overwrite flag an existing target makes the copy fail and keeps its content.
    EXPECT_FALSE(Files::Copy(a, b, false));
    EXPECT_EQ(Files::ReadAllText(b), "B");
    EXPECT_TRUE(Files::Copy(a, b, true));
    EXPECT_EQ(Files::ReadAllText(b), "A");
    EXPECT_FALSE(Files::Copy(folder / "missing", b, true));

    EXPECT_TRUE(Files::Move(a, folder / "c.txt"));
    EXPECT_FALSE(Files::Exists(a));
    EXPECT_EQ(Files::ReadAllText(folder / "c.txt"), "A");
    // The file was moved away above, so this fails for want of a source.
    EXPECT_FALSE(Files::Move(a, b));

    EXPECT_TRUE(Files::Delete(b));
    EXPECT_FALSE(Files::Exists(b));
    EXPECT_TRUE(Files::Delete(b));  // nothing left to delete
    ASSERT_TRUE(Files::CreateDirectory(folder / "dir"));
    // Delete is for files; a folder is refused even when it is empty.
    EXPECT_FALSE(Files::Delete(folder / "dir"));
    EXPECT_TRUE(Files::Exists(folder / "dir"));
}

TEST_F(FilesTest, DirectoriesAreCreatedListedCopiedAndDeletedWhole) {
    const fs::path tree = folder / "tree";
    // Neither tree nor sub exists yet, so the call has to create the parents too.
    ASSERT_TRUE(Files::CreateDirectory(tree / "sub" / "deeper"));
    ASSERT_TRUE(Files::WriteAllText(tree / "b.json", "b"));
    ASSERT_TRUE(Files::WriteAllText(tree / "a.json", "a"));
    ASSERT_TRUE(Files::WriteAllText(tree / "sub" / "deeper" / "c.json", "c"));
    // b.json was written before a.json, so this order shows that the listing is sorted. It covers
    // one level: sub is listed, but not what is inside it.
    EXPECT_EQ(Files::EnumerateDirectory(tree), (std::vector<fs::path>{tree / "a.json", tree / "b.json", tree / "sub"}));
    EXPECT_TRUE(Files::EnumerateDirectory(folder / "missing").empty());

    const fs::path copy = folder / "copy";
    ASSERT_TRUE(Files::CopyDirectory(tree, copy));
    EXPECT_EQ(Files::ReadAllText(copy / "sub" / "deeper" / "c.json"), "c");
    EXPECT_FALSE(Files::CopyDirectory(folder / "missing", folder / "copy2"));

    EXPECT_TRUE(Files::DeleteDirectory(tree));
    EXPECT_FALSE(Files::Exists(tree));
    // The copy must not depend on the tree it was made from.
    EXPECT_TRUE(Files::Exists(copy / "a.json"));
}

// Clocks run in a fixed zone three hours east of UTC unless a test says otherwise.
class DateTimeTest : public ::testing::Test {
protected:
    // POSIX zone strings give the hours to add to local time to reach UTC, so -3 means three hours
    // ahead of it. The part in angle brackets is only the zone's name.
    void SetUp() override { env.Set("TZ", "<+03>-3"); }
    void TearDown() override { DateTime::SetClock({}); }

    // The instant is captured by value because the clock keeps the function after this call
    // returns.
    static void SetNow(sys_time<milliseconds> utc) {
        DateTime::SetClock([utc] { return system_clock::time_point(utc); });
    }
    // File times count ticks of 100 ns from 1601 and Unix time counts from 1970. The constant is
    // the distance between them, 134,774 days, and one millisecond is 10,000 ticks.
    static std::int64_t FileTimeOf(sys_time<milliseconds> utc) {
        return duration_cast<DateTime::Ticks>(utc.time_since_epoch()).count() + 116'444'736'000'000'000;
    }

    EnvGuard env;
};

TEST_F(DateTimeTest, NowComesFromTheInjectedClockInBothKinds) {
    // Chosen so that the zone changes the date: 22:04:09 UTC on the 5th is 01:04:09 local time on
    // the 6th. A mix-up of the two kinds would therefore show in the day as well as in the hour.
    SetNow(sys_days(2024y / 3 / 5) + 22h + 4min + 9s + 250ms);
    DateTime utc = DateTime::UtcNow();
    DateTime local = DateTime::Now();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(utc.ToString("yyMMdd-hhmmss"), "240305-100409");
    EXPECT_EQ(utc.ToString("HH"), "22");
    EXPECT_EQ(local.ToString("yyMMdd-hhmmss"), "240306-010409");
    EXPECT_EQ(local.ToString("HH"), "01");
    EXPECT_EQ(local.Day(), 6);
    EXPECT_EQ(local.Hour(), 1);
    EXPECT_EQ(utc.Day(), 5);
    // The kind changes only how the fields read; both values mark the same instant.
    EXPECT_EQ(local.ToUnixTimeSeconds(), utc.ToUnixTimeSeconds());
    EXPECT_EQ(utc.ToUnixTimeSeconds(), 1709676249);
}

TEST_F(DateTimeTest, TwelveAndTwentyFourHourFields) {
    // In hh both midnight and noon read 12, and later hours lose 12, so 23 becomes 11.
    struct Case {
        int hour;
        const char* h12;
        const char* h24;
    };
    for (Case c : {Case{0, "12", "00"}, Case{1, "01", "01"}, Case{11, "11", "11"}, Case{12, "12", "12"},
                   Case{23, "11", "23"}}) {
        SetNow(sys_days(2030y / 12 / 31) + hours(c.hour));
        EXPECT_EQ(DateTime::UtcNow().ToString("hh"), c.h12) << c.hour;
        EXPECT_EQ(DateTime::UtcNow().ToString("HH"), c.h24) << c.hour;
    }
    // A pattern the formatter doesn't support throws instead of being copied into the text.
    EXPECT_THROW(DateTime::UtcNow().ToString("yyyy"), std::invalid_argument);
    EXPECT_THROW(DateTime::UtcNow().ToString("d"), std::invalid_argument);
}

TEST_F(DateTimeTest, FileTimesConvertBothWaysThroughLocalTime) {
    const sys_time<milliseconds> instant = sys_days(2024y / 3 / 5) + 22h + 4min + 9s + 250ms;
    // Seven ticks are 700 ns, which a conversion through milliseconds would drop.
    const std::int64_t fileTime = FileTimeOf(instant) + 7;  // odd ticks survive too
    DateTime local = DateTime::FromFileTime(fileTime);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToString("yyMMdd-HHmmss"), "240306-010409");
    EXPECT_EQ(local.ToFileTime(), fileTime);
    EXPECT_EQ(DateTime::FromFileTimeUtc(fileTime).ToString("yyMMdd-HHmmss"), "240305-220409");
    EXPECT_EQ(DateTime::FromFileTimeUtc(fileTime).ToFileTime(), fileTime);
    EXPECT_EQ(local.ToUniversalTime(), DateTime::FromFileTimeUtc(fileTime));

    // The start of the local day is 21:00 UTC the evening before.
    EXPECT_EQ(local.Date().ToFileTime(), FileTimeOf(sys_days(2024y / 3 / 5) + 21h));
    EXPECT_EQ(local.Date().ToString("HHmmss"), "000000");

    // A stored 0 is 1601-01-01, a day long before any other.
    SetNow(instant);
    EXPECT_EQ(DateTime::FromFileTimeUtc(0).ToString("yyMMdd"), "010101");
    EXPECT_GT(DateTime::Now().Date(), DateTime::FromFileTime(0).Date());
    // Now is 01:04 local time on the 6th. 25 hours earlier is 00:04 on the 5th, another day, while
    // one hour earlier is 00:04 on the 6th, still the same day.
    EXPECT_GT(DateTime::Now().Date(), DateTime::FromFileTime(FileTimeOf(instant - 25h)).Date());
    EXPECT_EQ(DateTime::Now().Date(), DateTime::FromFileTime(FileTimeOf(instant - 1h)).Date());

    // Unix seconds round down, before 1970 too.
    EXPECT_EQ(DateTime::FromFileTimeUtc(116'444'736'000'000'000).ToUnixTimeSeconds(), 0);
    // One tick before 1970 is -0.0000001 s. Plain integer division would give 0, and rounding down
    // gives -1.
    EXPECT_EQ(DateTime::FromFileTimeUtc(116'444'736'000'000'000 - 1).ToUnixTimeSeconds(), -1);
}

TEST_F(DateTimeTest, LocalTimeFollowsDaylightSaving) {
    // The rule starts summer time on the second Sunday of March and ends it on the first Sunday of
    // November. Noon UTC is thus 07 in January, five hours behind, and 08 in July, four behind.
    env.Set("TZ", "EST5EDT,M3.2.0,M11.1.0");
    for (auto [day, expected] : {std::pair{sys_days(2024y / 1 / 15), "07"}, std::pair{sys_days(2024y / 7 / 15), "08"}}) {
        DateTime local = DateTime::FromFileTime(FileTimeOf(day + 12h));
        EXPECT_EQ(local.ToString("HH"), expected);
        EXPECT_EQ(local.ToFileTime(), FileTimeOf(day + 12h));
    }
}

TEST_F(DateTimeTest, AddDaysRoundsToTheNearestMillisecond) {
    const sys_time<milliseconds> start = sys_days(2024y / 2 / 28) + 12h;
    const DateTime base = DateTime::FromFileTimeUtc(FileTimeOf(start));
    // One millisecond as a fraction of a day. The cases lie on both sides of a half: 0.4 ms
    // becomes 0, 0.6 ms becomes 1 and -0.6 ms becomes -1, where cutting off the fraction would
    // give 0.
    const double perMs = 1.0 / 86'400'000.0;
    struct Case {
        double days;
        milliseconds expected;
    };
    for (Case c : {Case{1.5, 36h}, Case{-1.5, -36h}, Case{0.4 * perMs, 0ms}, Case{0.6 * perMs, 1ms},
                   Case{-0.6 * perMs, -1ms}, Case{2.0, 48h}}) {
        EXPECT_EQ(base.AddDays(c.days).ToFileTime(), FileTimeOf(start + c.expected)) << c.days;
    }
    // 2024 is a leap year, so the day after 28 February is the 29th.
    EXPECT_EQ(base.AddDays(1.0).ToString("MMdd"), "0229");
    // Neither NaN nor a shift of ten million days, about 27,000 years, has a date to return, so
    // both throw.
    EXPECT_THROW(base.AddDays(std::nan("")), std::out_of_range);
    EXPECT_THROW(base.AddDays(1e7), std::out_of_range);
}

}  // namespace
}  // namespace engine
