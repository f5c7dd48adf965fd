// The game program. `korvo` opens a window with a match, `korvo --screenshot FILE.png` writes a
// frame of the computers' exhibition, `korvo --headless` plays a match between two computer
// opponents and prints what happens, and `korvo --version` prints its version, a self-check of
// the fixed-point lookup tables and where the player's settings are kept.

#include "CommandLine.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Fix64Tables.h"
#include "host/DataDirectory.h"
#include "host/sqlite/SqlitePreferences.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The default pack: next to the program when installed with it, else the source tree's.
fs::path DefaultContent(const char* program) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        self = fs::absolute(program, ec);
    }
    const fs::path beside = self.parent_path() / "content";
    if (!ec && fs::is_directory(beside / "characters", ec)) {
        return beside;
    }
    return KORVO_SOURCE_CONTENT;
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
    bool ok = CheckTable("SinLut", Fix64Tables::Sin(), Fix64Tables::SinLutHash);
    ok = CheckTable("TanLut", Fix64Tables::Tan(), Fix64Tables::TanLutHash) && ok;
    ok = CheckTable("AcosLut", Fix64Tables::Acos(), Fix64Tables::AcosLutHash) && ok;
    std::printf("self-check %s\n", ok ? "passed" : "FAILED");
    return ok;
}

void ReportPreferences(const fs::path& dataDir) {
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
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = Korvo3D::ParseKorvoCommandLine(arguments, Korvo3D::DataDirectory::Default());
    if (!parsed.options) {
        std::fprintf(stderr, "korvo: %s\nkorvo --help lists the options.\n", parsed.error.c_str());
        return static_cast<int>(Korvo3D::KorvoExit::Usage);
    }
    auto& options = parsed.options;
    if (options->help) {
        std::fputs(Korvo3D::KorvoHelp().c_str(), stdout);
        return 0;
    }
    if (options->headless && !options->menuScript.empty()) {
        return static_cast<int>(Korvo3D::RunHeadlessScreens(*options, DefaultContent(argv[0]), std::cout, std::cerr));
    }
    if (options->headless) {
        const auto exit = Korvo3D::RunHeadlessMatch(*options, DefaultContent(argv[0]), std::cout, std::cerr);
        return static_cast<int>(exit);
    }
    if (!options->version) {
        return static_cast<int>(Korvo3D::RunWindow(*options, DefaultContent(argv[0]), std::cout, std::cerr));
    }
    std::printf("Korvo %s\n", KORVO_VERSION);
    const bool ok = SelfCheckTables();
    ReportPreferences(options->dataDir);
    return ok ? 0 : 1;
}
