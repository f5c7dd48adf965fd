#pragma once

#include <string>

namespace Korvo3D {

// The outcome of loading or instantiating something by resource path: a value, or the
// message that says why there is none (already logged).
template <class T> struct LoadResult {
    T value{};
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

} // namespace Korvo3D
