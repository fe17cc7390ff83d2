// Opening the sound output on any machine: a device, or one line saying there is none.
#include "platform/src/audio/openal_output.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

TEST(OpenAlOutput, AMachineWithoutSoundSaysSoInOneLine) {
    // The sound server's client keeps its state in the config folder: a temporary one here.
    const TempFolder config;
    const char* previous = ::getenv("XDG_CONFIG_HOME");
    const std::string kept = previous ? previous : "";
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ::testing::internal::CaptureStderr();
    const bool opened = OpenAlOutput::Open() != nullptr;
    const std::string errors = ::testing::internal::GetCapturedStderr();
    if (previous) ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), opened ? 0 : 1) << errors;
    if (!opened) {
        EXPECT_EQ(errors, "[Warning] No sound device: the game plays silently\n");
    }
}

}  // namespace
}  // namespace engine
