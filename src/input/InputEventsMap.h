#pragma once

// The value of every logical input of a player, keyed by the identity of its reference.

#include "input/InputEvents.h"
#include "input/InputReferences.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Korvo3D {

// A small map from references (by address, not by content) to their values, enumerated in the
// order the references were first set. A player has a handful of references, so a flat list
// beats a hash map; rewriting the values of known references allocates nothing, which keeps
// sampling and the per-step conversions allocation-free once a map has been filled.
class InputEventsMap {
public:
    using Entry = std::pair<const InputReferences*, InputEvents>;

    // Replaces the value of a reference already in the map, or appends it.
    void Set(const InputReferences* reference, InputEvents value);
    // Null when the reference is not in the map.
    const InputEvents* Find(const InputReferences* reference) const;
    bool Contains(const InputReferences* reference) const { return Find(reference) != nullptr; }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    // Keeps the storage, so that refilling the map allocates nothing.
    void clear() { _entries.clear(); }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    friend bool operator==(const InputEventsMap&, const InputEventsMap&) = default;

private:
    InputEvents* FindValue(const InputReferences* reference);

    std::vector<Entry> _entries;
};

} // namespace Korvo3D
