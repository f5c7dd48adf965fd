#pragma once

#include <string>

namespace Korvo3D {

// A reference to a host object (scene template, animation clip, texture, audio clip, UI skin)
// by its resource path in the content pack. Empty means none. Always shared, never copied deeply.
struct ResourceRef {
    std::string path;

    bool empty() const { return path.empty(); }
    friend bool operator==(const ResourceRef&, const ResourceRef&) = default;
};

} // namespace Korvo3D
