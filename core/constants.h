// The game's named texts, scenes and menu states.
#pragma once

#include <string>
#include <string_view>

class Constants {
public:
    static constexpr std::string_view HORIZONTAL_ALL = "Horizontal_All";
    static constexpr std::string_view VERTICAL_ALL = "Vertical_All";
    static constexpr std::string_view DATABASE = "pintler";
    static constexpr std::string_view PLAYER = "Player";
    static constexpr std::string_view TIME_PLAY = "time_play";
    static constexpr std::string_view TIME_PLAY_LEVEL = "time_play_level";
    static constexpr std::string_view IAP_COUNT = "iap_count";
    static constexpr std::string_view ADS_COUNT = "ads_count";

    // Loaded by the value's name.
    enum class Scenes { Menu = 0, Game = 1, PerformanceDetecting = 2 };
    enum class MenuState { None = 0, Levels = 1 };

    static std::string_view SceneName(Scenes scene);

    // "mm:ss" with at least two digits of minutes; a negative count reads as 0.
    static std::string GetTimeFromSecond(int seconds);
};
