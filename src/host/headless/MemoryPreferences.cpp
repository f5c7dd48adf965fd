/*
 * Removes a stored value by its key; an unknown key changes nothing.
 */
#include "host/headless/MemoryPreferences.h"

namespace Korvo3D {

void MemoryPreferences::DeleteKey(std::string_view key) {
    if (const auto found = _values.find(key); found != _values.end()) {
        _values.erase(found);
    }
}

} // namespace Korvo3D
