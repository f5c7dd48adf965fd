/*
 * Holds the slow paths of the map: a linear scan by address, and the append that follows a miss.
 */
#include "input/InputEventsMap.h"

#include <algorithm>
#include <cassert>

namespace Korvo3D {

void InputEventsMap::Append(const InputReferences* reference, InputEvents value) {
    assert(reference != nullptr && "an input value needs its reference");
    _entries.emplace_back(reference, value);
    _next = _entries.size();
}

std::size_t InputEventsMap::Search(const InputReferences* reference) const {
    const auto found = std::find_if(_entries.begin(), _entries.end(),
                                    [reference](const Entry& entry) { return entry.first == reference; });
    const auto index = static_cast<std::size_t>(found - _entries.begin());
    // After a full pass this guess is past the end, so the next pass's first lookup scans and
    // finds entry 0 at once.
    _next = index + 1;
    return index;
}

} // namespace Korvo3D
