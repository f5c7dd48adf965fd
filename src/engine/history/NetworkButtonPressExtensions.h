#pragma once

// Conversions between the logical buttons and the compact button set.

#include "definitions/CharacterEnums.h"
#include "definitions/InputEnums.h"
#include "engine/history/NetworkButtonPress.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace Korvo3D {

// The buttons of a button set, in a fixed order, held in place: listing the buttons of a frame
// allocates nothing.
class ButtonPressList {
public:
    static constexpr std::size_t Capacity = 17;

    const ButtonPress* begin() const { return _buttons.data(); }
    const ButtonPress* end() const { return _buttons.data() + _count; }
    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    ButtonPress operator[](std::size_t index) const { return _buttons[index]; }

    void push_back(ButtonPress button) { _buttons[_count++] = button; }

private:
    std::array<ButtonPress, Capacity> _buttons{};
    std::size_t _count = 0;
};

struct NetworkButtonPressExtensions {
    // The bit of one logical button; None for the diagonals and for values that are no button.
    static NetworkButtonPress ToNetworkButtonPress(ButtonPress button);
    // The bits of all the buttons.
    static NetworkButtonPress ToNetworkButtonPress(std::span<const ButtonPress> buttons);
    // The set buttons in the order Up, Down, Back, Forward, Button1 .. Button12, Start.
    static ButtonPressList ToButtonPresses(NetworkButtonPress flags);
    // The names of the set bits from the lowest, separated by ", "; "None" when none is set, and
    // the number itself when it holds bits that are no button.
    static std::string ToString(NetworkButtonPress flags);
};

} // namespace Korvo3D
