// The system settings: stored keys named by these values, kept by the progress reset.
#pragma once

#include "core/enum_names.h"

#include <array>
#include <string_view>
#include <utility>

namespace Game::GlobalComponent {

// Names the settings and pairs each value with the text of its key, so that code can go through
// them as a table. The names are part of the stored data: a renamed entry would no longer match
// what was saved under the old name.
enum class SystemSettingsList {
    QualityLevel = 0,
    FarClipPlane = 1,
    SoundVolume = 2,
    MusicVolume = 3,
    PerformanceDetected = 4,
};

template <>
struct EnumNames<SystemSettingsList> {
    static constexpr std::string_view typeName = "Game.GlobalComponent.SystemSettingsList";
    // The size is written by hand and must grow with the enum. A size larger than the list would
    // add entries that read as QualityLevel with an empty name.
    static constexpr std::array<std::pair<SystemSettingsList, std::string_view>, 5> values{{
        {SystemSettingsList::QualityLevel, "QualityLevel"},
        {SystemSettingsList::FarClipPlane, "FarClipPlane"},
        {SystemSettingsList::SoundVolume, "SoundVolume"},
        {SystemSettingsList::MusicVolume, "MusicVolume"},
        {SystemSettingsList::PerformanceDetected, "PerformanceDetected"},
    }};
};

}  // namespace Game::GlobalComponent
