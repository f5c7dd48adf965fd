#pragma once

// FPRandom: the deterministic random generator of the simulation, a 32-bit Mersenne Twister
// (MT19937). Every simulated draw comes from the shared instance, so two machines that seed and
// draw at the same points draw the same numbers.

#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"

#include <cstdint>
#include <span>

namespace FPLibrary {

class FPRandom {
public:
    static constexpr int N = 624;
    static constexpr int M = 397;
    static constexpr uint32_t MATRIX_A = 0x9908B0DFu;
    static constexpr uint32_t UPPER_MASK = 0x80000000u;
    static constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;
    static constexpr int MAX_RAND_INT = 0x7FFFFFFF;
    static constexpr int MaxRandomInt() { return MAX_RAND_INT; }

    // Everything the generator is. A plain value: copying it out and back replays the same draws.
    struct State {
        uint32_t mag01[2] = {0, MATRIX_A};
        uint32_t mt[N] = {};
        int mti = N + 1;

        friend constexpr bool operator==(const State&, const State&) = default;
    };

    // Seeded from the wall-clock millisecond: for draws outside the simulation only.
    FPRandom();
    explicit constexpr FPRandom(int seed) { init_genrand(static_cast<uint32_t>(seed)); }
    // Seeded from a key of any non-empty length; an empty key is rejected (std::invalid_argument).
    explicit FPRandom(std::span<const int> key) { init_by_array(key); }

    static constexpr FPRandom New(int seed) { return FPRandom(seed); }
    void Initialize();
    void Initialize(int seed) { init_genrand(static_cast<uint32_t>(seed)); }
    void Initialize(std::span<const int> key) { init_by_array(key); }

    constexpr const State& GetState() const { return _state; }
    constexpr void SetState(const State& state) { _state = state; }

    // The shared generator of the simulation; one per thread, so that two engines can run side
    // by side on two threads.
    static FPRandom& instance();
    // Replaces the shared generator by a fresh one seeded with 1.
    static void Init();

    // The next 32-bit output.
    uint32_t genrand_int32();
    // 0 .. 2^31 - 1.
    int genrand_int31() { return static_cast<int>(genrand_int32() >> 1); }
    int Next() { return genrand_int31(); }
    static int CallNext() { return instance().Next(); }
    // An integer in [min, max) (bounds swapped when min > max); equal bounds give min. One draw
    // either way.
    int Next(int minValue, int maxValue);
    static int Range(int minValue, int maxValue) { return instance().Next(minValue, maxValue); }
    // A value in [0, 1].
    Fix64 NextFP() { return Fix64(Next()) / Fix64(MAX_RAND_INT); }
    static Fix64 value() { return instance().NextFP(); }
    // k / 1000 for an integer k between the bounds in thousandths (either order); hi + 1 when
    // the draw is exactly 1.
    Fix64 Next(float minValue, float maxValue);
    static Fix64 Range(float minValue, float maxValue) { return instance().Next(minValue, maxValue); }
    // Three successive draws of value(), each in [0, 1].
    static FPVector insideUnitSphere();

    // Floating draws, for presentation only.
    double genrand_real1() { return genrand_int32() * (1.0 / 4294967295.0); }
    double genrand_real2() { return genrand_int32() * (1.0 / 4294967296.0); }
    double genrand_real3() { return (static_cast<double>(genrand_int32()) + 0.5) * (1.0 / 4294967296.0); }
    double genrand_res53();
    float NextFloat() { return static_cast<float>(genrand_real2()); }
    float NextFloat(bool includeOne) { return static_cast<float>(includeOne ? genrand_real1() : genrand_real2()); }
    float NextFloatPositive() { return static_cast<float>(genrand_real3()); }
    double NextDouble() { return genrand_real2(); }
    double NextDouble(bool includeOne) { return includeOne ? genrand_real1() : genrand_real2(); }
    double NextDoublePositive() { return genrand_real3(); }
    double Next53BitRes() { return genrand_res53(); }

private:
    constexpr void init_genrand(uint32_t s) {
        _state.mt[0] = s;
        for (int i = 1; i < N; ++i) {
            const uint32_t previous = _state.mt[i - 1];
            _state.mt[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
        }
        _state.mti = N;
    }
    void init_by_array(std::span<const int> key);
    void GenerateBlock();

    State _state;
};

} // namespace FPLibrary
