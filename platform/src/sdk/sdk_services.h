// The outside-service stand-ins of one runtime, and the worker they share.
//
// Each stand-in is made on first use and reads its configuration then, so the data folder must
// be set before. Delayed work waits on the frame loop's real time, checked at frame start, and
// then runs on the one worker thread in the order it came due. Work hands its callbacks to
// `Deliver`; they run at the next frame start on the main thread, or at once on the worker when
// tests ask for that. Work never logs directly (the log is the main thread's): it uses `LogLater`.
#pragma once

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/android.h"
#include "platform/device.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/notifications.h"
#include "platform/remote_config.h"
#include "platform/sdk.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SdkServices;

std::unique_ptr<Ads> MakeDesktopAds(SdkServices& services);
std::unique_ptr<Analytics> MakeDesktopAnalytics(SdkServices& services);
std::unique_ptr<AnalyticsHitClient> MakeDesktopHitClient(SdkServices& services);
std::unique_ptr<RemoteConfig> MakeDesktopRemoteConfig(SdkServices& services);
std::unique_ptr<LocalNotifications> MakeDesktopNotifications(SdkServices& services);
std::unique_ptr<Android> MakeDesktopAndroid(SdkServices& services);

class SdkServices : public EngineSystem {
public:
    explicit SdkServices(Runtime& runtime);
    // Stops delivering, then lets the worker finish what it holds.
    ~SdkServices() override;

    static SdkServices& Current() { return Runtime::Current().System<SdkServices>(); }

    Ads& ads();
    Analytics& analytics();
    AnalyticsHitClient& hitClient();
    RemoteConfig& remoteConfig();
    LocalNotifications& notifications();
    Android& android();

    // "<data folder>/sdk/<name>", the folder made when missing.
    std::filesystem::path File(std::string_view name) const;

    // Runs `work` on the worker once `seconds` of real time have passed; at once for 0 or less.
    // Callable from any thread.
    void After(double seconds, std::function<void()> work);
    // For work on the worker.
    void Deliver(std::function<void()> callback);
    void LogLater(LogType type, std::string message);

    // Real time of the frame loop; main thread only.
    double now() const { return runtime.clock().realtime; }

    void SetDelivery(SdkDelivery value) { deliveryMode = value; }
    SdkDelivery delivery() const { return deliveryMode; }
    void SetWindowed(bool value) { isWindowed = value; }
    bool windowed() const { return isWindowed; }
    void WaitForWorkers() { worker.WaitAll(); }

    // Main thread only.
    void ShowAdPanel(SdkAdPanel panel) { panelShown = std::move(panel); }
    const SdkAdPanel* adPanel() const { return panelShown ? &*panelShown : nullptr; }
    void ShowToast(SdkToast toast) { toastsShown.push_back(std::move(toast)); }
    const std::vector<SdkToast>& toasts() const { return toastsShown; }

    struct Screen {
        int width = 1920;
        int height = 1080;
        float dpi = 96;
    };
    // The configured screen for headless runs.
    const Screen& configuredScreen();

    void FrameStart() override;

private:
    struct Timer {
        double due = 0;
        std::function<void()> work;
    };
    struct Note {
        LogType type;
        std::string message;
    };

    void Submit(std::function<void()> work);

    Runtime& runtime;
    double lastNow;  // real time at the last frame start; guarded by `mutex`
    std::atomic<SdkDelivery> deliveryMode = SdkDelivery::MainThread;
    std::atomic<bool> closing = false;
    bool isWindowed = false;

    std::mutex mutex;  // guards the three lists below
    std::vector<Timer> timers;
    std::vector<std::function<void()>> delivered;
    std::vector<Note> notes;
    // Swapped with the lists above at frame start, so the steady frame allocates nothing.
    std::vector<Timer> dueTimers;
    std::vector<std::function<void()>> running;
    std::vector<Note> writing;

    std::optional<SdkAdPanel> panelShown;
    std::vector<SdkToast> toastsShown;
    std::optional<Screen> screen;

    std::unique_ptr<Ads> adsService;
    std::unique_ptr<Analytics> analyticsService;
    std::unique_ptr<AnalyticsHitClient> hitClientService;
    std::unique_ptr<RemoteConfig> remoteConfigService;
    std::unique_ptr<LocalNotifications> notificationsService;
    std::unique_ptr<Android> androidService;

    // Last, so it stops before anything its jobs use goes away.
    TaskPool worker{1};
};

}  // namespace engine
