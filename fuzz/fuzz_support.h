// What the fuzz targets share: a fresh folder for the files a reader is given, the game's content
// beside it, and a data folder that is never the user's.
#pragma once

#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own, removed at exit; the data folder points into it.
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "herocity-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        const std::filesystem::path made = pattern;
        engine::DataFolders::SetDataDir(made / "data");
        std::atexit([] { std::filesystem::remove_all(Folder()); });
        return made;
    }();
    return folder;
}

// A content folder in Folder(): links to the game's settings and to each of its resource folders,
// so that what a target writes lands in its own folders, never in the game's.
inline std::filesystem::path Content() {
    namespace fs = std::filesystem;
    const fs::path content = Folder() / "content";
    if (!fs::exists(content)) {
        const fs::path game = GAME_CONTENT_DIR;
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "resources");
        fs::create_directory_symlink(game / "settings", content / "settings");
        for (const fs::directory_entry& entry : fs::directory_iterator(game / "resources")) {
            fs::create_symlink(entry.path(), content / "resources" / entry.path().filename());
        }
        engine::Files::WriteAllText(content / "scenes/Empty.json", R"({"objects": []})");
    }
    return content;
}

inline void Write(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    if (!engine::Files::WriteAllText(path, text)) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace fuzz
