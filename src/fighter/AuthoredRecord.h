#pragma once

#include <memory>

namespace Korvo3D {

// An option record the configuration leaves unauthored (null) reads as its defaults, so a
// partial configuration never dereferences null.
template <class T> const T& AuthoredRecord(const std::shared_ptr<T>& record) {
    static const T defaults{};
    return record ? *record : defaults;
}

} // namespace Korvo3D
