/*
 * Keeps preferences in a live map and a durable copy made by Save; a write past the armed limit
 * throws, and Restart returns to the copy.
 */
#include "platform/prefs.h"

namespace engine {

const PrefsValue* MemoryPrefsStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void MemoryPrefsStore::Set(std::string_view key, PrefsValue value) {
    CountWrite();
    values.insert_or_assign(std::string(key), std::move(value));
}

void MemoryPrefsStore::Delete(std::string_view key) {
    CountWrite();
    if (auto it = values.find(key); it != values.end()) values.erase(it);
}

void MemoryPrefsStore::DeleteAll() {
    CountWrite();
    values.clear();
}

bool MemoryPrefsStore::Save() {
    ++saves;
    durable = values;
    return true;
}

// After 5 writes, a count of 2 sets the limit to 7: two more succeed, the third throws before
// changing anything.
void MemoryPrefsStore::FailAfterWrites(int count) { crashAt = writes + count; }

void MemoryPrefsStore::Restart() {
    values = durable;
    crashAt = -1;
}

void MemoryPrefsStore::CountWrite() {
    if (crashAt >= 0 && writes >= crashAt) throw Crash();
    ++writes;
}

}  // namespace engine
