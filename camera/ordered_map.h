// A map that keeps insertion order (enumeration, files and live editing follow it) and finds
// entries by name through an index.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Rule: index maps each name to its position in items, and every change updates both. Iteration
// hands out mutable entries, but changing an entry's name there would leave index stale.
template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    // Null when the key is absent. The pointer lasts only until a new key is put or an entry is
    // erased or cleared, since the vector may move its elements.
    V* Find(std::string_view key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &items[it->second].second;
    }
    const V* Find(std::string_view key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &items[it->second].second;
    }
    bool Contains(std::string_view key) const { return index.find(key) != index.end(); }

    // Adds at the end, or replaces the value in its place.
    V& Put(std::string key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        // Must come before the emplace below: size() is still the new entry's position, and key
        // has not been moved from yet.
        index.emplace(key, items.size());
        items.emplace_back(std::move(key), std::move(value));
        return items.back().second;
    }

    void Erase(std::string_view key) {
        auto it = index.find(key);
        if (it == index.end()) return;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(it->second));
        // Later entries have shifted down, so the positions are rebuilt: erasing b from a, b, c
        // moves c from 2 to 1.
        index.clear();
        for (std::size_t i = 0; i < items.size(); ++i) index.emplace(items[i].first, i);
    }

    void Clear() {
        items.clear();
        index.clear();
    }

    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    // The map must not be empty.
    const Entry& front() const { return items.front(); }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    std::vector<Entry> items;
    // std::less<> allows lookups by string_view without building a string.
    std::map<std::string, std::size_t, std::less<>> index;
};
