#pragma once

// The compact button set of one frame's input.

#include <cstdint>

namespace Korvo3D {

// One bit per logical button that a frame's input keeps. The four direction bits always mirror
// the frame's axes; the diagonals have no bits (they are made of two directions).
enum class NetworkButtonPress : int32_t {
    None = 0,
    Forward = 1 << 0,
    Back = 1 << 1,
    Up = 1 << 2,
    Down = 1 << 3,
    Button1 = 1 << 4,
    Button2 = 1 << 5,
    Button3 = 1 << 6,
    Button4 = 1 << 7,
    Button5 = 1 << 8,
    Button6 = 1 << 9,
    Button7 = 1 << 10,
    Button8 = 1 << 11,
    Button9 = 1 << 12,
    Button10 = 1 << 13,
    Button11 = 1 << 14,
    Button12 = 1 << 15,
    Start = 1 << 16,
};

constexpr NetworkButtonPress operator|(NetworkButtonPress a, NetworkButtonPress b) {
    return static_cast<NetworkButtonPress>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr NetworkButtonPress operator&(NetworkButtonPress a, NetworkButtonPress b) {
    return static_cast<NetworkButtonPress>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr NetworkButtonPress operator~(NetworkButtonPress a) {
    return static_cast<NetworkButtonPress>(~static_cast<int32_t>(a));
}
constexpr NetworkButtonPress& operator|=(NetworkButtonPress& a, NetworkButtonPress b) {
    return a = a | b;
}
constexpr NetworkButtonPress& operator&=(NetworkButtonPress& a, NetworkButtonPress b) {
    return a = a & b;
}

// Whether every bit of flag is set in flags (true for None).
constexpr bool HasFlag(NetworkButtonPress flags, NetworkButtonPress flag) {
    return (flags & flag) == flag;
}

} // namespace Korvo3D
