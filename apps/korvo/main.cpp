// The game program. Until the game itself plays, it prints its version, a self-check of the
// fixed-point lookup tables and where the player's settings are kept.

#include "fixedmath/Fix64.h"
#include "fixedmath/Fix64Tables.h"
#include "host/DataDirectory.h"
#include "host/sqlite/SqlitePreferences.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

namespace {

struct Options {
    std::filesystem::path dataDir;
};

// Returns nothing, after printing why, when the arguments are not understood.
std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options{Korvo3D::DataDirectory::Default()};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else {
            std::fprintf(stderr, "korvo: unknown or incomplete argument '%s'\nusage: korvo [--data-dir DIR]\n",
                         argv[i]);
            return std::nullopt;
        }
    }
    return options;
}

bool CheckTable(const char* name, std::span<const int64_t> table, uint64_t expected) {
    const uint64_t hash = FPLibrary::Fix64Tables::Hash(table);
    const bool ok = hash == expected;
    std::printf("  %-8s %zu entries, first %lld, last %lld, hash %016llx %s\n", name, table.size(),
                static_cast<long long>(table.front()), static_cast<long long>(table.back()),
                static_cast<unsigned long long>(hash), ok ? "ok" : "MISMATCH");
    return ok;
}

bool SelfCheckTables() {
    using FPLibrary::Fix64Tables;
    const auto start = std::chrono::steady_clock::now();
    Fix64Tables::Sin();
    const auto built = std::chrono::steady_clock::now();
    std::printf("fixed-point tables built in %.1f ms\n",
                std::chrono::duration<double, std::milli>(built - start).count());
    bool ok = CheckTable("SinLut", Fix64Tables::Sin(), Fix64Tables::SinLutHash);
    ok = CheckTable("TanLut", Fix64Tables::Tan(), Fix64Tables::TanLutHash) && ok;
    ok = CheckTable("AcosLut", Fix64Tables::Acos(), Fix64Tables::AcosLutHash) && ok;
    std::printf("self-check %s\n", ok ? "passed" : "FAILED");
    return ok;
}

void ReportPreferences(const std::filesystem::path& dataDir) {
    const auto opened = Korvo3D::SqlitePreferences::Open(dataDir);
    if (opened.status == Korvo3D::PreferencesStatus::Opened) {
        std::printf("settings: %s\n", opened.preferences->file().string().c_str());
    } else {
        // The game goes on with defaults; the player is told why.
        std::printf("settings: %s\n", opened.message.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    const auto options = ParseArguments(argc, argv);
    if (!options) {
        return 2;
    }
    std::printf("Korvo %s\n", KORVO_VERSION);
    const bool ok = SelfCheckTables();
    ReportPreferences(options->dataDir);
    return ok ? 0 : 1;
}
