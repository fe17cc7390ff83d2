// Deep object trees: far deeper than any content loads and runs; past the limit a named error.
#include "engine_test_support.h"

#include <filesystem>
#include <fstream>

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// `levels` objects, each the only child of the one before; the innermost is "Leaf".
std::string Chain(int levels, const std::string& leaf = R"({"name": "Leaf"})") {
    // The text is built in two loops instead of by recursion: first the opening of every outer
    // object, then the leaf, then as many closings. The leaf counts as a level, so Chain(3) is L1
    // holding L2 holding the leaf. `leaf` may also be several objects separated by commas, which
    // become siblings.
    std::string text;
    for (int i = 1; i < levels; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    text += leaf;
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

class DeepScenes : public ::testing::Test {
protected:
    // Each test gets its own content folder with the fixture's settings and one small scene. The
    // settings are found by a relative path, so the tests must run from the folder above `tests`.
    DeepScenes() {
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "resources");
        fs::copy(fs::path("tests/fixtures/content/settings"), content / "settings", fs::copy_options::recursive);
        Write("scenes/Flat.json", R"({"objects": [{"name": "Flat"}]})");
    }
    ~DeepScenes() override { fs::remove_all(content); }

    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a runtime reads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(content / file) << text; }
    void Load(Runtime& runtime, const char* name) {
        SceneManager::LoadScene(name);
        runtime.Frame(0.02);
    }

    // The process id keeps test processes running side by side out of each other's folder.
    fs::path content = fs::temp_directory_path() / ("deep_scenes_" + std::to_string(::getpid()));
};

TEST_F(DeepScenes, AThousandLevelsLoadRunAndTearDown) {
    // Exactly the limit: 1000 levels load, and 1001 are refused below.
    Write("scenes/Deep.json", R"({"objects": [)" + Chain(1000) + "]}");
    Runtime runtime(RuntimeOptions{content.string()});
    LogCapture log;
    Load(runtime, "Deep");
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Deep") << (log.entries().empty() ? "" : log.entries().back().message);
    GameObject* leaf = GameObject::Find("Leaf");
    ASSERT_TRUE(leaf);
    int depth = 0;
    // Counts the leaf itself and every parent up to the root.
    for (Transform* t = leaf->transform(); t; t = t->parent()) ++depth;
    EXPECT_EQ(depth, 1000);
    runtime.Frame(0.02);
    // Loading another scene takes the deep one down, which must cope with the depth as well.
    Load(runtime, "Flat");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Flat");
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

struct TooDeep {
    const char* name;
    std::string scene;
    std::string error;
};

class TooDeepScenes : public DeepScenes, public ::testing::WithParamInterface<TooDeep> {};

TEST_P(TooDeepScenes, AreRefusedWithFileAndPlace) {
    // 600 levels are fine alone. Put in place of the leaf of Chain(402), under 401 objects, they
    // reach 1001.
    Write("resources/Tall.prefab.json", Chain(600));
    Write("resources/Loop.prefab.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    Write("scenes/Bad.json", R"({"objects": [{"name": "Before"}, )" + GetParam().scene + "]}");
    Runtime runtime(RuntimeOptions{content.string()});
    Load(runtime, "Flat");
    LogCapture log;
    Load(runtime, "Bad");
    EXPECT_TRUE(log.Contains(LogType::Error, GetParam().error)) << (log.entries().empty() ? "" : log.entries().back().message.substr(0, 300));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Flat");
    // Only the object of Flat is left; "Before", valid and first in the file, must not survive the
    // refused load.
    EXPECT_EQ(runtime.CountObjects(), 1u);
}

TEST_F(DeepScenes, ErrorsNameTheFileAndTheRootObject) {
    // The chain follows "Before", so its root is objects[1].
    Write("scenes/Bad.json", R"({"objects": [{"name": "Before"}, )" + Chain(1001) + "]}");
    Runtime runtime(RuntimeOptions{content.string()});
    LogCapture log;
    Load(runtime, "Bad");
    EXPECT_TRUE(log.Contains(LogType::Error, (content / "scenes/Bad.json").string() + ": objects[1].children[0]"));
}

// Every object adds two levels of JSON, itself and its children array, to the two of the scene.
// L1023 thus reaches 2 + 2 * 1023 = 2048, and the brace of L1024 is one too many. It is at byte
// 30639: 33 bytes of scene text, then 1023 objects of 27 bytes plus the digits of their numbers,
// 27621 + 2985. Changing the text around the chain moves this number. In WideThenDeep, 999 levels
// start at level 3 and end at 1001.
INSTANTIATE_TEST_SUITE_P(
    Files, TooDeepScenes,
    ::testing::Values(TooDeep{"Chain", Chain(1001), "children[0]: objects nest deeper than 1000 levels"},
                      TooDeep{"FarTooDeep", Chain(20000), "Bad.json: at byte 30639: nested deeper than 2048 levels"},
                      TooDeep{"WideThenDeep", Chain(3, R"({"name": "A"}, )" + Chain(999)), "objects nest deeper than 1000 levels"},
                      TooDeep{"TemplateBelowTheLimit", Chain(402, R"({"template": "Tall"})"), ".template: objects nest deeper than 1000 levels"},
                      TooDeep{"TemplateInItself", R"({"template": "Loop"})", "Loop.prefab.json: objects[0]: the template contains itself"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
