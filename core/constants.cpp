/*
 * Turns scene values into their names and second counts into clock text.
 */
#include "core/constants.h"

std::string_view Constants::SceneName(Scenes scene) {
    switch (scene) {
        case Scenes::Menu: return "Menu";
        case Scenes::Game: return "Game";
        case Scenes::PerformanceDetecting: return "PerformanceDetecting";
    }
    return {};
}

std::string Constants::GetTimeFromSecond(int seconds) {
    // Remaining cooldowns go negative once they are over; they show as 00:00, not "00:0-5".
    if (seconds < 0) seconds = 0;
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    // 600 seconds is the first count with two-digit minutes. 65 gives "0", "1", ":0" and "5", so
    // "01:05"; 3600 gives "60:00".
    std::string text = seconds < 600 ? "0" : "";
    text += std::to_string(minutes);
    text += rest < 10 ? ":0" : ":";
    text += std::to_string(rest);
    return text;
}
