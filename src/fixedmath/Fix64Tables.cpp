/*
 * Compiles the three committed tables into the program, hands them out as read-only views that own
 * nothing, and hashes a table entry by entry.
 */
#include "fixedmath/Fix64Tables.h"

#include "fixedmath/Fix64.h"
#include "util/Fnv1a.h"

namespace FPLibrary {
namespace {

#include "fixedmath/Fix64AcosLut.inc"
#include "fixedmath/Fix64SinLut.inc"
#include "fixedmath/Fix64TanLut.inc"

// Fix64 computes indexes up to LUT_SIZE - 1 without checking the spans, so a table of another
// length must not compile.
static_assert(std::size(SinLut) == Fix64::LUT_SIZE && std::size(TanLut) == Fix64::LUT_SIZE &&
              std::size(AcosLut) == Fix64::LUT_SIZE);

} // namespace

std::span<const int64_t> Fix64Tables::Sin() {
    return SinLut;
}
std::span<const int64_t> Fix64Tables::Tan() {
    return TanLut;
}
std::span<const int64_t> Fix64Tables::Acos() {
    return AcosLut;
}

uint64_t Fix64Tables::Hash(std::span<const int64_t> table) {
    Korvo3D::Fnv1a hash;
    for (const int64_t entry : table) {
        hash.Number(static_cast<uint64_t>(entry));
    }
    return hash.Value();
}

} // namespace FPLibrary
