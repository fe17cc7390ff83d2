// The stored-settings store: int, float and string values by key.
//
// `Prefs` is the static facade the game calls. It works over a `PrefsStore` backend: the
// SQLite store in the data folder for the game, the in-memory store for tests. A write is
// visible at once but durable only after `Save`; deletions wait for the next `Save` too.
// Every key holds one type: reading it as another type gives the default. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefsValue = std::variant<int, float, std::string>;

struct PrefsKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Values by key, looked up by string_view without building a string.
using PrefsMap = std::unordered_map<std::string, PrefsValue, PrefsKeyHash, std::equal_to<>>;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // The value of `key`, or null when absent. Valid until the next write.
    virtual const PrefsValue* Find(std::string_view key) const = 0;
    virtual void Set(std::string_view key, PrefsValue value) = 0;
    virtual void Delete(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write so far durable at once; false when that failed (the writes stay pending).
    virtual bool Save() = 0;
};

class Prefs {
public:
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Removes every key; like any deletion, durable only after the next `Save`.
    static void DeleteAll();
    static bool Save();

    // Installs the backend. Until one is set, or after null, an in-memory store holds the values.
    static void SetStore(std::unique_ptr<PrefsStore> store);
    static PrefsStore& store();
};

// The game's store: one SQLite file. `Save` writes the pending changes in one transaction,
// so a kill at any instant leaves either the whole save or none of it.
class SqlitePrefsStore : public PrefsStore {
public:
    using ErrorCallback = std::function<void(std::string_view)>;

    // Opens or creates `file`. A file that is not a database is renamed with a ".corrupt"
    // suffix and a new one started. While another process holds the file, opening and saving
    // wait a moment for it; a store that could not open tries again at each save, and a failed
    // save keeps every change pending. Errors go to `onError` (stderr when empty).
    explicit SqlitePrefsStore(std::filesystem::path file, ErrorCallback onError = {});
    // Reports changes that are still pending: they are lost.
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    const PrefsValue* Find(std::string_view key) const override;
    void Set(std::string_view key, PrefsValue value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;

private:
    // Opens the file (keeping a broken one aside); false, reported, when it cannot.
    bool Connect();
    // These return SQLite result codes.
    int Open();
    int Load();
    int WritePending();
    void KeepAside();
    void Close();
    void Report(std::string_view what);

    std::filesystem::path file;
    ErrorCallback onError;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    PrefsMap values;
    // Keys changed since the last save; a key absent from `values` is to be deleted.
    std::unordered_set<std::string, PrefsKeyHash, std::equal_to<>> pending;
    bool clearAll = false;
};

// In-memory store for tests: counts saves, keeps what a restart would find, and can crash
// on a chosen write to test what a killed process leaves behind.
class MemoryPrefsStore : public PrefsStore {
public:
    // Thrown by the write that the armed crash falls on; that write does not happen.
    class Crash : public std::runtime_error {
    public:
        Crash() : std::runtime_error("simulated crash in the stored-settings store") {}
    };

    const PrefsValue* Find(std::string_view key) const override;
    void Set(std::string_view key, PrefsValue value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;

    // The writes after the next `writes` ones throw `Crash`.
    void FailAfterWrites(int writes);
    // Drops the unsaved writes and disarms the crash, as a restarted process would see it.
    void Restart();

    int saveCount() const { return saves; }
    int writeCount() const { return writes; }
    const PrefsMap& saved() const { return durable; }

private:
    void CountWrite();

    PrefsMap values;
    PrefsMap durable;
    int saves = 0;
    int writes = 0;
    int crashAt = -1;
};

}  // namespace engine
