// What the outside-service stand-ins share.
//
// The services (ads.h, analytics.h, remote_config.h, notifications.h, android.h) run their
// delayed work on one worker thread of their own. Their callbacks go to the main thread and run
// at the start of a frame; for tests of code that must hop to the main thread itself, they can be
// called straight from the worker instead. Delays count the frame loop's real time, so a test
// that steps frames steps the services too.
//
// What the stand-ins put on screen (the full-screen ad panel, toasts) is kept here for the
// overlay to draw. Headless, an ad panel closes at once; in a window it stays up for the
// configured seconds.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class SdkDelivery { MainThread, WorkerThread };

struct SdkAdPanel {
    std::string unit;       // "Interstitial" or "Rewarded Video"
    std::string placement;
    double closesAt = 0;    // real time of the frame loop
};

struct SdkToast {
    std::string text;
    double hidesAt = 0;     // real time of the frame loop
};

class Sdk {
public:
    static void SetDelivery(SdkDelivery delivery);
    static SdkDelivery delivery();

    // False (the default) until the game has a window.
    static void SetWindowed(bool windowed);
    static bool windowed();

    // Blocks until the worker has run every job handed to it so far.
    static void WaitForWorkers();

    // The ad being shown, or null.
    static const SdkAdPanel* adPanel();
    // The toasts on screen, oldest first.
    static const std::vector<SdkToast>& toasts();
};

}  // namespace engine
