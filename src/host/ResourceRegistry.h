#pragma once

#include "host/CurrentInstance.h"
#include "host/LoadResult.h"
#include "host/ResourceRef.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace Korvo3D {

// The loaded resources of a content pack (scene templates, animation clips, audio clips, ...)
// by resource path. The content loader registers them; everything else looks them up. One
// path holds one resource; registering a path again replaces it. Resources are shared and
// immutable once registered.
class ResourceRegistry : public CurrentInstance<ResourceRegistry> {
public:
    template <class T> void Register(std::string path, std::shared_ptr<const T> resource) {
        _entries.insert_or_assign(std::move(path), Entry{std::move(resource), typeid(T)});
    }

    // The resource at the path, or an error (logged as a warning) when the path is empty,
    // unknown, or holds a resource of another type.
    template <class T> LoadResult<std::shared_ptr<const T>> Load(const ResourceRef& ref) const {
        LoadResult<std::shared_ptr<const T>> result;
        if (const auto* resource = Find(ref.path, typeid(T), result.error)) {
            result.value = std::static_pointer_cast<const T>(*resource);
        }
        return result;
    }

    bool Contains(std::string_view path) const { return _entries.find(path) != _entries.end(); }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        std::shared_ptr<const void> resource;
        std::type_index type;
    };

    const std::shared_ptr<const void>* Find(const std::string& path, std::type_index type, std::string& error) const;

    std::map<std::string, Entry, std::less<>> _entries;
};

} // namespace Korvo3D
