#pragma once

// The value of one logical input at one moment.

#include "fixedmath/Fix64.h"

namespace Korvo3D {

// An axis value and a held flag. Levels only: presses and releases are found by comparing two
// frames' values. An axis counts as held whenever it is off centre.
struct InputEvents {
    FPLibrary::Fix64 axisRaw;
    bool button = false;

    constexpr InputEvents() = default;
    constexpr explicit InputEvents(FPLibrary::Fix64 axis) : axisRaw(axis), button(axis != FPLibrary::Fix64()) {}
    constexpr explicit InputEvents(bool held) : button(held) {}
    constexpr InputEvents(FPLibrary::Fix64 axis, bool held) : axisRaw(axis), button(held) {}
    // An int (or a float) could mean an axis value or a held flag: say which with Fix64 or bool.
    template <class T> InputEvents(T) = delete;

    // The value of an input that has none (centred, not held).
    static const InputEvents Default;

    friend constexpr bool operator==(const InputEvents&, const InputEvents&) = default;
};

inline constexpr InputEvents InputEvents::Default{};

} // namespace Korvo3D
