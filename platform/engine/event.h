// Multicast callbacks for game notifications.
//
// `Raise` walks the subscribers as they were when it began: one added during a raise is first
// called by the next raise, and one removed during a raise is still called by the raise that was
// already under way. A subscriber whose owner is gone is skipped and dropped. An (owner, key)
// pair names a subscription the way a bound method would, so the same method is not added twice
// when the caller asks for that.
#pragma once

#include "platform/engine/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    EventToken Subscribe(Callback callback, Ref<Object> owner = nullptr, std::string_view key = {}) {
        std::unique_ptr<Entry> entry = TakeEntry();
        entry->token = ++lastToken;
        entry->callback = std::move(callback);
        entry->owner = owner;
        entry->hasOwner = static_cast<bool>(owner);
        // Assigned, not moved in: a recycled entry keeps the room of its last key.
        entry->key.assign(key);
        entry->addedAt = raiseSerial;
        entries.push_back(std::move(entry));
        return lastToken;
    }

    void Unsubscribe(EventToken token) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->token == token && !entries[i]->removed) {
                Remove(i);
                return;
            }
        }
    }

    // Removes the newest subscription of `owner` under `key`.
    void Unsubscribe(const Ref<Object>& owner, std::string_view key) {
        for (std::size_t i = entries.size(); i-- > 0;) {
            const Entry& e = *entries[i];
            if (!e.removed && e.hasOwner && e.owner == owner && e.key == key) {
                Remove(i);
                return;
            }
        }
    }

    bool Contains(const Ref<Object>& owner, std::string_view key) const {
        for (const auto& e : entries) {
            if (!e->removed && e->hasOwner && e->owner == owner && e->key == key) return true;
        }
        return false;
    }

    // Makes room for `count` subscriptions, keys of a usual length included, so that the first
    // ones made in play allocate nothing (the subscriptions' own callbacks aside).
    void Reserve(std::size_t count) {
        constexpr std::size_t kKeyRoom = 32;
        entries.reserve(count);
        spare.reserve(count);
        while (entries.size() + spare.size() < count) {
            spare.push_back(std::make_unique<Entry>());
            spare.back()->key.reserve(kKeyRoom);
        }
    }

    void Clear() {
        if (depth == 0) {
            for (auto& e : entries) Recycle(std::move(e));
            entries.clear();
            return;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i]->removed) Remove(i);
        }
    }

    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& e : entries) n += e->removed ? 0 : 1;
        return n;
    }
    bool empty() const { return size() == 0; }

    void Raise(Args... args) {
        const std::uint64_t serial = ++raiseSerial;
        ++depth;
        // Entries appended during the raise sit past `count`; they belong to the next raise.
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = *entries[i];
            if (e.addedAt >= serial) continue;
            if (e.removed && e.removedAt < serial) continue;
            if (e.hasOwner && !e.owner) {
                e.removed = true;
                e.removedAt = 0;
                continue;
            }
            // Entries live behind pointers and are erased only once no raise is under way,
            // so `e` survives subscriptions and removals made by the callback.
            e.callback(args...);
        }
        if (--depth == 0) Compact();
    }

private:
    struct Entry {
        EventToken token = 0;
        Callback callback;
        Ref<Object> owner;
        bool hasOwner = false;
        std::string key;
        std::uint64_t addedAt = 0;
        std::uint64_t removedAt = 0;
        bool removed = false;
    };

    void Remove(std::size_t i) {
        if (depth == 0) {
            Recycle(std::move(entries[i]));
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        entries[i]->removed = true;
        entries[i]->removedAt = raiseSerial;
    }

    void Compact() {
        for (auto& e : entries) {
            if (e->removed || (e->hasOwner && !e->owner)) Recycle(std::move(e));
        }
        std::erase(entries, nullptr);
    }

    // Entries of dropped subscriptions wait here for the next ones: an owner that rewires the same
    // callbacks again and again (a weapon taken into the hand) allocates only the first time.
    std::unique_ptr<Entry> TakeEntry() {
        if (spare.empty()) return std::make_unique<Entry>();
        std::unique_ptr<Entry> entry = std::move(spare.back());
        spare.pop_back();
        return entry;
    }

    void Recycle(std::unique_ptr<Entry> entry) {
        entry->callback = nullptr;
        entry->owner = nullptr;
        entry->key.clear();
        entry->removed = false;
        entry->removedAt = 0;
        spare.push_back(std::move(entry));
    }

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::unique_ptr<Entry>> spare;
    EventToken lastToken = 0;
    std::uint64_t raiseSerial = 0;
    int depth = 0;
};

}  // namespace engine
