// korvo-content: tools for content packs.
//   korvo-content validate DIR   loads the pack, checks what the engine relies on, prints a summary
// Exit status: 0 when the pack is sound, 1 when it has errors, 2 for a usage error.

#include "definitions/ContentPack.h"
#include "definitions/ContentValidator.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

void PrintMessages(const Korvo3D::ContentReport& report) {
    for (const auto& warning : report.warnings) {
        std::fprintf(stderr, "warning: %s\n", warning.ToString().c_str());
    }
    for (const auto& error : report.errors) {
        std::fprintf(stderr, "error: %s\n", error.ToString().c_str());
    }
}

std::string Count(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

int Validate(const std::string& directory) {
    auto loaded = Korvo3D::ContentPack::Load(directory);
    Korvo3D::ContentReport report = loaded.report;
    if (loaded.pack) {
        report.Append(Korvo3D::ContentValidator::Validate(*loaded.pack));
    }
    PrintMessages(report);
    std::printf("%s\n", directory.c_str());
    if (loaded.pack) {
        std::printf(
            "%s", Korvo3D::ContentValidator::FormatSummary(Korvo3D::ContentValidator::Summarize(*loaded.pack)).c_str());
    } else {
        std::printf("  not loaded\n");
    }
    std::printf("%s, %s\n", Count(report.errors.size(), "error").c_str(),
                Count(report.warnings.size(), "warning").c_str());
    return report.Ok() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "validate") {
        return Validate(argv[2]);
    }
    std::fprintf(stderr, "usage: korvo-content validate DIR\n");
    return 2;
}
