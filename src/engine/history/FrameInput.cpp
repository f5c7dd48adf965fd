/*
 * Builds one frame's input from a button set or from two axis values, and formats it as text. The
 * button-only constructor turns the direction bits into axes and hands over to the axis
 * constructor, which drops the caller's direction bits and derives them again from the axis signs.
 */
#include "engine/history/FrameInput.h"

#include "engine/history/NetworkButtonPressExtensions.h"

#include <type_traits>

using FPLibrary::Fix64;

namespace Korvo3D {

static_assert(std::is_trivially_copyable_v<FrameInput>, "frame inputs are copied as bytes into the history");

namespace {

constexpr NetworkButtonPress kDirections =
    NetworkButtonPress::Forward | NetworkButtonPress::Back | NetworkButtonPress::Up | NetworkButtonPress::Down;

// +1 for the positive bit, -1 for the negative one, 0 for both or neither.
Fix64 AxisFromBits(NetworkButtonPress buttons, NetworkButtonPress positive, NetworkButtonPress negative) {
    return Fix64((HasFlag(buttons, positive) ? 1 : 0) - (HasFlag(buttons, negative) ? 1 : 0));
}

// Only the sign counts: an axis of 0.5 gives the same bit as 1, and zero gives neither.
NetworkButtonPress BitsFromAxis(Fix64 axis, NetworkButtonPress positive, NetworkButtonPress negative) {
    const int sign = Fix64::Sign(axis);
    return sign > 0 ? positive : (sign < 0 ? negative : NetworkButtonPress::None);
}

} // namespace

// Forward | Back | Button1 gives a horizontal axis of 1 - 1 = 0, so only Button1 stays set.
FrameInput::FrameInput(NetworkButtonPress buttons, int8_t selectedOption)
    : FrameInput(AxisFromBits(buttons, NetworkButtonPress::Forward, NetworkButtonPress::Back),
                 AxisFromBits(buttons, NetworkButtonPress::Up, NetworkButtonPress::Down), buttons, selectedOption) {}

// The axes win over the bits passed in: a horizontal of -1 with Forward | Start is stored as Back
// | Start.
FrameInput::FrameInput(Fix64 horizontal, Fix64 vertical, NetworkButtonPress buttons, int8_t selectedOption)
    : _horizontalAxisRaw(horizontal), _verticalAxisRaw(vertical),
      _buttons((buttons & ~kDirections) |
               BitsFromAxis(horizontal, NetworkButtonPress::Forward, NetworkButtonPress::Back) |
               BitsFromAxis(vertical, NetworkButtonPress::Up, NetworkButtonPress::Down)),
      _selectedOption(selectedOption) {}

std::string FrameInput::ToString() const {
    return "[FrameInput | horizontalAxisRaw = " + _horizontalAxisRaw.ToString() +
           " | verticalAxisRaw = " + _verticalAxisRaw.ToString() +
           " | buttons = " + NetworkButtonPressExtensions::ToString(_buttons) +
           " | selected option = " + std::to_string(_selectedOption) + "]";
}

} // namespace Korvo3D
