// The game program. Until the game itself plays, it prints its version and a self-check of
// the fixed-point lookup tables.

#include "fixedmath/Fix64.h"
#include "fixedmath/Fix64Tables.h"

#include <chrono>
#include <cstdio>

namespace {

bool CheckTable(const char* name, std::span<const int64_t> table, uint64_t expected) {
    const uint64_t hash = FPLibrary::Fix64Tables::Hash(table);
    const bool ok = hash == expected;
    std::printf("  %-8s %zu entries, first %lld, last %lld, hash %016llx %s\n", name, table.size(),
                static_cast<long long>(table.front()), static_cast<long long>(table.back()),
                static_cast<unsigned long long>(hash), ok ? "ok" : "MISMATCH");
    return ok;
}

} // namespace

int main() {
    using FPLibrary::Fix64Tables;
    std::printf("Korvo %s\n", KORVO_VERSION);
    const auto start = std::chrono::steady_clock::now();
    Fix64Tables::Sin();
    const auto built = std::chrono::steady_clock::now();
    std::printf("fixed-point tables built in %.1f ms\n",
                std::chrono::duration<double, std::milli>(built - start).count());
    bool ok = CheckTable("SinLut", Fix64Tables::Sin(), Fix64Tables::SinLutHash);
    ok = CheckTable("TanLut", Fix64Tables::Tan(), Fix64Tables::TanLutHash) && ok;
    ok = CheckTable("AcosLut", Fix64Tables::Acos(), Fix64Tables::AcosLutHash) && ok;
    std::printf("self-check %s\n", ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}
