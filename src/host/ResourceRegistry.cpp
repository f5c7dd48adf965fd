/*
 * Finds the entry at a path and accepts it only when its registered type is exactly the requested
 * one, which is what makes the static cast in Load valid. Failures are logged and also returned as
 * text.
 */
#include "host/ResourceRegistry.h"

#include "host/Log.h"

namespace Korvo3D {

const std::shared_ptr<const void>* ResourceRegistry::Find(const std::string& path, std::type_index type,
                                                          std::string& error) const {
    const auto entry = _entries.find(path);
    if (path.empty()) {
        error = "No resource path given.";
    } else if (entry == _entries.end()) {
        error = "Resource \"" + path + "\" not found.";
    } else if (entry->second.type != type) {
        error = "Resource \"" + path + "\" is not of the requested kind.";
    } else {
        return &entry->second.resource;
    }
    Log::Warning(error);
    return nullptr;
}

} // namespace Korvo3D
