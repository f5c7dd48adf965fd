#pragma once

// One player's input in one frame, as the input history keeps it.

#include "engine/history/NetworkButtonPress.h"
#include "fixedmath/Fix64.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Korvo3D {

// Two axis values, the button set and the menu option asked for in the frame. A plain value:
// copied into snapshots and messages as it is. The direction bits of the button set are always
// rewritten from the axes, so the two can never disagree.
class FrameInput {
public:
    // No menu option in this frame.
    static constexpr int8_t NullSelectedOption = -128;

    // Axes centred, nothing held: the neutral input when the option is NullSelectedOption.
    constexpr FrameInput() = default;
    constexpr explicit FrameInput(int8_t selectedOption) : _selectedOption(selectedOption) {}
    // The axes come from the direction bits: Forward with Back (or Up with Down) cancel out.
    FrameInput(NetworkButtonPress buttons, int8_t selectedOption);
    FrameInput(FPLibrary::Fix64 horizontal, FPLibrary::Fix64 vertical, NetworkButtonPress buttons,
               int8_t selectedOption);

    FPLibrary::Fix64 horizontalAxisRaw() const { return _horizontalAxisRaw; }
    FPLibrary::Fix64 verticalAxisRaw() const { return _verticalAxisRaw; }
    NetworkButtonPress buttons() const { return _buttons; }
    int8_t selectedOption() const { return _selectedOption; }

    bool Equals(const FrameInput& other) const { return *this == other; }
    // The axes take no part: inputs that differ only in their axis values share a hash.
    int32_t GetHashCode() const { return static_cast<int32_t>(_buttons) + _selectedOption * 1553; }
    std::string ToString() const;

    friend bool operator==(const FrameInput&, const FrameInput&) = default;

private:
    FPLibrary::Fix64 _horizontalAxisRaw;
    FPLibrary::Fix64 _verticalAxisRaw;
    NetworkButtonPress _buttons = NetworkButtonPress::None;
    int8_t _selectedOption = NullSelectedOption;
};

} // namespace Korvo3D

template <> struct std::hash<Korvo3D::FrameInput> {
    std::size_t operator()(const Korvo3D::FrameInput& input) const noexcept {
        return static_cast<std::size_t>(input.GetHashCode());
    }
};
