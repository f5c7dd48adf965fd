#pragma once

// The value of every logical input of a player, keyed by the identity of its reference.

#include "definitions/InputReferences.h"
#include "input/InputEvents.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Korvo3D {

// A small map from references (by address, not by content) to their values, enumerated in the
// order the references were first set. A player has a handful of references, so a flat list
// beats a hash map; rewriting the values of known references allocates nothing, which keeps
// sampling and the per-step conversions allocation-free once a map has been filled. Lookups
// try the entry after the previous one first: maps are walked in reference order, so a whole
// pass costs one comparison per reference.
class InputEventsMap {
public:
    using Entry = std::pair<const InputReferences*, InputEvents>;

    // Replaces the value of a reference already in the map, or appends it.
    void Set(const InputReferences* reference, InputEvents value) {
        const std::size_t index = IndexOf(reference);
        if (index < _entries.size()) {
            _entries[index].second = value;
        } else {
            Append(reference, value);
        }
    }
    // Null when the reference is not in the map.
    const InputEvents* Find(const InputReferences* reference) const {
        const std::size_t index = IndexOf(reference);
        return index < _entries.size() ? &_entries[index].second : nullptr;
    }
    bool Contains(const InputReferences* reference) const { return Find(reference) != nullptr; }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    // Keeps the storage, so that refilling the map allocates nothing.
    void clear() {
        _entries.clear();
        _next = 0;
    }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    friend bool operator==(const InputEventsMap& a, const InputEventsMap& b) { return a._entries == b._entries; }

private:
    // The index of the reference's entry, or size() when there is none.
    std::size_t IndexOf(const InputReferences* reference) const {
        if (_next < _entries.size() && _entries[_next].first == reference) {
            return _next++;
        }
        return Search(reference);
    }
    std::size_t Search(const InputReferences* reference) const;
    void Append(const InputReferences* reference, InputEvents value);

    std::vector<Entry> _entries;
    // Where the next lookup starts (a guess, not part of the value).
    mutable std::size_t _next = 0;
};

} // namespace Korvo3D
