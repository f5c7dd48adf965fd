#pragma once

#include <string_view>

namespace Korvo3D {

// The player's devices as the input controllers see them: axes and buttons by the names the
// content authored for them ("P1Horizontal", "P1Button1", ...). Axis values are -1 .. 1 with
// up and right positive; stick dead zones are already applied.
class InputDevice {
public:
    virtual ~InputDevice() = default;

    virtual float GetAxisRaw(std::string_view name) const = 0;
    // Nothing smooths axes (smoothing would bring host time into the input): the raw value.
    virtual float GetAxis(std::string_view name) const { return GetAxisRaw(name); }
    virtual bool GetButton(std::string_view name) const = 0;
};

} // namespace Korvo3D
