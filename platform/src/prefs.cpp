/*
 * Forwards the static Prefs calls to one process-wide store, which lives in memory until SetStore
 * installs another. Typed reads fall back to the caller's default, while writes, deletions and
 * Save go straight to the store.
 */
#include "platform/prefs.h"

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& Installed() {
    static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
    return store;
}

// A key that holds another type reads as absent.
template <typename T>
const T* FindTyped(std::string_view key) {
    const PrefsValue* value = Prefs::store().Find(key);
    // No conversion takes place: after SetInt("k", 3), GetFloat("k", 1.5f) returns 1.5, although
    // HasKey("k") is true.
    return value ? std::get_if<T>(value) : nullptr;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int def) {
    const int* value = FindTyped<int>(key);
    return value ? *value : def;
}

float Prefs::GetFloat(std::string_view key, float def) {
    const float* value = FindTyped<float>(key);
    return value ? *value : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    const std::string* value = FindTyped<std::string>(key);
    return value ? *value : std::string(def);
}

void Prefs::SetInt(std::string_view key, int value) { store().Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { store().Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { store().Set(key, std::string(value)); }
bool Prefs::HasKey(std::string_view key) { return store().Find(key) != nullptr; }
void Prefs::DeleteKey(std::string_view key) { store().Delete(key); }
void Prefs::DeleteAll() { store().DeleteAll(); }
bool Prefs::Save() { return store().Save(); }

void Prefs::SetStore(std::unique_ptr<PrefsStore> store) {
    // Null installs a fresh memory store, so store() can dereference without a check. The previous
    // store is destroyed here, and references to it end with it.
    Installed() = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
}

PrefsStore& Prefs::store() { return *Installed(); }

}  // namespace engine
