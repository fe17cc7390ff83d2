// The application: data folders, platform flags, quit, URLs and the frame-rate target.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android };

class Application {
public:
    static bool isPlaying();
    static bool isEditor() { return false; }
    // The "running on a device" flag; set by configuration (`--mobile`).
    static bool isMobilePlatform();
    static RuntimePlatform platform();
    static void SetMobilePlatform(bool mobile);

    static std::string persistentDataPath();
    static std::string dataPath();

    static std::string identifier();
    static std::string productName();
    static std::string version();

    static int targetFrameRate();
    static void SetTargetFrameRate(int value);

    // Ends the run at the end of this frame, after OnApplicationQuit.
    static void Quit();
    static bool quitRequested();
    // Logged; the game never hands a URL to a shell.
    static void OpenURL(std::string_view url);
    static void Sleep(int milliseconds);
    static void CollectGarbage() {}
};

}  // namespace engine
