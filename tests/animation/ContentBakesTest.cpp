/*
 * Tests baking for a content pack on disk: which clips get a bake, where it is stored, and when a
 * stored bake is refused. The fixture writes a sample pack with one skeleton and one clip to a
 * temporary directory. Its Bake and Attach helpers load that pack afresh for each call, so edits
 * to the files between calls take effect. Bake writes the bake files, Attach checks them and hangs
 * the maps on moves and idles, and Plan and BakePath are tested without files.
 */
#include "animation/ContentBakes.h"

#include "AnimationFixtures.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ContentPack.h"
#include "definitions/MoveInfo.h"
#include "definitions/SampleContent.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

namespace Korvo3D {
namespace {

namespace fs = std::filesystem;
using test_support::ReadTree;
using test_support::TempDirectory;
using ::testing::HasSubstr;

// Turns messages into plain text, in order. Callers often stream the front of the result into an
// assertion; that part is evaluated only when the assertion fails.
std::vector<std::string> Texts(const std::vector<ContentMessage>& messages) {
    std::vector<std::string> texts;
    for (const auto& message : messages) {
        texts.push_back(message.ToString());
    }
    return texts;
}

// The sample pack whose two boxers play the swing clip on the two-bone skeleton: as their idle
// and as both of their moves, so one bake serves six slots.
std::unique_ptr<ContentPack> SwingPack() {
    auto pack = SampleContent::Build({});
    for (CharacterInfo* boxer : pack->All<CharacterInfo>()) {
        boxer->avatar.path = "skeletons/tiny.json";
        boxer->useAnimationMaps = true;
        // The second idle clip is left alone, so its map slot must stay null after attaching.
        boxer->moves[0]->basicMoves->idle->clip1.path = "animation/swing.json";
    }
    for (MoveInfo* move : pack->All<MoveInfo>()) {
        move->animationClip.path = "animation/swing.json";
    }
    return pack;
}

class ContentBakesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pack has to be written before the two inputs it names. A fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(SwingPack()->Write(dir).Ok());
        WriteFile("skeletons/tiny.json", AnimationFixtures::kSkeleton);
        WriteFile("animation/swing.json", AnimationFixtures::kSwing);
    }

    void WriteFile(const std::string& relative, const std::string& text) const {
        fs::create_directories((dir / relative).parent_path());
        // Binary mode keeps the bytes as given, which matters because bakes are tied to the exact
        // bytes of their inputs.
        std::ofstream(dir / relative, std::ios::binary) << text;
    }

    // Loads from disk instead of reusing a pack in memory, so a test can change a file and call
    // this again. Counts are optional.
    ContentReport Bake(BakeCounts* counts = nullptr) const {
        auto loaded = ContentPack::Load(dir);
        EXPECT_TRUE(loaded.pack) << Texts(loaded.report.errors).front();
        return ContentBakes::Bake(*loaded.pack, dir, counts);
    }

    // Keeps the pack together with the report, because the attached maps are reached through its
    // moves and characters.
    struct Attached {
        std::unique_ptr<ContentPack> pack;
        ContentReport report;
        BakeCounts counts;
    };
    Attached Attach() const {
        Attached result;
        auto loaded = ContentPack::Load(dir);
        EXPECT_TRUE(loaded.pack) << Texts(loaded.report.errors).front();
        result.pack = std::move(loaded.pack);
        result.report = ContentBakes::Attach(*result.pack, dir, &result.counts);
        return result;
    }

    TempDirectory temp;
    // The name of this directory is the pack/ that starts the expected messages. It is built from
    // temp, and rebake from it, so the order of the three members matters.
    fs::path dir = temp.Path() / "pack";
    // The advice that ends errors a new bake can mend. It contains the directory, so it differs
    // from run to run and cannot be a literal.
    std::string rebake = "; bake the pack again (korvo-content bake " + dir.generic_string() + ")";
};

TEST_F(ContentBakesTest, OneBakePerClipAndSkeletonReachesEverySlotThatPlaysIt) {
    BakeCounts counts;
    const ContentReport baked = Bake(&counts);
    ASSERT_TRUE(baked.Ok()) << Texts(baked.errors).front();
    EXPECT_EQ(counts.bakes, 1);
    EXPECT_EQ(counts.written, 1);
    EXPECT_EQ(counts.frames, 61) << "one second at 60 frames per second, frames 0 to 60";
    EXPECT_TRUE(fs::is_regular_file(dir / "bakes/tiny/swing.json"));

    const Attached attached = Attach();
    EXPECT_TRUE(attached.report.errors.empty()) << Texts(attached.report.errors).front();
    EXPECT_TRUE(attached.report.warnings.empty()) << Texts(attached.report.warnings).front();
    EXPECT_EQ(attached.counts.bakes, 1);

    // Baked straight from the fixtures, without a pack or a file, as an independent reference for
    // what the attached maps must hold.
    const auto expected =
        AnimationBaker::Bake(AnimationFixtures::LoadSkeleton(), AnimationFixtures::LoadClip(AnimationFixtures::kSwing));
    ASSERT_TRUE(expected.ok());
    // Checks the last frame region by region, along with the clip path and the length. A fatal
    // assertion in here leaves just the lambda, and the loops that call it go on.
    const auto samePositions = [&](const SerializedAnimationMap& map) {
        ASSERT_EQ(map.animationMaps.size(), expected.value->map.animationMaps.size());
        const auto& last = *map.animationMaps.back();
        const auto& wanted = *expected.value->map.animationMaps.back();
        ASSERT_EQ(last.hitBoxMaps.size(), wanted.hitBoxMaps.size());
        for (std::size_t i = 0; i < last.hitBoxMaps.size(); ++i) {
            EXPECT_EQ(last.hitBoxMaps[i]->mappedPosition, wanted.hitBoxMaps[i]->mappedPosition);
        }
        EXPECT_EQ(map.clip.path, "animation/swing.json");
        EXPECT_EQ(map.length, FPLibrary::Fix64(1));
    };
    for (MoveInfo* move : attached.pack->All<MoveInfo>()) {
        samePositions(*move->animMap);
    }
    for (CharacterInfo* boxer : attached.pack->All<CharacterInfo>()) {
        const auto& slots = boxer->moves[0]->basicMoves->idle->animMap;
        ASSERT_NE(slots[0], nullptr);
        samePositions(*slots[0]);
        EXPECT_EQ(slots[1], nullptr) << "no second clip, no map";
    }
}

TEST_F(ContentBakesTest, BakingAgainChangesNoByte) {
    ASSERT_TRUE(Bake().Ok());
    const auto first = ReadTree(dir);
    BakeCounts counts;
    ASSERT_TRUE(Bake(&counts).Ok());
    // The second run finds the stored bake up to date and writes nothing. Comparing the whole tree
    // also catches a stray file or a change to an input.
    EXPECT_EQ(counts.written, 0);
    EXPECT_EQ(ReadTree(dir), first);
}

TEST_F(ContentBakesTest, MissingStaleAndUnusedBakesAreReported) {
    ASSERT_TRUE(Bake().Ok());
    const std::string bake = "pack/bakes/tiny/swing.json";
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string error; // the first
        std::vector<std::string> warnings = {};
    };
    // The cases run in order on one directory, and the bake that ends each one prepares the next.
    // The two edits add only white space, which leaves the JSON meaning the same, so staleness
    // depends on the bytes of the inputs and not on their content.
    const std::vector<Case> cases = {
        {"a clip edited after the bake", [&] { WriteFile("animation/swing.json", AnimationFixtures::kSwing + " "); },
         bake + ": /inputHash: stale: \"animation/swing.json\" or \"skeletons/tiny.json\" changed since it was baked" +
             rebake},
        {"a skeleton edited after the bake",
         [&] { WriteFile("skeletons/tiny.json", AnimationFixtures::kSkeleton + "\n"); },
         bake + ": /inputHash: stale: \"animation/swing.json\" or \"skeletons/tiny.json\" changed since it was baked" +
             rebake},
        {"a bake that was never made", [&] { fs::remove(dir / "bakes/tiny/swing.json"); },
         "pack/characters/boxer_1.json: /moves/0/basicMoves/idle/clip1: the clip \"animation/swing.json\" has no "
         "bake (" +
             bake + ")" + rebake},
        {"a bake no clip needs",
         [&] { WriteFile("bakes/tiny/old.json", "{}"); },
         "",
         {"pack/bakes/tiny/old.json: (root): no clip of the pack is baked here; the next bake removes it"}},
        {"a broken bake", [&] { WriteFile("bakes/tiny/swing.json", "{\"format\": 1}"); },
         bake + ": /format: expected \"korvo-animation-bake\", got 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const Attached attached = Attach();
        const auto errors = Texts(attached.report.errors);
        // Only the first error is compared, whereas the warnings must match in full.
        EXPECT_EQ(errors.empty() ? "" : errors.front(), c.error);
        EXPECT_EQ(Texts(attached.report.warnings), c.warnings);
        // Baking again mends every one of them.
        ASSERT_TRUE(Bake().Ok());
        const Attached mended = Attach();
        EXPECT_TRUE(mended.report.errors.empty() && mended.report.warnings.empty());
        // Holds in each case, but it matters after the unused bake: baking again also deletes
        // bakes that no clip needs.
        EXPECT_FALSE(fs::exists(dir / "bakes/tiny/old.json"));
    }
}

// The inputs and the stored hash stay untouched, so the stale check passes and the fault must be
// found by comparing the body with what the clip and the skeleton give.
TEST_F(ContentBakesTest, ABakeWhoseBodyContradictsItsClipIsRefused) {
    ASSERT_TRUE(Bake().Ok());
    const std::string bake = "pack/bakes/tiny/swing.json: ";
    // Taken once before any damage. Each case starts from this text, so faults do not pile up.
    const std::string original = ReadTree(dir).at("bakes/tiny/swing.json");
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> damage;
        std::string error; // how the first error begins; its hash of the inputs is left as it was
    };
    // The clip gives frames 0 to 60, so erasing index 60 takes the last one and leaves 60.
    // Lengths, speeds and displacements are Fix64 raws, where 4294967296 is 1: the made-up root
    // motion reads (1, 0, 0), and twice that raw reads as 2 seconds or speed 2.
    const std::vector<Case> cases = {
        {"short of frames", [](auto& b) { b["animationMaps"].erase(60); },
         bake + "/animationMaps: 60 frames, but the clip gives 61 (frames 0 to 60)"},
        {"empty", [](auto& b) { b["animationMaps"] = nlohmann::json::array(); },
         bake + "/animationMaps: 0 frames, but the clip gives 61 (frames 0 to 60)"},
        {"a region missing", [](auto& b) { b["animationMaps"][5]["hitBoxMaps"].erase(1); },
         bake + "/animationMaps/5/hitBoxMaps: 1 regions, but the skeleton has 2"},
        {"regions out of order",
         [](auto& b) {
             auto& regions = b["animationMaps"][0]["hitBoxMaps"];
             std::swap(regions[0], regions[1]);
         },
         bake + "/animationMaps/0/hitBoxMaps/0/bodyPart: region 0 of the skeleton is rightUpperArm, in skeleton "
                "order"},
        {"a region moved", [](auto& b) { b["animationMaps"][30]["hitBoxMaps"][1]["mappedPosition"][1] = 0; },
         bake + "/animationMaps/30/hitBoxMaps/1/mappedPosition: ("},
        {"root motion made up", [](auto& b) { b["animationMaps"][3]["deltaDisplacement"][0] = 4294967296; },
         bake + "/animationMaps/3/deltaDisplacement: (1, 0, 0), but the clip moves the root by (0, 0, 0)"},
        {"another clip", [](auto& b) { b["clip"] = "animation/other.json"; },
         bake + "/clip: \"animation/other.json\", but this is the bake of \"animation/swing.json\""},
        {"another skeleton", [](auto& b) { b["skeleton"] = "big"; },
         bake + "/skeleton: \"big\", but the skeleton is named \"tiny\""},
        {"another length", [](auto& b) { b["length"] = 2 * 4294967296LL; },
         bake + "/length: 2 seconds, but the clip lasts 1"},
        {"another speed", [](auto& b) { b["speed"] = 2 * 4294967296LL; },
         bake + "/speed: 2, but the clip is played at 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto damaged = nlohmann::json::parse(original);
        c.damage(damaged);
        // Dumping gives compact JSON with sorted keys, unlike the file as baked. The damage is
        // still the one error reported, so layout and key order are not held against a bake.
        WriteFile("bakes/tiny/swing.json", damaged.dump());
        const Attached attached = Attach();
        ASSERT_FALSE(attached.report.errors.empty());
        const std::string error = attached.report.errors.front().ToString();
        // Checks the start and the end separately, because the message for the moved region goes
        // on with positions that the table does not spell out.
        EXPECT_THAT(error, ::testing::StartsWith(c.error));
        EXPECT_THAT(error, ::testing::EndsWith(rebake));
        // One error per damaged bake, although several moves and idles play it.
        EXPECT_EQ(attached.report.errors.size(), 1u);
    }
}

TEST_F(ContentBakesTest, AFaultOfAnInputIsReportedOnceWhateverTheBakesOfIt) {
    // Two clips on the skeleton: two bakes of one skeleton.
    WriteFile("animation/swing2.json", AnimationFixtures::kSwing);
    // The moves switch to the second clip while the idles keep the first, so the one skeleton now
    // has two bakes that could both report its fault.
    auto pack = SwingPack();
    for (MoveInfo* move : pack->All<MoveInfo>()) {
        move->animationClip.path = "animation/swing2.json";
    }
    ASSERT_TRUE(pack->Write(dir).Ok());
    ASSERT_TRUE(Bake().Ok());
    std::string noRegions = AnimationFixtures::kSkeleton;
    // Cuts the text at the regions key and closes it with an empty list. This gives valid JSON
    // only while regions is the last member of the fixture; the clip below is cut the same way at
    // its keys.
    noRegions = noRegions.substr(0, noRegions.find("\"regions\"")) + "\"regions\": []\n}";
    std::string noKeys = AnimationFixtures::kSwing;
    noKeys = noKeys.substr(0, noKeys.find("\"keys\"")) + "\"keys\": []\n}";
    struct Case {
        const char* name;
        std::string file, text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"a broken skeleton", "skeletons/tiny.json", R"({"name": "tiny", "bones": 3})",
         "pack/skeletons/tiny.json: /bones: expected an array, got 3"},
        {"a skeleton without regions", "skeletons/tiny.json", noRegions,
         "pack/skeletons/tiny.json: /regions: no regions; a fighter is struck and pushed through the regions of its "
         "skeleton"},
        {"a clip without keys", "animation/swing2.json", noKeys,
         "pack/animation/swing2.json: /keys: no keys; a clip poses the skeleton through its keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept so that the input can be put back at the end of the case, and the next case has a
        // single fault again.
        const std::string before = ReadTree(dir).at(c.file);
        WriteFile(c.file, c.text);
        // The full list is compared, so a repeat for the second bake would fail. Attach and Bake
        // must word the fault alike, and without the advice to bake again, which would not help
        // against a broken input.
        EXPECT_EQ(Texts(Attach().report.errors), std::vector<std::string>{c.error});
        EXPECT_EQ(Texts(Bake().errors), std::vector<std::string>{c.error});
        WriteFile(c.file, before);
    }
}

// Plan gets a pack in memory and no directory, so the paths named here need not exist.
TEST(ContentBakesPlanTest, ClipsThatCannotBeBakedAreNamed) {
    struct Case {
        const char* name;
        std::function<void(ContentPack&)> breakIt;
        std::string error;
    };
    // The clip animation/../swing.json starts with the right folder but steps out of it, so a
    // check of the prefix alone would let it through. In the last case the move counts 30 frames
    // per second while the idle plays the same clip at 60.
    const std::vector<Case> cases = {
        {"maps without a skeleton", [](ContentPack& p) { p.Find<CharacterInfo>("boxer_1")->avatar.path.clear(); },
         "boxer_1.json: /avatar: missing; a character that uses animation maps names its skeleton file here"},
        {"a skeleton outside skeletons/",
         [](ContentPack& p) { p.Find<CharacterInfo>("boxer_1")->avatar.path = "models/boxer.fbx"; },
         "boxer_1.json: /avatar: \"models/boxer.fbx\" is not a skeleton file (skeletons/<name>.json)"},
        {"a clip outside animation/",
         [](ContentPack& p) { p.Find<MoveInfo>("boxer_1/move_1")->animationClip.path = "animation/../swing.json"; },
         "move_1.json: /animationClip: \"animation/../swing.json\" is not a clip file (animation/<name>.json); its "
         "bake has nowhere to go"},
        {"a move shared by two skeletons",
         [](ContentPack& p) {
             p.Find<CharacterInfo>("boxer_2")->avatar.path = "skeletons/other.json";
             // Boxer 2 gets the very move object of boxer 1, so one move is reached from two
             // skeletons, and its single map could fit just one of them.
             p.Find<CharacterInfo>("boxer_2")->moves[0]->attackMoves.push_back(p.Find<MoveInfo>("boxer_1/move_1"));
         },
         "move_1.json: (root): played by characters of two skeletons (\"skeletons/tiny.json\" and "
         "\"skeletons/other.json\"); its baked maps fit one: give each skeleton its own copy"},
        {"one clip counted at two rates", [](ContentPack& p) { p.Find<MoveInfo>("boxer_1/move_1")->fps = 30; },
         "move_1.json: /animationClip: counts 30 frames per second, but characters/boxer_1.json plays the same clip "
         "at 60; one bake serves both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pack = SwingPack();
        c.breakIt(*pack);
        ContentReport report;
        ContentBakes::Plan(*pack, report);
        // A fresh pack with one thing broken must give one error, even though a slot may fail
        // several checks.
        ASSERT_EQ(report.errors.size(), 1u) << (report.errors.empty() ? "" : Texts(report.errors)[0]);
        EXPECT_THAT(report.errors[0].ToString(), HasSubstr(c.error));
    }
}

TEST_F(ContentBakesTest, AClipBakedAtAnotherRateThanItsMoveCountsIsRefused) {
    auto pack = SwingPack();
    for (CharacterInfo* boxer : pack->All<CharacterInfo>()) {
        // Clearing the idles and setting the moves to 30 makes the users of the clip agree among
        // themselves. What remains is the conflict with the clip's own 60 frames per second, which
        // is a different error from the one Plan gives for two rates.
        boxer->moves[0]->basicMoves->idle->clip1.path.clear();
    }
    for (MoveInfo* move : pack->All<MoveInfo>()) {
        move->fps = 30;
    }
    const ContentReport report = ContentBakes::Bake(*pack, dir);
    ASSERT_FALSE(report.errors.empty());
    // This pack was built in memory and not loaded from the directory, so the message has no pack/
    // in front.
    EXPECT_EQ(report.errors[0].ToString(),
              "moves/boxer_1/intro.json: /animationClip: the clip \"animation/swing.json\" is baked at 60 frames per "
              "second, but its frames are played at 30; set the clip's frameRate to 30");
}

TEST(ContentBakesPathTest, BakesLiveBySkeletonAndClipAndSpeed) {
    // Baked-in speed becomes part of the file name as a Fix64 raw: 2 * 4294967296 = 8589934592.
    // Bakes of one clip at different speeds thus get separate files, and the raw avoids rounding
    // and a decimal point in the name.
    const BakeSettings atSpeed{true, FPLibrary::Fix64(2)};
    EXPECT_EQ(ContentBakes::BakePath("skeletons/boxer.json", "animation/basic/idle.json", {}),
              "bakes/boxer/basic/idle.json");
    EXPECT_EQ(ContentBakes::BakePath("skeletons/boxer.json", "animation/jab.json", atSpeed),
              "bakes/boxer/jab@speed8589934592.json");
    // Clips that get no path: one without a name, one without an extension, one outside the
    // folder, one with a leading slash, one that steps up a folder and one with an empty folder
    // name.
    for (const char* clip : {"animation/.json", "animation/jab", "jab.json", "/animation/jab.json",
                             "animation/../jab.json", "animation//jab.json"}) {
        EXPECT_EQ(ContentBakes::BakePath("skeletons/boxer.json", clip, {}), "") << clip;
    }
}

} // namespace
} // namespace Korvo3D
