#include "platform/prefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <system_error>

namespace engine {
namespace {

// Another game on the same data folder holds the file only for its own short transactions; one
// that holds it longer makes a save wait this long, then fail and stay pending for the next.
constexpr int kBusyTimeoutMs = 2000;

// The table is made under the write lock from the start: a reader that later wants to write
// can be refused at once, without waiting, when another process is writing.
constexpr const char* kSchema =
    "PRAGMA synchronous = FULL;"
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "COMMIT;";

void WriteToStderr(std::string_view what) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(what.size()), what.data());
}

// The value column has no declared type, so SQLite keeps each value's own storage class:
// INTEGER for ints, REAL for floats, TEXT for strings.
int BindValue(sqlite3_stmt* stmt, int index, const PrefsValue& value) {
    if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, index, *i);
    if (const float* f = std::get_if<float>(&value)) return sqlite3_bind_double(stmt, index, *f);
    const std::string& s = std::get<std::string>(value);
    return sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

int BindKey(sqlite3_stmt* stmt, std::string_view key) {
    return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Runs a bound statement to its end and leaves it ready for the next use.
int Run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Text(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path file, ErrorCallback onError)
    : file(std::move(file)), onError(onError ? std::move(onError) : ErrorCallback(WriteToStderr)) {
    Connect();
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (!pending.empty() || clearAll) {
        Report("a save is still pending at exit; lost: " + std::to_string(pending.size()) + " changed keys" +
               (clearAll ? " and the deletion of every key" : ""));
    }
    Close();
}

bool SqlitePrefsStore::Connect() {
    int rc = Open();
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        Close();
        KeepAside();
        rc = Open();
    }
    if (rc == SQLITE_OK) return true;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        Report("cannot open the store: another process holds it; trying again at the next save");
    } else {
        Report("cannot open the store; values are not saved");
    }
    Close();
    return false;
}

int SqlitePrefsStore::Open() {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &upsert, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr);
    if (rc == SQLITE_OK) rc = Load();
    return rc;
}

int SqlitePrefsStore::Load() {
    PrefsMap stored;
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        std::string key = Text(select, 0);
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: stored.insert_or_assign(std::move(key), sqlite3_column_int(select, 1)); break;
        case SQLITE_FLOAT:
            stored.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(select, 1)));
            break;
        case SQLITE_TEXT: stored.insert_or_assign(std::move(key), Text(select, 1)); break;
        default: break;  // not written by this store
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return rc;
    // A store opened late keeps what was changed before it opened: those changes are newer.
    if (clearAll) return SQLITE_OK;
    for (auto& [key, value] : stored) {
        if (!pending.contains(key)) values.insert_or_assign(key, std::move(value));
    }
    return SQLITE_OK;
}

void SqlitePrefsStore::KeepAside() {
    std::filesystem::path aside = file;
    aside += ".corrupt";
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        aside = file;
        aside += ".corrupt." + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        onError("prefs: " + file.string() + " is not a database and cannot be kept aside: " + ec.message());
        return;
    }
    // A journal left beside the bad file belongs to it, not to the new store.
    std::filesystem::path journal = file;
    journal += "-journal";
    if (std::filesystem::exists(journal, ec)) {
        std::filesystem::path asideJournal = aside;
        asideJournal += "-journal";
        std::filesystem::rename(journal, asideJournal, ec);
    }
    onError("prefs: " + file.string() + " is not a database; kept it as " + aside.string() +
            " and started a new store");
}

void SqlitePrefsStore::Close() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(erase);
    sqlite3_close(db);
    upsert = nullptr;
    erase = nullptr;
    db = nullptr;
}

void SqlitePrefsStore::Report(std::string_view what) {
    std::string message = "prefs: " + file.string() + ": " + std::string(what);
    if (db) message += std::string(" (") + sqlite3_errmsg(db) + ")";
    onError(message);
}

const PrefsValue* SqlitePrefsStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void SqlitePrefsStore::Set(std::string_view key, PrefsValue value) {
    values.insert_or_assign(std::string(key), std::move(value));
    if (!pending.contains(key)) pending.emplace(key);
}

void SqlitePrefsStore::Delete(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    if (!pending.contains(key)) pending.emplace(key);
}

void SqlitePrefsStore::DeleteAll() {
    values.clear();
    pending.clear();
    clearAll = true;
}

bool SqlitePrefsStore::Save() {
    if (pending.empty() && !clearAll) return true;
    if (!db && !Connect()) return false;
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = WritePending();
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Report("save failed; " + std::to_string(pending.size()) + " changes stay pending");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    pending.clear();
    clearAll = false;
    return true;
}

int SqlitePrefsStore::WritePending() {
    int rc = clearAll ? sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr) : SQLITE_OK;
    for (auto key = pending.begin(); rc == SQLITE_OK && key != pending.end(); ++key) {
        auto value = values.find(*key);
        sqlite3_stmt* stmt = value == values.end() ? erase : upsert;
        rc = BindKey(stmt, *key);
        if (rc == SQLITE_OK && stmt == upsert) rc = BindValue(stmt, 2, value->second);
        if (rc == SQLITE_OK) rc = Run(stmt);
    }
    return rc;
}

}  // namespace engine
