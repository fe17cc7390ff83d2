// A runtime whose content and data folders are fresh temporary folders, for configuration files.
#pragma once

#include "platform/engine.h"
#include "platform/files.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace camera_testing {

class ConfigFolders {
public:
    ConfigFolders() { engine::DataFolders::SetDataDir(data()); }
    ~ConfigFolders() { engine::DataFolders::SetDataDir({}); }

    std::filesystem::path content() const { return root / "content"; }
    std::filesystem::path data() const { return root / "data"; }

    // The data folder's configuration file of a class.
    void WriteFile(const std::string& className, const std::string& text) const {
        Write(data() / "Prefabs/Managers/GameCamera/Resources/Config" / (className + ".json"), text);
    }
    // The text resource "Config/" + class name.
    void WriteResource(const std::string& className, const std::string& text) const {
        Write(content() / "resources/Config" / (className + ".json"), text);
    }

private:
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::Files::WriteAllText(path, text));
    }

    engine::TempFolder root;
};

class ConfigTestBase : public ::testing::Test {
protected:
    void Step(int frames, double dt) {
        for (int i = 0; i < frames; ++i) runtime.Frame(dt);
    }

    ConfigFolders folders;
    engine::Runtime runtime{engine::RuntimeOptions{folders.content().string()}};
};

}  // namespace camera_testing
