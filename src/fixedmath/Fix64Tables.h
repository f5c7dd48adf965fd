#pragma once

// The three lookup tables of Fix64's trigonometry. They are committed program text
// (Fix64SinLut.inc, Fix64TanLut.inc, Fix64AcosLut.inc, written by korvo-lutgen), never computed
// from the host's maths library: another library that rounds one entry differently would
// otherwise desynchronise two machines without a word.

#include <cstdint>
#include <span>

namespace FPLibrary {

struct Fix64Tables {
    static std::span<const int64_t> Sin();
    static std::span<const int64_t> Tan();
    static std::span<const int64_t> Acos();

    // FNV-1a over the little-endian bytes of every entry: pins a whole table, so an edit of
    // the committed text can never change one entry silently.
    static uint64_t Hash(std::span<const int64_t> table);
    static constexpr uint64_t SinLutHash = 0xf9b853138bffce15ULL;
    static constexpr uint64_t TanLutHash = 0xe4400b507ba2a3d7ULL;
    static constexpr uint64_t AcosLutHash = 0xb80a1c4a1ff658e9ULL;
};

} // namespace FPLibrary
