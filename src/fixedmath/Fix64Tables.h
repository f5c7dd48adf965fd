#pragma once

// The three lookup tables of Fix64's trigonometry, built once from their rules, and the
// developer routines that write them out as program text.

#include <cstdint>
#include <iosfwd>
#include <span>

namespace FPLibrary {

struct Fix64Tables {
    // Each table's rule, entry by entry. Built once, on first use.
    static int64_t SinEntry(int i);
    static int64_t TanEntry(int i);
    static int64_t AcosEntry(int i);

    static std::span<const int64_t> Sin();
    static std::span<const int64_t> Tan();
    static std::span<const int64_t> Acos();

    // FNV-1a over the little-endian bytes of every entry: pins a whole table, so a different
    // maths library can never change one entry silently.
    static uint64_t Hash(std::span<const int64_t> table);
    static constexpr uint64_t SinLutHash = 0xf9b853138bffce15ULL;
    static constexpr uint64_t TanLutHash = 0xe4400b507ba2a3d7ULL;
    static constexpr uint64_t AcosLutHash = 0xb80a1c4a1ff658e9ULL;

    // Developer routines: the table as program text, one hexadecimal literal per entry,
    // eight entries per line.
    static void GenerateSinLut(std::ostream& out);
    static void GenerateTanLut(std::ostream& out);
    static void GenerateAcosLut(std::ostream& out);
};

} // namespace FPLibrary
