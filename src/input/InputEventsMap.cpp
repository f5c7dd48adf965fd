#include "input/InputEventsMap.h"

#include <algorithm>
#include <cassert>

namespace Korvo3D {

void InputEventsMap::Set(const InputReferences* reference, InputEvents value) {
    assert(reference != nullptr && "an input value needs its reference");
    if (InputEvents* stored = FindValue(reference)) {
        *stored = value;
    } else {
        _entries.emplace_back(reference, value);
    }
}

const InputEvents* InputEventsMap::Find(const InputReferences* reference) const {
    return const_cast<InputEventsMap*>(this)->FindValue(reference);
}

InputEvents* InputEventsMap::FindValue(const InputReferences* reference) {
    const auto found = std::find_if(_entries.begin(), _entries.end(),
                                    [reference](const Entry& entry) { return entry.first == reference; });
    return found != _entries.end() ? &found->second : nullptr;
}

} // namespace Korvo3D
