// korvo-content: tools for content packs.
//   korvo-content validate DIR   loads the pack and its bakes, checks what the engine relies on, prints a summary
//   korvo-content bake DIR       bakes the hit-box maps of every clip the pack's characters play
//   korvo-content format DIR     rewrites every asset file in the canonical form (as the writer writes it)
// Exit status: 0 when the pack is sound, 1 when it has errors, 2 for a usage error.

#include "definitions/ContentPack.h"
#include "definitions/ContentValidator.h"
#include "host/animation/ContentBakes.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace Korvo3D;

void PrintMessages(const ContentReport& report) {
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

int Finish(const ContentReport& report) {
    std::printf("%s, %s\n", Count(report.errors.size(), "error").c_str(),
                Count(report.warnings.size(), "warning").c_str());
    return report.Ok() ? 0 : 1;
}

int Validate(const std::string& directory) {
    auto loaded = ContentPack::Load(directory);
    ContentReport report = loaded.report;
    BakeCounts bakes;
    if (loaded.pack) {
        report.Append(ContentBakes::Attach(*loaded.pack, directory, &bakes));
        report.Append(ContentValidator::Validate(*loaded.pack));
    }
    PrintMessages(report);
    std::printf("%s\n", directory.c_str());
    if (loaded.pack) {
        ContentSummary summary = ContentValidator::Summarize(*loaded.pack);
        summary.bakeFiles = bakes.bakes;
        std::printf("%s", ContentValidator::FormatSummary(summary).c_str());
    } else {
        std::printf("  not loaded\n");
    }
    return Finish(report);
}

int Bake(const std::string& directory) {
    auto loaded = ContentPack::Load(directory);
    ContentReport report = loaded.report;
    BakeCounts counts;
    if (loaded.pack) {
        report.Append(ContentBakes::Bake(*loaded.pack, directory, &counts));
    }
    PrintMessages(report);
    std::printf("%s: %s (%s), %s written\n", directory.c_str(), Count(counts.bakes, "clip").c_str(),
                Count(counts.frames, "frame").c_str(), Count(counts.written, "file").c_str());
    return Finish(report);
}

int Format(const std::string& directory) {
    auto loaded = ContentPack::Load(directory);
    ContentReport report = loaded.report;
    if (loaded.pack) {
        report.Append(loaded.pack->Write(directory));
    }
    PrintMessages(report);
    std::printf("%s: %s\n", directory.c_str(),
                loaded.pack ? Count(loaded.pack->Entries().size(), "asset").c_str() : "not loaded");
    return Finish(report);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3) {
        const std::string_view command = argv[1];
        if (command == "validate") {
            return Validate(argv[2]);
        }
        if (command == "bake") {
            return Bake(argv[2]);
        }
        if (command == "format") {
            return Format(argv[2]);
        }
    }
    std::fprintf(stderr, "usage: korvo-content validate DIR\n"
                         "       korvo-content bake DIR\n"
                         "       korvo-content format DIR\n");
    return 2;
}
