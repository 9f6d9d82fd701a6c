#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plotwright::storage {

// A text-keyed map that keeps insertion order, as the document's preset maps do. Replacing a key
// keeps its place; a new key goes to the end. Beside the ordered entries sits a hash index of
// their positions (open addressing, one machine word a slot), so a lookup or an insert costs the
// same with a handful of presets as with hundreds of thousands, and reading a whole document
// stays linear in its size. Erasing shifts the later entries and rebuilds the index: linear too.
template <class Value>
class OrderedMap {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = typename std::deque<Entry>::const_iterator;

    OrderedMap() = default;

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    const Value* find(std::string_view key) const {
        const std::size_t slot = locate(key);
        return slot == noSlot || slots_[slot] == empty_ ? nullptr : &entries_[slots_[slot]].second;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Puts value under key: in place when the key exists, else at the end.
    void insertOrAssign(std::string key, Value value) {
        const std::size_t slot = prepareSlot(key);
        if (slots_[slot] != empty_) {
            entries_[slots_[slot]].second = std::move(value);
            return;
        }
        slots_[slot] = entries_.size();
        entries_.emplace_back(std::move(key), std::move(value));
    }

    // Adds key at the end unless it is already there; false (and no change) when it is. The
    // document reader uses it to refuse a map that names a key twice.
    bool insertNew(std::string key, Value value) {
        const std::size_t slot = prepareSlot(key);
        if (slots_[slot] != empty_) {
            return false;
        }
        slots_[slot] = entries_.size();
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // Removes key; true when it was there.
    bool erase(std::string_view key) {
        const std::size_t slot = locate(key);
        if (slot == noSlot || slots_[slot] == empty_) {
            return false;
        }
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(slots_[slot]));
        rebuildIndex(slots_.size());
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

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    static constexpr std::size_t empty_ = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t noSlot = std::numeric_limits<std::size_t>::max();

    // The slot holding key's position, or the empty slot where it would go; noSlot while the
    // index has no slots at all.
    std::size_t locate(std::string_view key) const {
        if (slots_.empty()) {
            return noSlot;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>{}(key)&mask;;
             slot = (slot + 1) & mask) {
            if (slots_[slot] == empty_ || entries_[slots_[slot]].first == key) {
                return slot;
            }
        }
    }

    // Grows the index so one more entry keeps it at most half full, then locates key.
    std::size_t prepareSlot(std::string_view key) {
        if ((entries_.size() + 1) * 2 > slots_.size()) {
            rebuildIndex(std::max<std::size_t>(16, slots_.size() * 2));
        }
        return locate(key);
    }

    void rebuildIndex(std::size_t capacity) {
        slots_.assign(capacity, empty_);
        const std::size_t mask = capacity - 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t slot = std::hash<std::string_view>{}(entries_[i].first) & mask;
            while (slots_[slot] != empty_) {
                slot = (slot + 1) & mask;
            }
            slots_[slot] = i;
        }
    }

    // A deque, not a vector: growing it never copies the entries, so a map read from a large
    // document never holds two copies of them at once.
    std::deque<Entry> entries_;
    std::vector<std::size_t> slots_;  // positions in entries_, or empty_
};

}  // namespace plotwright::storage
