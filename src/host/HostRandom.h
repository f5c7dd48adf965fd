#pragma once

// The host's general random source (xorshift128): cheap to seed, because the frame loop
// re-seeds it with the frame number before every frame. Used for choices that must repeat on
// every device and after a rollback but are not part of the fixed-point simulation's own
// generator (which one of several sounds plays, the simple opponents' picks).

#include <cstdint>

namespace Korvo3D {

class HostRandom {
public:
    explicit constexpr HostRandom(int seed = 1) { Initialize(seed); }

    // The seeding of the usual engine generators: each word from the previous one.
    constexpr void Initialize(int seed) {
        _x = static_cast<uint32_t>(seed);
        _y = _x * 1812433253u + 1u;
        _z = _y * 1812433253u + 1u;
        _w = _z * 1812433253u + 1u;
    }

    // 0 .. 2^31 - 1.
    constexpr int Next() { return static_cast<int>(NextWord() >> 1); }

    // An integer in [minValue, maxValue), the bounds swapped when reversed; equal bounds give
    // minValue (and still use up one draw, so later draws do not depend on the bounds).
    constexpr int Next(int minValue, int maxValue) {
        if (minValue > maxValue) {
            const int t = minValue;
            minValue = maxValue;
            maxValue = t;
        }
        const uint32_t span = static_cast<uint32_t>(maxValue) - static_cast<uint32_t>(minValue);
        const uint32_t word = NextWord();
        if (span == 0) {
            return minValue;
        }
        return static_cast<int>(static_cast<uint32_t>(minValue) + word % span);
    }

    friend constexpr bool operator==(const HostRandom&, const HostRandom&) = default;

private:
    constexpr uint32_t NextWord() {
        const uint32_t t = _x ^ (_x << 11);
        _x = _y;
        _y = _z;
        _z = _w;
        _w = _w ^ (_w >> 19) ^ t ^ (t >> 8);
        return _w;
    }

    uint32_t _x = 0, _y = 0, _z = 0, _w = 0;
};

} // namespace Korvo3D
