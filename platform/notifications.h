// Local notifications and the intent the game was started with.
//
// `LocalNotifications::Current()` is the desktop stand-in: it keeps its schedule in
// "sdk/notifications.json" in the data folder ({"notifications": [{"id", "title", "message",
// "delaySeconds", "callbackText", "special", "dueTime" (Unix milliseconds)}]}), so it survives
// restarts as the device's does. A notification whose time has come counts as displayed until
// it is cleared.
//
// `LaunchIntent` holds the extras the game was started with; a notification that opens the game
// carries its callback text as "call_back".
#pragma once

#include <string>
#include <string_view>

namespace engine {

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    static LocalNotifications& Current();

    // Schedule a notification `delaySeconds` from now; one already scheduled under `id` is replaced.
    virtual void start(int id, std::string_view title, std::string_view message, int delaySeconds,
                       std::string_view callbackText) = 0;
    virtual void startSpecial(int id, std::string_view title, std::string_view message, int delaySeconds,
                              std::string_view callbackText) = 0;
    // Removes the displayed notifications.
    virtual void clearAllNotification() = 0;
    // Cancels a notification not yet displayed; an unknown id is ignored.
    virtual void CancelScheduledNotification(int id) = 0;
};

class LaunchIntent {
public:
    static constexpr std::string_view callbackExtra = "call_back";

    static bool HasExtra(std::string_view key);
    // Empty when there is none.
    static std::string GetStringExtra(std::string_view key);
    static void RemoveExtra(std::string_view key);

    // Starts the game as if opened from a notification carrying `callbackText`
    // (`--opened-from-notification TEXT`).
    static void OpenedFromNotification(std::string_view callbackText);
};

}  // namespace engine
