/*
 * Names the logical inputs and the input sources, and pairs each enumerator with its text through
 * KORVO_ENUM_NAMES. Option records, such as the menu buttons and the stand-up buttons of a
 * knock-down, refer to inputs by these values. The numbers are written out, so reordering the
 * lines does not change them, but renumbering changes what stored data means.
 */
#pragma once

// Enumerations of the logical inputs. Stored as 32-bit integers with the values shown.

#include "util/FieldList.h"

namespace Korvo3D {

// The logical buttons of the engine: directions, twelve buttons, diagonals and Start.
enum class ButtonPress : int {
    // Zero is a real direction, not "no input": a value-initialised ButtonPress is Forward.
    Forward = 0,
    Back = 1,
    Up = 2,
    Down = 3,
    Button1 = 4,
    Button2 = 5,
    Button3 = 6,
    Button4 = 7,
    Button5 = 8,
    Button6 = 9,
    Button7 = 10,
    Button8 = 11,
    Button9 = 12,
    Button10 = 13,
    Button11 = 14,
    Button12 = 15,
    // Directions are not one contiguous range: they take 0 to 3 and, for the diagonals, 16 to 19.
    DownBack = 16,
    DownForward = 17,
    UpForward = 18,
    UpBack = 19,
    Start = 20
};
// The pairs are written by hand, so a new enumerator needs its own pair here.
KORVO_ENUM_NAMES(ButtonPress, {ButtonPress::Forward, "Forward"}, {ButtonPress::Back, "Back"}, {ButtonPress::Up, "Up"},
                 {ButtonPress::Down, "Down"}, {ButtonPress::Button1, "Button1"}, {ButtonPress::Button2, "Button2"},
                 {ButtonPress::Button3, "Button3"}, {ButtonPress::Button4, "Button4"},
                 {ButtonPress::Button5, "Button5"}, {ButtonPress::Button6, "Button6"},
                 {ButtonPress::Button7, "Button7"}, {ButtonPress::Button8, "Button8"},
                 {ButtonPress::Button9, "Button9"}, {ButtonPress::Button10, "Button10"},
                 {ButtonPress::Button11, "Button11"}, {ButtonPress::Button12, "Button12"},
                 {ButtonPress::DownBack, "DownBack"}, {ButtonPress::DownForward, "DownForward"},
                 {ButtonPress::UpForward, "UpForward"}, {ButtonPress::UpBack, "UpBack"}, {ButtonPress::Start, "Start"})

// Which input source the input controllers use.
enum class InputManagerType : int { HostInputManager = 0, InputManagerAddon = 1, TouchControls = 2, InputMapping = 3 };
KORVO_ENUM_NAMES(InputManagerType, {InputManagerType::HostInputManager, "HostInputManager"},
                 {InputManagerType::InputManagerAddon, "InputManagerAddon"},
                 {InputManagerType::TouchControls, "TouchControls"}, {InputManagerType::InputMapping, "InputMapping"})

} // namespace Korvo3D
