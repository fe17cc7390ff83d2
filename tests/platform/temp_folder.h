// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include "platform/files.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "herocity-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    std::filesystem::path operator/(const std::string& name) const { return root / name; }

private:
    std::filesystem::path root;
};

// The data folder of one test: a fresh temporary folder while it lives. Declared before the
// runtime, it outlasts what the runtime writes as it shuts down.
class TestDataFolder {
public:
    TestDataFolder() { DataFolders::SetDataDir(folder.path()); }
    ~TestDataFolder() { DataFolders::SetDataDir({}); }
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    const std::filesystem::path& path() const { return folder.path(); }

private:
    TempFolder folder;
};

}  // namespace engine
