#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plotwright::storage {

// A text-keyed map that keeps insertion order, as the document's preset maps do. Replacing a key
// keeps its place; a new key goes to the end. Lookups are linear: these maps hold a handful of
// user presets.
template <class Value>
class OrderedMap {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    const Value* find(std::string_view key) const {
        auto it = locate(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Puts value under key: in place when the key exists, else at the end.
    void insertOrAssign(std::string key, Value value) {
        auto it = locate(key);
        if (it != entries_.end()) {
            it->second = std::move(value);
        } else {
            entries_.emplace_back(std::move(key), std::move(value));
        }
    }

    // Removes key; true when it was there.
    bool erase(std::string_view key) {
        auto it = locate(key);
        if (it == entries_.end()) {
            return false;
        }
        entries_.erase(it);
        return true;
    }

    // New maps with one change; this map is left as it was.
    OrderedMap with(std::string key, Value value) const {
        OrderedMap copy = *this;
        copy.insertOrAssign(std::move(key), std::move(value));
        return copy;
    }
    OrderedMap without(std::string_view key) const {
        OrderedMap copy = *this;
        copy.erase(key);
        return copy;
    }

    bool operator==(const OrderedMap&) const = default;

private:
    typename std::vector<Entry>::iterator locate(std::string_view key) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return e.first == key; });
    }
    const_iterator locate(std::string_view key) const {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return e.first == key; });
    }

    std::vector<Entry> entries_;
};

}  // namespace plotwright::storage
