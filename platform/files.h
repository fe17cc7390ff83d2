// Data folders, whole-file access and clocks.
//
// `DataFolders` finds the folder the game keeps its data in. `Files` reads and writes whole
// files; writes go through a temporary file and a rename, so an interrupted write leaves the
// old file whole. `DateTime` is a local or UTC date and time read from an injectable clock,
// with file times (100-ns ticks since 1601-01-01 UTC) as the stored form.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFolders {
public:
    // The --data-dir value; an empty path clears it.
    static void SetDataDir(std::filesystem::path dir);

    // The first of: --data-dir, $GAME_DATA_DIR, $XDG_DATA_HOME/herocity,
    // $HOME/.local/share/herocity; created when missing. Throws std::runtime_error when
    // none is set or the folder cannot be created.
    static std::filesystem::path persistentDataPath();
};

// File operations report failure by returning false (or none), never by throwing.
class Files {
public:
    // The whole file, or none when it cannot be read.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    // Both writes replace the file atomically: temporary file in the same folder, fsync, rename.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text);
    static bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // A file or a folder.
    static bool Exists(const std::filesystem::path& path);
    // Removes a file; true when no file is left there.
    static bool Delete(const std::filesystem::path& path);
    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite);
    // Renames within one file system; replaces a file already at `to`.
    static bool Move(const std::filesystem::path& from, const std::filesystem::path& to);

    // Creates the folder and any missing parents; true when it exists afterwards.
    static bool CreateDirectory(const std::filesystem::path& path);
    // The folder's entries, files and folders, sorted by path; empty when it cannot be read.
    static std::vector<std::filesystem::path> EnumerateDirectory(const std::filesystem::path& path);
    // Copies the folder with everything in it, replacing files already at `to`.
    static bool CopyDirectory(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes the folder with everything in it; true when nothing is left there.
    static bool DeleteDirectory(const std::filesystem::path& path);
};

enum class DateTimeKind { Utc, Local };

// A date and time on the wall clock of its kind, in 100-ns ticks. Local times follow the
// process's time zone (TZ).
class DateTime {
public:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Where "now" comes from; an empty clock restores the system clock.
    static void SetClock(Clock now);

    static DateTime Now();
    static DateTime UtcNow();
    // File times are UTC; `FromFileTime` gives the local time of one.
    static DateTime FromFileTime(std::int64_t fileTime);
    static DateTime FromFileTimeUtc(std::int64_t fileTime);

    // A local time is converted to UTC first.
    std::int64_t ToFileTime() const;
    std::int64_t ToUnixTimeSeconds() const;
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // Adds fractional days, rounded to the nearest millisecond (halves away from zero).
    // Throws std::out_of_range beyond ten thousand years or for a non-finite count.
    DateTime AddDays(double days) const;
    // Midnight at the start of this day.
    DateTime Date() const;
    int Day() const;
    int Hour() const;
    DateTimeKind Kind() const { return kind; }

    // Fields "yy", "MM", "dd", "HH" (0-23), "hh" (1-12), "mm", "ss", two digits each; other
    // characters are copied, except other runs of these letters, which throw
    // std::invalid_argument. Screenshot names use "yyMMdd-hhmmss" with its 12-hour clock as
    // the game gives it, so two shots twelve hours apart share a name.
    std::string ToString(std::string_view format) const;

    auto operator<=>(const DateTime&) const = default;

private:
    DateTime(Ticks wall, DateTimeKind kind) : wall(wall), kind(kind) {}

    Ticks wall;  // since 1970-01-01 00:00 on this kind's wall clock
    DateTimeKind kind;
};

}  // namespace engine
