/*
 * Exercises the file helpers on real files in a temporary folder, and the named stopwatches of the
 * profiler. The file tests run as a sequence: later expectations depend on what earlier steps left
 * on disk.
 */
#include "camera/io.h"
#include "camera/profiler.h"

#include "tests/platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(IOTest, ReadsWritesCopiesAndDeletesWholeFiles) {
    engine::TempFolder folder;
    const std::string a = (folder / "a.json").string();
    const std::string b = (folder / "b.json").string();
    // A missing file reads as an empty optional, and copying from it returns false even with
    // overwriting allowed.
    EXPECT_FALSE(IO::ReadTextFile(a).has_value());
    EXPECT_FALSE(IO::CopyFile(a, b, true));

    IO::WriteTextFile(a, "one");
    EXPECT_EQ(IO::ReadTextFile(a).value(), "one");
    EXPECT_TRUE(IO::CopyFile(a, b, false));
    IO::WriteTextFile(a, "two");
    // The last argument allows overwriting. Without it an existing target makes the copy return
    // false and keeps its old text, "one".
    EXPECT_FALSE(IO::CopyFile(a, b, false));
    EXPECT_EQ(IO::ReadTextFile(b).value(), "one");
    EXPECT_TRUE(IO::CopyFile(a, b, true));
    EXPECT_EQ(IO::ReadTextFile(b).value(), "two");

    // The new name is a bare file name; the file stays in its folder.
    IO::RenameFile(b, "c.json");
    EXPECT_FALSE(IO::FileExists(b));
    EXPECT_EQ(IO::ReadTextFile((folder / "c.json").string()).value(), "two");

    EXPECT_TRUE(IO::DeleteFile(a));
    EXPECT_FALSE(IO::DeleteFile(a));
}

TEST(IOTest, CopiesAndDeletesFolderTrees) {
    engine::TempFolder folder;
    const std::string source = (folder / "src").string();
    std::filesystem::create_directories(folder / "src/sub");
    IO::WriteTextFile(source + "/x.txt", "x");
    IO::WriteTextFile(source + "/sub/y.txt", "y");
    // The target folder does not exist yet, so the copy has to create it along with its subfolder.
    IO::CopyDirs(source, (folder / "dst").string());
    EXPECT_EQ(IO::ReadTextFile((folder / "dst/sub/y.txt").string()).value(), "y");
    IO::DeleteDir(source);
    EXPECT_FALSE(std::filesystem::exists(source));
}

TEST(IOTest, PathTexts) {
    EXPECT_EQ(IO::GetFileName("Config/ThirdPersonConfig.json"), "ThirdPersonConfig.json");
    EXPECT_EQ(IO::GetFileNameWithoutExtension("Config/ThirdPersonConfig.json"), "ThirdPersonConfig");
    // The extension keeps its dot and comes back in lower case.
    EXPECT_EQ(IO::GetExtension("Config/Shot.PNG"), ".png");
    EXPECT_EQ(IO::ConvertFileSeparators("Config\\Mobile\\a.json"), "Config/Mobile/a.json");
}

TEST(ProfilerTest, ResultsNameEachStopwatchWithMillisecondsAndMicroseconds) {
    Profiler::Start("collision");
    Profiler::Stop("collision");
    // Elapsed times vary from run to run, so only the form is matched, and other stopwatches may
    // be listed too.
    EXPECT_THAT(Profiler::GetResults(),
                ::testing::Contains(::testing::MatchesRegex("collision [0-9]+ \\[ms\\] \\| [0-9]+ \\[us\\]")));
    EXPECT_THROW(Profiler::Stop("never started"), std::out_of_range);
}

}  // namespace
