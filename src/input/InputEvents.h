#pragma once

// The value of one logical input at one moment: an axis value and a held flag. Levels only:
// presses and releases come from comparing two frames' values.

#include "fixedmath/Fix64.h"

namespace Korvo3D {

struct InputEvents {
    FPLibrary::Fix64 axisRaw; // -1 .. 1 for axes, 0 for buttons
    bool button = false;      // held

    InputEvents() = default;
    // An axis value; the input counts as held whenever it is off centre.
    explicit InputEvents(FPLibrary::Fix64 axis) : axisRaw(axis), button(axis != FPLibrary::Fix64()) {}
    // A button.
    explicit InputEvents(bool held) : button(held) {}
    InputEvents(FPLibrary::Fix64 axis, bool held) : axisRaw(axis), button(held) {}
    // An int would silently become a button through bool; say Fix64(n) or true.
    InputEvents(int) = delete;

    // The one shared neutral value (0, not held) that controllers store for inputs without one.
    static const InputEvents& Default() {
        static const InputEvents neutral;
        return neutral;
    }

    friend bool operator==(const InputEvents&, const InputEvents&) = default;
};

} // namespace Korvo3D
