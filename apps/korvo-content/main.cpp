// korvo-content: tools for content packs.
//   korvo-content validate DIR   loads the pack as the game does (bakes, checks, resources), prints a summary
//   korvo-content bake DIR       bakes the hit-box maps of every clip the pack's characters play
//   korvo-content format DIR     rewrites every asset file in the canonical form (as the writer writes it)
// Exit status: 0 when the pack is sound, 1 when it has errors, 2 for a usage error.

#include "animation/ContentBakes.h"
#include "definitions/ContentPack.h"
#include "definitions/ContentValidator.h"
#include "engine/content/PlayablePack.h"
#include "host/ResourceRegistry.h"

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

// A count of whatever integer type it comes in: errors in a report, clips in a bake.
template <typename N> std::string Count(N n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

int Finish(const ContentReport& report) {
    std::printf("%s, %s\n", Count(report.errors.size(), "error").c_str(),
                Count(report.warnings.size(), "warning").c_str());
    return report.Ok() ? 0 : 1;
}

// Loads the pack and, when it loaded, runs the command on it; then prints every message and what
// the command has to say (or `notLoaded`).
template <class Command> int OnPack(const std::string& directory, const std::string& notLoaded, Command command) {
    auto loaded = ContentPack::Load(directory);
    ContentReport report = loaded.report;
    const std::string said = loaded.pack ? command(*loaded.pack, report) : notLoaded;
    PrintMessages(report);
    std::printf("%s", said.c_str());
    return Finish(report);
}

// Loads the pack as the game does, so that it reports what the game would refuse.
int Validate(const std::string& directory) {
    ResourceRegistry registry;
    const PlayablePack loaded = PlayablePack::Load(directory, registry);
    PrintMessages(loaded.report);
    if (!loaded.pack) {
        std::printf("%s\n  not loaded\n", directory.c_str());
        return Finish(loaded.report);
    }
    ContentSummary summary = ContentValidator::Summarize(*loaded.pack);
    summary.bakeFiles = loaded.bakes.bakes;
    std::printf("%s\n%s", directory.c_str(), ContentValidator::FormatSummary(summary).c_str());
    return Finish(loaded.report);
}

int Bake(const std::string& directory) {
    return OnPack(directory, directory + ": not loaded\n", [&](ContentPack& pack, ContentReport& report) {
        BakeCounts counts;
        report.Append(ContentBakes::Bake(pack, directory, &counts));
        return directory + ": " + Count(counts.bakes, "clip") + " (" + Count(counts.frames, "frame") + "), " +
               Count(counts.written, "file") + " written\n";
    });
}

int Format(const std::string& directory) {
    return OnPack(directory, directory + ": not loaded\n", [&](ContentPack& pack, ContentReport& report) {
        report.Append(pack.Write(directory));
        return directory + ": " + Count(pack.Entries().size(), "asset") + " written\n";
    });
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
