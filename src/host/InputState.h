#pragma once

#include "fixedmath/Vector2.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace Korvo3D {

// What a backend reads from the devices at one moment: the names held down (keys, gamepad
// and touch buttons, or authored button names set directly), axis values set directly by
// name, and analog sticks before their dead zone. Values from the devices are outside input:
// they are clamped to -1 .. 1 and anything not finite reads as 0.
class InputState {
public:
    void Press(std::string name) { _pressed.insert(std::move(name)); }
    void Release(std::string_view name);
    bool IsPressed(std::string_view name) const { return _pressed.find(name) != _pressed.end(); }

    void SetAxis(std::string name, float value);
    float Axis(std::string_view name) const;

    // y up is positive.
    void SetStick(std::string name, Vector2 value);
    Vector2 Stick(std::string_view name) const;

    void Clear();

private:
    std::set<std::string, std::less<>> _pressed;
    std::map<std::string, float, std::less<>> _axes;
    std::map<std::string, Vector2, std::less<>> _sticks;
};

} // namespace Korvo3D
