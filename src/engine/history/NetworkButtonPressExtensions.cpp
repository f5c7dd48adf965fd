/*
 * Converts between logical buttons, the bit set that stores them and readable text. Towards bits,
 * each button maps to its flag and a list is OR-ed together, so duplicates collapse. Back to
 * buttons, a fixed table is tested flag by flag, and bits that belong to no button are dropped.
 */
#include "engine/history/NetworkButtonPressExtensions.h"

namespace Korvo3D {

namespace {

// The buttons Forward .. Button12 own the bits 0 .. 15 in their own order.
constexpr int kLastBitButton = static_cast<int>(ButtonPress::Button12);

constexpr ButtonPress kListOrder[] = {
    ButtonPress::Up,       ButtonPress::Down,    ButtonPress::Back,    ButtonPress::Forward,  ButtonPress::Button1,
    ButtonPress::Button2,  ButtonPress::Button3, ButtonPress::Button4, ButtonPress::Button5,  ButtonPress::Button6,
    ButtonPress::Button7,  ButtonPress::Button8, ButtonPress::Button9, ButtonPress::Button10, ButtonPress::Button11,
    ButtonPress::Button12, ButtonPress::Start,
};
// push_back does not check bounds, so the list needs room for every button in this table.
static_assert(std::size(kListOrder) == ButtonPressList::Capacity);

// The position is the bit number, so the names have to follow the order of the NetworkButtonPress
// bits.
constexpr const char* kBitNames[] = {
    "Forward", "Back",    "Up",      "Down",    "Button1",  "Button2",  "Button3",  "Button4", "Button5",
    "Button6", "Button7", "Button8", "Button9", "Button10", "Button11", "Button12", "Start",
};

// 17 names give (1 << 17) - 1 = 131071, which is bits 0 to 16.
constexpr int32_t kAllBits = (1 << std::size(kBitNames)) - 1;

} // namespace

NetworkButtonPress NetworkButtonPressExtensions::ToNetworkButtonPress(ButtonPress button) {
    const int value = static_cast<int>(button);
    if (value >= 0 && value <= kLastBitButton) {
        return static_cast<NetworkButtonPress>(1 << value);
    }
    return button == ButtonPress::Start ? NetworkButtonPress::Start : NetworkButtonPress::None;
}

NetworkButtonPress NetworkButtonPressExtensions::ToNetworkButtonPress(std::span<const ButtonPress> buttons) {
    NetworkButtonPress flags = NetworkButtonPress::None;
    for (const ButtonPress button : buttons) {
        flags |= ToNetworkButtonPress(button);
    }
    return flags;
}

ButtonPressList NetworkButtonPressExtensions::ToButtonPresses(NetworkButtonPress flags) {
    ButtonPressList list;
    for (const ButtonPress button : kListOrder) {
        // HasFlag is true for None, so a button without a bit, if put in kListOrder, would be
        // listed for every set.
        if (HasFlag(flags, ToNetworkButtonPress(button))) {
            list.push_back(button);
        }
    }
    return list;
}

std::string NetworkButtonPressExtensions::ToString(NetworkButtonPress flags) {
    const int32_t bits = static_cast<int32_t>(flags);
    if (bits == 0) {
        return "None";
    }
    // Start with the unused bit 17 is 65536 + 131072, and prints as "196608".
    if ((bits & ~kAllBits) != 0) {
        return std::to_string(bits);
    }
    std::string text;
    for (std::size_t bit = 0; bit < std::size(kBitNames); ++bit) {
        if ((bits & (1 << bit)) != 0) {
            text += text.empty() ? "" : ", ";
            text += kBitNames[bit];
        }
    }
    return text;
}

} // namespace Korvo3D
