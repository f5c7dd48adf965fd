// A small pack of files (see SplitPack) written to a scratch directory and loaded whole, then
// checked as `korvo-content validate` checks it. A pack that loads must write back to files
// that load again to the same assets.

#include "FuzzSupport.h"

#include "definitions/ContentPack.h"
#include "definitions/ContentValidator.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace Korvo3D;
namespace fs = std::filesystem;

// Every asset's file as the pack would write it, in the pack's order.
std::string Texts(const ContentPack& pack) {
    std::string texts;
    for (const ContentPack::Entry& entry : pack.Entries()) {
        ContentReport ignored;
        texts += entry.id + "\n" + pack.Serialize(entry, ignored);
    }
    return texts;
}

void CheckWrittenBack(const ContentPack& pack, const fs::path& directory) {
    if (!pack.Write(directory).Ok()) {
        return; // a value the format cannot hold, reported as such
    }
    const ContentLoadResult again = ContentPack::Load(directory);
    if (again.pack == nullptr) {
        const std::string why = again.report.errors.empty() ? "no error" : again.report.errors.front().ToString();
        Fuzz::Broken("a pack written back does not load: " + why);
    }
    if (Texts(*again.pack) != Texts(pack)) {
        Fuzz::Broken("a pack written back loads to other assets");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& scratch = Fuzz::ScratchDirectory::Fresh();
    const fs::path directory = scratch / "given" / "pack";
    fs::create_directories(directory);
    Fuzz::WritePack(Fuzz::SplitPack(Fuzz::AsText(data, size)), directory);
    ContentLoadResult loaded = ContentPack::Load(directory);
    if (loaded.pack == nullptr) {
        if (loaded.report.Ok()) {
            Fuzz::Broken("a pack was refused without an error");
        }
        return 0;
    }
    CheckWrittenBack(*loaded.pack, scratch / "written" / "pack");
    ContentValidator::Validate(*loaded.pack);
    ContentValidator::Summarize(*loaded.pack);
    return 0;
}
