// A bad project settings file stops the runtime's start with an error naming the file and the
// place, and leaves no half-started runtime behind.
#include "engine_test_support.h"
#include "tests/platform/temp_folder.h"

#include "platform/files.h"

#include <filesystem>

namespace engine::testing {
namespace {

TEST(ProjectSettings, BadFilesAreNamedErrorsAndAnotherRuntimeCanStart) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"layers": )", "settings/project.json: at byte 12: parse error"},
        {R"({"layers": {"x": "A"}})", "settings/project.json: layers.x: a layer 0..31 and its name"},
        {R"({"layers": {"99999999999": "A"}})", "settings/project.json: layers.99999999999"},
        {R"({"layers": {"8 ": "A"}})", "settings/project.json: layers.8 "},
        {R"({"layers": {"8": 1e999}})", "settings/project.json: at byte 22: number overflow"},
        {R"({"tags": [3]})", "settings/project.json: tags: names are texts"},
    };
    TempFolder content;
    std::filesystem::create_directories(content / "settings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Files::WriteAllText(content / "settings/project.json", c.text));
        try {
            Runtime runtime(RuntimeOptions{content.path().string()});
            ADD_FAILURE() << "started";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        Runtime good(FixtureContent());  // the failed start left no runtime behind
    }
}

}  // namespace
}  // namespace engine::testing
