/*
 * Generates Mersenne Twister words a block at a time and shapes them into integers, fixed-point
 * values and doubles. Seeding fills the table and leaves the index at its end, so the first draw
 * twists the whole table before reading from it; later draws temper one word each until the block
 * is used up. The static entry points work on the calling thread's generator, and as each draw
 * advances it, the number and order of draws matter as much as the seed.
 */
#include "fixedmath/FPRandom.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace FPLibrary {

static_assert(std::is_trivially_copyable_v<FPRandom::State> && std::is_trivially_copyable_v<FPRandom>,
              "the generator is saved and restored by copying its bytes");

namespace {

// Constant-initialised, so a thread's first draw needs no start-up work.
constinit thread_local FPRandom sharedInstance = FPRandom::New(1);

// 32-bit wrapping integer arithmetic, as the generator's integer operations are defined.
int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Truncates toward zero; values outside the int range (and not-a-number) become INT32_MIN, the
// one deterministic answer a float-to-int conversion gives on common hardware.
int TruncateToInt(float value) {
    // Written as a negated range test because not-a-number fails both comparisons and so lands
    // here too. The upper bound is exclusive: 2147483648.0f is 2^31, one past the largest int.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) {
        return INT32_MIN;
    }
    return static_cast<int>(value);
}

uint32_t Mix(uint32_t previous) {
    return previous ^ (previous >> 30);
}

} // namespace

FPRandom::FPRandom() {
    Initialize();
}

void FPRandom::Initialize() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
    init_genrand(static_cast<uint32_t>(millisecond));
}

FPRandom& FPRandom::instance() {
    return sharedInstance;
}

void FPRandom::Init() {
    sharedInstance = New(1);
}

void FPRandom::init_by_array(std::span<const int> key) {
    if (key.empty()) {
        throw std::invalid_argument("FPRandom needs a key of at least one value");
    }
    init_genrand(19650218u);
    uint32_t* mt = _state.mt;
    const size_t length = key.size();
    int i = 1;
    size_t j = 0;
    // Runs long enough to reach the whole table and the whole key. A key of 3 values takes 624
    // rounds with j cycling 0, 1, 2; a key of 1000 takes 1000 rounds and i wraps instead.
    for (size_t k = std::max(static_cast<size_t>(N), length); k > 0; --k) {
        mt[i] = (mt[i] ^ (Mix(mt[i - 1]) * 1664525u)) + static_cast<uint32_t>(key[j]) + static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            // Word 1 is mixed from word 0, so the last word is copied there to carry the chain
            // across the wrap.
            mt[0] = mt[N - 1];
            i = 1;
        }
        if (j >= length) {
            j = 0;
        }
    }
    for (int k = N - 1; k > 0; --k) {
        mt[i] = (mt[i] ^ (Mix(mt[i - 1]) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
    }
    // An all-zero table would twist into zeros forever; this bit, the only one of word 0 that the
    // twist reads, rules that out.
    mt[0] = 0x80000000u;
}

void FPRandom::GenerateBlock() {
    // N + 1 marks a state that was never seeded. The constructors all seed, so it arrives through
    // SetState with a default State.
    if (_state.mti == N + 1) {
        init_genrand(5489u);
    }
    uint32_t* mt = _state.mt;
    const auto twist = [this](uint32_t upper, uint32_t lower, uint32_t far) {
        const uint32_t y = (upper & UPPER_MASK) | (lower & LOWER_MASK);
        return far ^ (y >> 1) ^ _state.mag01[y & 1u];
    };
    int k = 0;
    for (; k < N - M; ++k) {
        mt[k] = twist(mt[k], mt[k + 1], mt[k + M]);
    }
    for (; k < N - 1; ++k) {
        // The word M ahead now lies past the end and wraps by -227: k = 227 reads mt[0], which
        // this pass has already rewritten.
        mt[k] = twist(mt[k], mt[k + 1], mt[k + (M - N)]);
    }
    // Pairs with the new mt[0], so it has to follow both loops.
    mt[N - 1] = twist(mt[N - 1], mt[0], mt[M - 1]);
    _state.mti = 0;
}

uint32_t FPRandom::genrand_int32() {
    // The unsigned comparison also regenerates after a restored state with a negative index.
    if (static_cast<unsigned>(_state.mti) >= static_cast<unsigned>(N)) {
        GenerateBlock();
    }
    uint32_t y = _state.mt[_state.mti++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

int FPRandom::Next(int minValue, int maxValue) {
    if (minValue > maxValue) {
        std::swap(minValue, maxValue);
    }
    // Drawn before the equal-bounds test, so the call uses up one draw whatever its arguments.
    const int draw = Next();
    const int span = WrapSub(maxValue, minValue);
    // Equal bounds leave nothing to draw from; the remainder by zero is not taken.
    if (span == 0) {
        return minValue;
    }
    return WrapAdd(minValue, draw % span);
}

Fix64 FPRandom::Next(float minValue, float maxValue) {
    int lo = TruncateToInt(minValue * 1000.0f);
    int hi = TruncateToInt(maxValue * 1000.0f);
    if (lo > hi) {
        std::swap(lo, hi);
    }
    const Fix64 count = Fix64(WrapAdd(WrapSub(hi, lo), 1));
    // Bounds 0.5 and 1.5 become 500 and 1500 with a count of 1001; a NextFP() of one half gives
    // 1000.5, floored to 1000, and so 1.
    return Fix64::Floor(NextFP() * count + Fix64(lo)) / Fix64(1000);
}

FPVector FPRandom::insideUnitSphere() {
    FPRandom& random = instance();
    const Fix64 x = random.NextFP();
    const Fix64 y = random.NextFP();
    const Fix64 z = random.NextFP();
    return {x, y, z};
}

double FPRandom::genrand_res53() {
    const uint32_t a = genrand_int32() >> 5;
    const uint32_t b = genrand_int32() >> 6;
    // Joins 27 high bits and 26 low bits (67108864 is 2^26) into a 53-bit integer, which a double
    // holds exactly, then divides by 2^53.
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

} // namespace FPLibrary
