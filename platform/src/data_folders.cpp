/*
 * Chooses the folder for the game's data and makes sure it exists. The choice is made anew at each
 * request, so SetDataDir takes effect from the next one on.
 */
#include "platform/files.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

// Built on first use, so it is ready whenever SetDataDir is called; an empty path means none was
// given.
std::filesystem::path& DataDirFlag() {
    static std::filesystem::path dir;
    return dir;
}

// An unset and an empty variable both count as absent.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path Resolve() {
    if (!DataDirFlag().empty()) return DataDirFlag();
    if (const char* dir = Env("GAME_DATA_DIR")) return dir;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "herocity";
    if (const char* home = Env("HOME")) return std::filesystem::path(home) / ".local" / "share" / "herocity";
    throw std::runtime_error("no data folder: give --data-dir or set GAME_DATA_DIR, XDG_DATA_HOME or HOME");
}

}  // namespace

void DataFolders::SetDataDir(std::filesystem::path dir) { DataDirFlag() = std::move(dir); }

std::filesystem::path DataFolders::persistentDataPath() {
    std::filesystem::path dir = Resolve();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The folder's presence decides, not the error from creating it; a plain file in its place
    // fails here.
    if (!std::filesystem::is_directory(dir, ec))
        throw std::runtime_error("cannot create the data folder " + dir.string());
    return dir;
}

}  // namespace engine
