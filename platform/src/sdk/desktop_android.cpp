// The Android bridge on a desktop: a configured API level, the window for the task, the overlay
// for toasts.
#include "platform/src/sdk/sdk_config.h"
#include "platform/src/sdk/sdk_services.h"

#include <SDL.h>

namespace engine {
namespace {

// Android's own toast durations.
constexpr double shortToastSeconds = 2.0;
constexpr double longToastSeconds = 3.5;

class DesktopAndroid : public Android {
public:
    explicit DesktopAndroid(SdkServices& services) : services(services) {
        apiLevel = SdkConfig::Load(services.File("android.json")).Integer("apiLevel", 26, 1);
    }

    int SDK_INT() const override { return apiLevel; }

    bool moveTaskToBack(bool) override {
        Debug::Log("Android: task moved to the back");
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_MinimizeWindow(window);
        }
        return true;
    }

    void ShowToast(std::string_view text, ToastLength length) override {
        Debug::Log("Toast: " + std::string(text));
        const double seconds = length == ToastLength::LENGTH_LONG ? longToastSeconds : shortToastSeconds;
        services.ShowToast({std::string(text), services.now() + seconds});
    }

private:
    SdkServices& services;
    int apiLevel = 26;
};

}  // namespace

std::unique_ptr<Android> MakeDesktopAndroid(SdkServices& services) { return std::make_unique<DesktopAndroid>(services); }

}  // namespace engine
