#pragma once

#include "host/DeadZone.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

// One authored axis or button name and the physical inputs that drive it. Physical names are
// keys ("a", "left", "space", "left shift", "f1", "keypad 1"), gamepad buttons ("joystick button 0"),
// touch buttons ("touch button 1") and stick axes ("left stick x", "right stick y",
// "touch stick x").
struct InputBinding {
    std::string name;
    // Held buttons count 1, stick axes give their value. For an axis they add up; a button is
    // held when any of them is (a stick axis: when pushed that way).
    std::vector<std::string> positive;
    // The same, subtracted: the left or down half of an axis.
    std::vector<std::string> negative;
};

// The table from authored names to physical inputs, and the stick dead zone, used by every
// backend that reads real (or scripted) devices.
class InputMap {
public:
    DeadZone deadZone;

    // Adds the binding, replacing one of the same name; false, with the reason, when the name
    // is empty or a source is not a known physical input.
    bool TryBind(InputBinding binding, std::string& error);
    // Null when the name is not bound.
    const InputBinding* Find(std::string_view name) const;

    static bool IsPhysicalButton(std::string_view name);
    // Every key and button name, in name order.
    static const std::set<std::string, std::less<>>& PhysicalButtons();
    // A key, button or stick axis name that a binding may use.
    static bool IsPhysicalInput(std::string_view name);
    // The stick of a stick axis name ("left stick" for "left stick x"); empty when the name is
    // not a stick axis.
    static std::string_view StickOf(std::string_view axisName);

private:
    std::map<std::string, InputBinding, std::less<>> _bindings;
};

} // namespace Korvo3D
