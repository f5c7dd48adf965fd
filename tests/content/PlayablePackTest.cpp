// Copies of the default pack, each damaged in one place, as the game takes them: it refuses every
// pack the validator rejects, with the validator's message, and never plays (or crashes on) one;
// and the pack's identity covers what a load reads and nothing beside it.

#include "engine/content/PlayablePack.h"
#include "app/HeadlessMatch.h"
#include "host/ResourceRegistry.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace Korvo3D {
namespace {

namespace fs = std::filesystem;
using FPLibrary::Fix64;
using Json = nlohmann::json;
using test_support::TempDirectory;

const fs::path kDefaultPack = fs::path(KORVO_SOURCE_DIR) / "content";

// A copy of the default pack named "content", as messages name the shipped one.
class PackCopy {
public:
    PackCopy() { fs::copy(kDefaultPack, Path(), fs::copy_options::recursive); }
    fs::path Path() const { return temp_.Path() / "content"; }

    void Edit(const std::string& file, const std::function<void(Json&)>& edit) const {
        Json json;
        std::ifstream(Path() / file) >> json;
        edit(json);
        Write(file, json.dump(2));
    }
    void Write(const std::string& file, const std::string& text) const {
        fs::create_directories((Path() / file).parent_path());
        std::ofstream(Path() / file, std::ios::binary) << text;
    }

    std::optional<std::uint64_t> Identity() const {
        ResourceRegistry registry;
        return PlayablePack::Load(Path(), registry).identity;
    }

private:
    TempDirectory temp_;
};

HeadlessMatchOptions ShortMatch(const fs::path& content) {
    HeadlessMatchOptions options;
    options.contentDirectory = content;
    options.rounds = 1;
    options.roundTimer = Fix64(2);
    options.frameCap = 60 * 10;
    return options;
}

// A value with its fixed-point twin, as the authoring script writes both.
void SetTwin(Json& record, const std::string& key, double value) {
    record[key] = value;
    record["_" + key] = Fix64::FromDouble(value).RawValue();
}

TEST(PlayablePack, TheGameRefusesEveryPackTheValidatorRejectsWithItsMessage) {
    struct Case {
        const char* name;
        std::string file;
        std::function<void(Json&)> edit;
        std::string error; // how the message begins
    };
    const std::vector<Case> cases = {
        {"no basic moves", "characters/ada.json", [](Json& j) { j["moves"][0]["basicMoves"] = nullptr; },
         "content/characters/ada.json: /moves/0/basicMoves: missing; every stance needs its basic moves"},
        {"no move sets", "characters/ada.json", [](Json& j) { j["moves"] = Json::array(); },
         "content/characters/ada.json: /moves: no move set; a fighter plays the move set of its current stance"},
        {"no physics", "characters/bruno.json", [](Json& j) { j["physics"] = nullptr; },
         "content/characters/bruno.json: /physics: missing; fighter physics reads it every frame"},
        {"one character", "global.json", [](Json& j) { j["characters"] = Json::array({"ada"}); },
         "content/global.json: /characters: the engine needs at least two characters, found 1"},
        {"no language", "global.json", [](Json& j) { j["languages"] = Json::array(); },
         "content/global.json: /languages: the engine needs a language, found 0"},
        {"no round options", "global.json", [](Json& j) { j["roundOptions"] = nullptr; },
         "content/global.json: /roundOptions: missing; every match reads it"},
        {"no hit effects", "global.json", [](Json& j) { j["hitOptions"] = nullptr; },
         "content/global.json: /hitOptions: missing; every match reads it"},
        {"no camera", "global.json", [](Json& j) { j["cameraOptions"] = nullptr; },
         "content/global.json: /cameraOptions: missing; every match reads it"},
        {"no knock-down timings", "global.json", [](Json& j) { j["knockDownOptions"] = nullptr; },
         "content/global.json: /knockDownOptions: missing; every match reads it"},
        {"a start far off the stage", "global.json", [](Json& j) { SetTwin(j["roundOptions"], "p1XPosition", -47000); },
         "content/global.json: /roundOptions/_p1XPosition: -47000 is further than 10000 units from the middle of "
         "the world"},
        {"no rounds", "global.json", [](Json& j) { j["roundOptions"]["totalRounds"] = 0; },
         "content/global.json: /roundOptions/totalRounds: 0 rounds; a match has 1 to 99"},
        {"a twin that disagrees", "global.json", [](Json& j) { j["roundOptions"]["timer"] = 30.0; },
         "content/global.json: /roundOptions/_timer: raw value 257698037760 (60) disagrees with \"timer\" (30); the "
         "simulation reads \"_timer\""},
        {"a camera twin that disagrees", "global.json",
         [](Json& j) { j["cameraOptions"]["initialDistance"]["z"] = -20.0; },
         "content/global.json: /cameraOptions/_initialDistance: raw value -77309411328 (-18) disagrees with "
         "\"initialDistance\" (-20) in component z; the simulation reads \"_initialDistance\""},
        {"a stage without its template", "stages/ring.json", [](Json& j) { j.erase("template"); },
         "content/stages/ring.json: /template: missing; the stage's template is named here"},
        {"active frames beyond any move", "moves/ada/jab.json", [](Json& j) { j["activeFrames"] = 2147483647; },
         "content/moves/ada/jab.json: /activeFrames: 2147483647 is out of range; frame numbers run from 0 to 100000"},
        {"a bake of another clip", "bakes/boxer/basic/idle.json",
         [](Json& j) { j["clip"] = "animation/basic/walk_forward.json"; },
         "content/bakes/boxer/basic/idle.json: /clip: \"animation/basic/walk_forward.json\", but this is the bake of "
         "\"animation/basic/idle.json\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PackCopy copy;
        copy.Edit(c.file, c.edit);
        const auto made = HeadlessMatch::Create(ShortMatch(copy.Path()));
        EXPECT_FALSE(made.match);
        EXPECT_THAT(made.errors, ::testing::Contains(::testing::StartsWith(c.error)));
    }
}

TEST(PlayablePack, TheShippedPackLoadsWithoutAMessageAndPlays) {
    ResourceRegistry registry;
    const PlayablePack loaded = PlayablePack::Load(kDefaultPack, registry);
    EXPECT_TRUE(loaded.Ok());
    EXPECT_TRUE(loaded.report.errors.empty() && loaded.report.warnings.empty());
    EXPECT_EQ(loaded.bakes.bakes, 44);
    ASSERT_TRUE(loaded.identity);
    const auto made = HeadlessMatch::Create(ShortMatch(kDefaultPack));
    EXPECT_TRUE(made.match) << (made.errors.empty() ? "" : made.errors.front());
}

TEST(PlayablePack, TheIdentityCoversWhatALoadReadsAndNothingBeside) {
    const PackCopy copy;
    const std::optional<std::uint64_t> original = copy.Identity();
    ASSERT_TRUE(original);

    copy.Write("NOTES.txt", "what to do next");
    copy.Write("docs/ideas.md", "a southpaw");
    copy.Write(".editor/state.json", "{}");
    copy.Write("animation/unused.json", "{}");
    EXPECT_EQ(copy.Identity(), original) << "files no record names are not content";

    struct Change {
        const char* name;
        std::string file;
    };
    const Change changes[] = {
        {"an asset", "moves/ada/jab.json"},
        {"a clip", "animation/basic/idle.json"},
        {"a skeleton", "skeletons/boxer.json"},
        {"a bake", "bakes/boxer/basic/idle.json"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        std::ifstream in(copy.Path() / change.file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        copy.Write(change.file, bytes + " ");
        EXPECT_NE(copy.Identity(), original);
        copy.Write(change.file, bytes);
        EXPECT_EQ(copy.Identity(), original);
    }
}

TEST(PlayablePack, AReplayPlaysOnItsPackWithNotesBesideIt) {
    const PackCopy copy;
    HeadlessMatchOptions recording = ShortMatch(copy.Path());
    recording.record = true;
    auto recorded = HeadlessMatch::Create(recording);
    ASSERT_TRUE(recorded.match) << (recorded.errors.empty() ? "" : recorded.errors.front());
    recorded.match->Run();
    const std::uint64_t digest = HeadlessMatch::StateDigest();
    FluxGameReplay replay = recorded.match->recording();
    recorded.match.reset();

    copy.Write("NOTES.txt", "recorded on a Tuesday");
    HeadlessMatchOptions replaying;
    replaying.contentDirectory = copy.Path();
    replaying.replay = std::move(replay);
    auto replayed = HeadlessMatch::Create(std::move(replaying));
    ASSERT_TRUE(replayed.match) << (replayed.errors.empty() ? "" : replayed.errors.front());
    replayed.match->Run();
    EXPECT_EQ(HeadlessMatch::StateDigest(), digest);
}

} // namespace
} // namespace Korvo3D
