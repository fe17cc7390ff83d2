/*
 * Moves work and its results between the main thread and the worker, and makes each service when
 * it is first asked for. `After` queues a timer or submits at once; `FrameStart` submits the
 * timers that came due. Finished work leaves callbacks and log messages in lists under `mutex`,
 * which the next `FrameStart` swaps out and handles without the lock. The static accessors and
 * `Device` all go through the current runtime's instance.
 */
#include "platform/src/sdk/sdk_services.h"

#include "platform/files.h"
#include "platform/src/sdk/sdk_config.h"

#include <SDL.h>

#include <algorithm>
#include <exception>

namespace engine {

SdkServices::SdkServices(Runtime& runtime) : runtime(runtime), lastNow(runtime.clock().realtime) {}

// Set before the members are destroyed. `worker` is declared last and so goes first, and callbacks
// its remaining jobs pass to `Deliver` are dropped.
SdkServices::~SdkServices() { closing = true; }

Ads& SdkServices::ads() {
    if (!adsService) adsService = MakeDesktopAds(*this);
    return *adsService;
}

Analytics& SdkServices::analytics() {
    if (!analyticsService) analyticsService = MakeDesktopAnalytics(*this);
    return *analyticsService;
}

AnalyticsHitClient& SdkServices::hitClient() {
    if (!hitClientService) hitClientService = MakeDesktopHitClient(*this);
    return *hitClientService;
}

RemoteConfig& SdkServices::remoteConfig() {
    if (!remoteConfigService) remoteConfigService = MakeDesktopRemoteConfig(*this);
    return *remoteConfigService;
}

LocalNotifications& SdkServices::notifications() {
    if (!notificationsService) notificationsService = MakeDesktopNotifications(*this);
    return *notificationsService;
}

Android& SdkServices::android() {
    if (!androidService) androidService = MakeDesktopAndroid(*this);
    return *androidService;
}

std::filesystem::path SdkServices::File(std::string_view name) const {
    const std::filesystem::path folder = DataFolders::persistentDataPath() / "sdk";
    Files::CreateDirectory(folder);
    return folder / name;
}

// Read once and kept, so later edits to the file have no effect on this instance.
const SdkServices::Screen& SdkServices::configuredScreen() {
    if (!screen) {
        const SdkConfig config = SdkConfig::Load(File("device.json"));
        const Screen defaults;
        screen = Screen{config.Integer("screenWidth", defaults.width, 1), config.Integer("screenHeight", defaults.height, 1),
                        static_cast<float>(config.Number("dpi", defaults.dpi, 1))};
    }
    return *screen;
}

void SdkServices::After(double seconds, std::function<void()> work) {
    if (seconds <= 0) {
        Submit(std::move(work));
        return;
    }
    // Read on the main thread only; work that re-arms itself from the worker counts from the
    // last frame start, which is when it came due.
    std::lock_guard lock(mutex);
    // With the last frame at 10.0, a delay of 1.5 is due at 11.5, however far into the frame the
    // call comes.
    timers.push_back({lastNow + seconds, std::move(work)});
}

void SdkServices::Submit(std::function<void()> work) {
    worker.Submit([this, work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& error) {
            LogLater(LogType::Exception, error.what());
        }
    });
}

void SdkServices::Deliver(std::function<void()> callback) {
    if (closing) return;
    // The mode is read when the work delivers, not when it was queued. The callback runs before
    // `mutex` is taken, so it may itself call `After` or `LogLater`.
    if (deliveryMode == SdkDelivery::WorkerThread) {
        try {
            callback();
        } catch (const std::exception& error) {
            LogLater(LogType::Exception, error.what());
        }
        return;
    }
    std::lock_guard lock(mutex);
    delivered.push_back(std::move(callback));
}

void SdkServices::LogLater(LogType type, std::string message) {
    std::lock_guard lock(mutex);
    notes.push_back({type, std::move(message)});
}

void SdkServices::FrameStart() {
    const double time = now();
    {
        std::lock_guard lock(mutex);
        lastNow = time;
        // `running` and `writing` were cleared last frame, so the swap leaves empty lists that
        // keep their capacity.
        std::swap(running, delivered);
        std::swap(writing, notes);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < timers.size(); ++i) {
            // The small margin keeps rounding in `lastNow + seconds` from holding a timer back a
            // frame.
            if (timers[i].due <= time + 1e-9) {
                dueTimers.push_back(std::move(timers[i]));
            } else if (kept++ != i) {
                timers[kept - 1] = std::move(timers[i]);
            }
        }
        timers.resize(kept);
    }
    for (const Note& note : writing) Debug::Write(note.type, note.message, nullptr);
    writing.clear();
    // Runs without the lock because a callback may call `After`, which takes the same mutex.
    // Anything delivered meanwhile goes to `delivered` and waits for the next frame.
    for (auto& callback : running) Contain(nullptr, callback);
    running.clear();

    // A long frame can bring several timers due together. Sorting by due time restores their
    // order, and the stable sort keeps timers with equal times in the order they were added.
    std::stable_sort(dueTimers.begin(), dueTimers.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (Timer& timer : dueTimers) Submit(std::move(timer.work));
    dueTimers.clear();

    if (panelShown && panelShown->closesAt <= time + 1e-9) panelShown.reset();
    std::erase_if(toastsShown, [time](const SdkToast& toast) { return toast.hidesAt <= time + 1e-9; });
}

// ---- Facades ----

void Sdk::SetDelivery(SdkDelivery delivery) { SdkServices::Current().SetDelivery(delivery); }
SdkDelivery Sdk::delivery() { return SdkServices::Current().delivery(); }
void Sdk::SetWindowed(bool windowed) { SdkServices::Current().SetWindowed(windowed); }
bool Sdk::windowed() { return SdkServices::Current().windowed(); }
void Sdk::WaitForWorkers() { SdkServices::Current().WaitForWorkers(); }
const SdkAdPanel* Sdk::adPanel() { return SdkServices::Current().adPanel(); }
const std::vector<SdkToast>& Sdk::toasts() { return SdkServices::Current().toasts(); }

Ads& Ads::Current() { return SdkServices::Current().ads(); }
Analytics& Analytics::Current() { return SdkServices::Current().analytics(); }
AnalyticsHitClient& AnalyticsHitClient::Current() { return SdkServices::Current().hitClient(); }
RemoteConfig& RemoteConfig::Current() { return SdkServices::Current().remoteConfig(); }
LocalNotifications& LocalNotifications::Current() { return SdkServices::Current().notifications(); }
Android& Android::Current() { return SdkServices::Current().android(); }

namespace {

// The desktop's main display once the window system is up.
std::optional<SDL_DisplayMode> DesktopMode() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
    SDL_DisplayMode mode;
    // SDL returns 0 on success, so any other result falls back to the configured screen.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return std::nullopt;
    return mode;
}

}  // namespace

int Device::screenWidth() {
    if (auto mode = DesktopMode()) return mode->w;
    return SdkServices::Current().configuredScreen().width;
}

int Device::screenHeight() {
    if (auto mode = DesktopMode()) return mode->h;
    return SdkServices::Current().configuredScreen().height;
}

// Queried separately from the display mode, so the density can come from the configuration while
// the width and height come from the display.
float Device::dpi() {
    float diagonal = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) == 0) return diagonal;
    return SdkServices::Current().configuredScreen().dpi;
}

}  // namespace engine
