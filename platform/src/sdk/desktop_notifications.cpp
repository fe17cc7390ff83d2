// Local notifications on a desktop: the schedule is a file in the data folder.
#include "platform/json.h"
#include "platform/src/sdk/sdk_services.h"

#include "platform/files.h"

#include <map>

namespace engine {
namespace {

// `dueTime` is wall-clock milliseconds, so an entry read back after a restart still compares
// correctly with the current time. `delaySeconds` is only stored; the due tests use `dueTime`.
struct Notification {
    int id = 0;
    std::string title;
    std::string message;
    int delaySeconds = 0;
    std::string callbackText;
    bool special = false;
    std::int64_t dueTime = 0;
};

// The key names must match those `FromJson` checks: a key missing here makes the next `Load`
// refuse the whole file.
Json ToJson(const Notification& n) {
    return {{"id", n.id}, {"title", n.title}, {"message", n.message}, {"delaySeconds", n.delaySeconds},
            {"callbackText", n.callbackText}, {"special", n.special}, {"dueTime", n.dueTime}};
}

// Checks each member before writing to `n`, so a false return leaves `n` as it was. Each
// `contains` must come before its lookup, because `[]` on a const object requires the key to
// exist.
bool FromJson(const Json& entry, Notification& n) {
    if (!entry.is_object()) return false;
    for (const char* key : {"id", "delaySeconds", "dueTime"}) {
        if (!entry.contains(key) || !entry[key].is_number_integer()) return false;
    }
    for (const char* key : {"title", "message", "callbackText"}) {
        if (!entry.contains(key) || !entry[key].is_string()) return false;
    }
    if (!entry.contains("special") || !entry["special"].is_boolean()) return false;
    // Filled by position: the values must stay in the order in which `Notification` declares its
    // fields.
    n = {entry["id"].get<int>(), entry["title"].get<std::string>(), entry["message"].get<std::string>(),
         entry["delaySeconds"].get<int>(), entry["callbackText"].get<std::string>(), entry["special"].get<bool>(),
         entry["dueTime"].get<std::int64_t>()};
    return true;
}

class DesktopNotifications : public LocalNotifications {
public:
    explicit DesktopNotifications(SdkServices& services) : path(services.File("notifications.json")) { Load(); }

    void start(int id, std::string_view title, std::string_view message, int delaySeconds,
               std::string_view callbackText) override {
        Schedule(id, title, message, delaySeconds, callbackText, false);
    }

    void startSpecial(int id, std::string_view title, std::string_view message, int delaySeconds,
                      std::string_view callbackText) override {
        Schedule(id, title, message, delaySeconds, callbackText, true);
    }

    // Drops the entries that have come due and keeps the pending ones. With `now` at 5000, a
    // `dueTime` of 5000 goes and 5001 stays.
    void clearAllNotification() override {
        const std::int64_t now = Device::WallClockMilliseconds();
        std::erase_if(schedule, [now](const Notification& n) { return n.dueTime <= now; });
        Save();
    }

    // The reverse of `clearAllNotification`: only a pending entry goes, and one already due stays
    // in the list.
    void CancelScheduledNotification(int id) override {
        const std::int64_t now = Device::WallClockMilliseconds();
        std::erase_if(schedule, [id, now](const Notification& n) { return n.id == id && n.dueTime > now; });
        Save();
    }

private:
    void Schedule(int id, std::string_view title, std::string_view message, int delaySeconds,
                  std::string_view callbackText, bool special) {
        // Scheduling an id again replaces its earlier entry, whether that one was pending or due.
        std::erase_if(schedule, [id](const Notification& n) { return n.id == id; });
        // Widened before multiplying: a delay of 30 days is 2,592,000,000 ms, more than a 32-bit
        // int holds.
        schedule.push_back({id, std::string(title), std::string(message), delaySeconds, std::string(callbackText), special,
                            Device::WallClockMilliseconds() + std::int64_t{delaySeconds} * 1000});
        Save();
    }

    void Load() {
        if (!Files::Exists(path)) return;
        const std::optional<std::string> text = Files::ReadAllText(path);
        // A failed read becomes JSON null, which is not an object, so it ends in the same branch
        // as a malformed file.
        const Json root = text ? TryParseJson(*text) : Json(nullptr);
        const bool valid = root.is_object() && root.contains("notifications") && root["notifications"].is_array();
        if (valid) {
            for (const Json& entry : root["notifications"]) {
                Notification n;
                if (!FromJson(entry, n)) {
                    // One bad entry discards the entries already read; a schedule is taken whole
                    // or not at all.
                    schedule.clear();
                    break;
                }
                schedule.push_back(std::move(n));
            }
            // After a bad entry the schedule is empty while the array holds at least one, so the
            // sizes differ. An empty array matches at zero and is accepted.
            if (schedule.size() == root["notifications"].size()) return;
        }
        // Kept aside, so the next save does not overwrite what a person may want to look at.
        std::filesystem::path aside = path;
        aside += ".bad";
        Files::Move(path, aside);
        Debug::LogError(path.string() + ": not a notification schedule; moved to " + aside.filename().string() +
                        " and starting empty");
    }

    // Rewrites the complete file after each change. If the write fails, the change stays in memory
    // and the next successful save includes it.
    void Save() {
        Json list = Json::array();
        for (const Notification& n : schedule) list.push_back(ToJson(n));
        if (!Files::WriteAllText(path, DumpJson({{"notifications", list}})))
            Debug::LogError("Notifications: cannot write " + path.string());
    }

    std::filesystem::path path;
    std::vector<Notification> schedule;
};

// Built on the first call and held in memory only, so extras do not outlive the process.
// `std::less<>` allows lookup by `string_view` without making a string.
std::map<std::string, std::string, std::less<>>& Extras() {
    static std::map<std::string, std::string, std::less<>> extras;
    return extras;
}

}  // namespace

std::unique_ptr<LocalNotifications> MakeDesktopNotifications(SdkServices& services) {
    return std::make_unique<DesktopNotifications>(services);
}

bool LaunchIntent::HasExtra(std::string_view key) { return Extras().contains(key); }

// A missing extra and one stored as empty text both give an empty string; `HasExtra` tells them
// apart.
std::string LaunchIntent::GetStringExtra(std::string_view key) {
    auto it = Extras().find(key);
    return it == Extras().end() ? std::string() : it->second;
}

void LaunchIntent::RemoveExtra(std::string_view key) {
    auto it = Extras().find(key);
    if (it != Extras().end()) Extras().erase(it);
}

// Overwrites the previous callback text, so only the latest is kept, until `RemoveExtra` takes it.
void LaunchIntent::OpenedFromNotification(std::string_view callbackText) {
    Extras().insert_or_assign(std::string(callbackExtra), std::string(callbackText));
}

}  // namespace engine
