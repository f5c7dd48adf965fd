#pragma once

// The player's own key, button and stick bindings, kept in the preferences over the defaults:
//
//   "Input.P1 Button1"              "j, joystick button 0"   what holds a button, or pushes an
//                                                            axis right or up
//   "Input.P1 Horizontal.Negative"  "a"                      what pushes an axis left or down
//   "Input.DeadZone"                0.2                      the sticks' dead zone, 0 to 1
//
// Names are the physical names of InputMap, separated by commas; an empty value binds nothing.
// An absent key keeps the default.

#include "host/InputMap.h"

#include <span>
#include <string>
#include <string_view>

namespace Korvo3D {

class Preferences;

struct InputBindingPreferences {
    static constexpr std::string_view DeadZoneKey = "Input.DeadZone";

    static std::string Key(std::string_view bindingName);
    static std::string NegativeKey(std::string_view bindingName);

    // The defaults with the player's stored bindings put over them. A stored binding that
    // cannot be read (a name that is no known key, button or stick axis) leaves that input on
    // its default, with a warning naming the preference, its value and the fault; the stored
    // value is left as it is.
    static InputMap Load(Preferences& preferences, std::span<const InputBinding> defaults, DeadZone deadZone = {});

    // Stores both sides of the binding (the options screen's change of one input).
    static void Store(Preferences& preferences, const InputBinding& binding);
};

} // namespace Korvo3D
