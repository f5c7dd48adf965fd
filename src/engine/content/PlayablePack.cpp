#include "engine/content/PlayablePack.h"

#include "definitions/ContentIdentity.h"
#include "definitions/ContentText.h"
#include "definitions/ContentValidator.h"
#include "engine/content/ContentResources.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Korvo3D {

namespace {

// Adds the messages of a later step, except those about a place an earlier step has already
// reported (the resources' own checks repeat some of the validator's).
void AppendNew(ContentReport& report, const ContentReport& step) {
    const auto append = [](std::vector<ContentMessage>& into, const std::vector<ContentMessage>& messages) {
        std::set<std::pair<std::string, std::string>> places;
        for (const ContentMessage& message : into) {
            places.emplace(message.file, message.path);
        }
        for (const ContentMessage& message : messages) {
            if (!places.contains({message.file, message.path})) {
                into.push_back(message);
            }
        }
    };
    append(report.errors, step.errors);
    append(report.warnings, step.warnings);
}

// The bake files a load reads: the ones the pack's clips need.
std::vector<std::string> BakeFiles(ContentPack& pack) {
    ContentReport planned; // its problems are Attach's to report
    std::vector<std::string> files;
    for (const BakeJob& job : ContentBakes::Plan(pack, planned)) {
        files.push_back(job.bake);
    }
    return files;
}

} // namespace

PlayablePack PlayablePack::Load(const std::filesystem::path& directory, ResourceRegistry& registry) {
    PlayablePack loaded;
    ContentLoadResult files = ContentPack::Load(directory);
    loaded.report = std::move(files.report);
    if (!files.pack) {
        return loaded;
    }
    loaded.pack = std::move(files.pack);
    ContentPack& pack = *loaded.pack;
    AppendNew(loaded.report, ContentBakes::Attach(pack, directory, &loaded.bakes));
    AppendNew(loaded.report, ContentValidator::Validate(pack));
    AppendNew(loaded.report, ContentResources::Register(pack, directory, registry).report);
    loaded.identity = ContentIdentity::Of(pack, directory, BakeFiles(pack));
    if (!loaded.identity) {
        loaded.report.Error(pack.Label(), ContentText::kRoot, "the pack's files cannot all be read");
    }
    return loaded;
}

} // namespace Korvo3D
