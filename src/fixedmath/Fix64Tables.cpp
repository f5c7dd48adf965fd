#include "fixedmath/Fix64Tables.h"

#include "fixedmath/Fix64.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string_view>

namespace FPLibrary {
namespace {

constexpr int kSize = Fix64::LUT_SIZE;
constexpr int kLast = kSize - 1;

// double -> raw, truncated toward zero. The rules only produce values that fit.
int64_t Truncate(double value) { return static_cast<int64_t>(value * 4294967296.0); }

double SampleAngle(int i) { return (static_cast<double>(i) * 3.14159265358979323846 * 0.5) / kLast; }

struct Tables {
    std::array<int64_t, kSize> sin{};
    std::array<int64_t, kSize> tan{};
    std::array<int64_t, kSize> acos{};

    Tables() {
        for (int i = 0; i < kSize; ++i) {
            acos[i] = Fix64Tables::AcosEntry(i);
            sin[i] = Fix64Tables::SinEntry(i);
            tan[i] = Fix64Tables::TanEntry(i);
        }
    }
};

const Tables& Get() {
    // Built once before first use; the initialisation of a function-local static is thread-safe.
    static const std::unique_ptr<const Tables> tables = std::make_unique<const Tables>();
    return *tables;
}

void Write(std::ostream& out, std::string_view name, int64_t (*entry)(int)) {
    out << "static const int64_t " << name << "[" << kSize << "] = {\n";
    char buffer[32];
    for (int i = 0; i < kSize; ++i) {
        std::snprintf(buffer, sizeof buffer, "0x%llXLL", static_cast<unsigned long long>(entry(i)));
        out << (i % 8 == 0 ? "    " : " ") << buffer << (i + 1 < kSize ? "," : "");
        if (i % 8 == 7 || i + 1 == kSize) {
            out << '\n';
        }
    }
    out << "};\n";
}

} // namespace

int64_t Fix64Tables::SinEntry(int i) { return Truncate(std::sin(SampleAngle(i))); }

int64_t Fix64Tables::TanEntry(int i) {
    const double value = std::tan(SampleAngle(i));
    // 2^63 / 2^32: the first value whose raw no longer fits.
    if (value < 0.0 || value >= 2147483648.0) {
        return Fix64::MAX_VALUE;
    }
    return Truncate(value);
}

int64_t Fix64Tables::AcosEntry(int i) {
    const float u = static_cast<float>(i) / static_cast<float>(kLast);
    return Truncate(std::acos(static_cast<double>(u)));
}

std::span<const int64_t> Fix64Tables::Sin() { return Get().sin; }
std::span<const int64_t> Fix64Tables::Tan() { return Get().tan; }
std::span<const int64_t> Fix64Tables::Acos() { return Get().acos; }

uint64_t Fix64Tables::Hash(std::span<const int64_t> table) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (int64_t entry : table) {
        const uint64_t bits = static_cast<uint64_t>(entry);
        for (int b = 0; b < 8; ++b) {
            hash ^= (bits >> (8 * b)) & 0xFF;
            hash *= 0x100000001b3ULL;
        }
    }
    return hash;
}

void Fix64Tables::GenerateSinLut(std::ostream& out) { Write(out, "SinLut", &SinEntry); }
void Fix64Tables::GenerateTanLut(std::ostream& out) { Write(out, "TanLut", &TanEntry); }
void Fix64Tables::GenerateAcosLut(std::ostream& out) { Write(out, "AcosLut", &AcosEntry); }

} // namespace FPLibrary
