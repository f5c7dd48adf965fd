/*
 * Loads the records, then attaches the bakes to that pack; the first stage to fail ends the load,
 * and its errors come back as text.
 */
#include "support/DefaultPack.h"

#include "animation/ContentBakes.h"
#include "definitions/ContentMessage.h"

namespace Korvo3D::testing {
namespace {

std::string Errors(const ContentReport& report) {
    std::string text;
    for (const ContentMessage& error : report.errors) {
        text += error.ToString() + "\n";
    }
    return text;
}

} // namespace

LoadedPack LoadPackWithBakes(const std::filesystem::path& directory) {
    auto loaded = ContentPack::Load(directory);
    if (!loaded.pack) {
        return {nullptr, Errors(loaded.report)};
    }
    const ContentReport bakes = ContentBakes::Attach(*loaded.pack, directory);
    if (!bakes.Ok()) {
        // The pack already loaded is dropped here, so records never come back without their bakes.
        return {nullptr, Errors(bakes)};
    }
    return {std::move(loaded.pack), {}};
}

} // namespace Korvo3D::testing
