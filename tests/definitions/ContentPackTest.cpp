#include "definitions/ContentPack.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ContentText.h"
#include "definitions/FrameLink.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "util/Exceptions.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using test_support::ReadTree;
using test_support::TempDirectory;

const std::string kPacks = std::string(KORVO_SOURCE_DIR) + "/tests/definitions/packs";

// A pack that loads without a message; each case below changes one file of it.
std::map<std::string, std::string> BasePack() {
    return {
        {"global.json", R"({"$type": "GlobalInfo", "$id": "global", "characters": ["a"], "stages": ["ring"]})"},
        {"characters/a.json", R"({"$type": "CharacterInfo", "$id": "a"})"},
        {"moves/jab.json", R"({"$type": "MoveInfo", "$id": "jab"})"},
        {"stages/ring.json", R"({"$type": "StageOptions", "$id": "ring"})"},
    };
}

std::string Global(const std::string& fields) {
    return R"({"$type": "GlobalInfo", "$id": "global", "characters": ["a"], "stages": ["ring"], )" + fields + "}";
}
std::string Jab(const std::string& fields) {
    return R"({"$type": "MoveInfo", "$id": "jab", )" + fields + "}";
}

std::vector<std::string> Texts(const std::vector<ContentMessage>& messages) {
    std::vector<std::string> texts;
    for (const auto& message : messages) {
        texts.push_back(message.ToString());
    }
    return texts;
}

ContentLoadResult LoadWith(const TempDirectory& temp, const std::map<std::string, std::string>& changes,
                           const std::vector<std::string>& removed = {}) {
    auto files = BasePack();
    for (const auto& name : removed) {
        files.erase(name);
    }
    for (const auto& [name, text] : changes) {
        files[name] = text;
    }
    return ContentPack::Load(temp.Write("content", files));
}

TEST(ContentPack, TheBasePackLoadsCleanly) {
    const TempDirectory temp;
    const auto loaded = LoadWith(temp, {});
    ASSERT_TRUE(loaded.pack);
    EXPECT_TRUE(loaded.report.errors.empty());
    EXPECT_TRUE(loaded.report.warnings.empty());
}

struct ErrorCase {
    const char* name;
    std::map<std::string, std::string> changes;
    std::vector<std::string> removed;
    std::string expected;
};

TEST(ContentPack, EachFaultIsReportedWithFilePathAndWhat) {
    const std::string vector = R"("knockDownOptions": {"air": {"_predefinedPushForce": )";
    const std::vector<ErrorCase> cases = {
        {"raw that is not an integer",
         {{"moves/jab.json", Jab(R"("hits": [{"_damageOnHit": 12.5}])")}},
         {},
         "content/moves/jab.json: /hits/0/_damageOnHit: expected an integer (raw fixed-point value), got 12.5"},
        {"raw beyond 64 bits",
         {{"moves/jab.json", Jab(R"("hits": [{"_damageOnHit": 9223372036854775808}])")}},
         {},
         "content/moves/jab.json: /hits/0/_damageOnHit: raw fixed-point value out of range (-9223372036854775808 "
         "to 9223372036854775807), got 9223372036854775808"},
        {"raw far beyond 64 bits",
         {{"moves/jab.json", Jab(R"("hits": [{"_damageOnHit": -100000000000000000000}])")}},
         {},
         "content/moves/jab.json: /hits/0/_damageOnHit: raw fixed-point value out of range (-9223372036854775808 "
         "to 9223372036854775807), got -1e+20"},
        {"integer beyond 32 bits",
         {{"global.json", Global(R"("roundOptions": {"totalRounds": 3000000000})")}},
         {},
         "content/global.json: /roundOptions/totalRounds: integer out of range (-2147483648 to 2147483647), got "
         "3000000000"},
        {"integer written as a float",
         {{"global.json", Global(R"("executionBufferTime": 3.0)")}},
         {},
         "content/global.json: /executionBufferTime: expected an integer, got 3.0"},
        {"bool as text",
         {{"global.json", Global(R"("music": "yes")")}},
         {},
         "content/global.json: /music: expected true or false, got \"yes\""},
        {"float as text",
         {{"global.json", Global(R"("gravity": "0.37")")}},
         {},
         "content/global.json: /gravity: expected a number, got \"0.37\""},
        {"float beyond its range",
         {{"global.json", Global(R"("gravity": 1e39)")}},
         {},
         "content/global.json: /gravity: number out of range for a float, got 1e+39"},
        {"text as number",
         {{"global.json", Global(R"("gameName": 3)")}},
         {},
         "content/global.json: /gameName: expected a string, got 3"},
        {"unknown enumeration name",
         {{"global.json", Global(R"("stageTemplateStorage": "Disk")")}},
         {},
         "content/global.json: /stageTemplateStorage: unknown StorageMode value \"Disk\" (one of Legacy, "
         "ResourcesFolder)"},
        {"enumeration by number",
         {{"global.json", Global(R"("stageTemplateStorage": 1)")}},
         {},
         "content/global.json: /stageTemplateStorage: expected the name of a StorageMode value (one of Legacy, "
         "ResourcesFolder), got 1"},
        {"unknown name of a long enumeration",
         {{"global.json", Global(R"("inputOptions": {"confirmButton": "Jump"})")}},
         {},
         "content/global.json: /inputOptions/confirmButton: unknown ButtonPress value \"Jump\""},
        {"record as number",
         {{"global.json", Global(R"("roundOptions": 3)")}},
         {},
         "content/global.json: /roundOptions: expected an object (a RoundOptions record) or null, got 3"},
        {"list as text",
         {{"global.json", R"({"$type": "GlobalInfo", "$id": "global", "characters": "a"})"}},
         {},
         "content/global.json: /characters: expected an array, got \"a\""},
        {"dangling id",
         {{"global.json", R"({"$type": "GlobalInfo", "$id": "global", "characters": ["nobody"]})"}},
         {},
         "content/global.json: /characters/0: no asset has the id \"nobody\""},
        {"id of the wrong kind",
         {{"global.json", R"({"$type": "GlobalInfo", "$id": "global", "characters": ["ring"]})"}},
         {},
         "content/global.json: /characters/0: \"ring\" is a StageOptions, expected a CharacterInfo"},
        {"a personality, whose kind is not built yet",
         {{"characters/a.json", R"({"$type": "CharacterInfo", "$id": "a", "aiInstructionsSet": [{"aiInfo": "a"}]})"}},
         {},
         "content/characters/a.json: /aiInstructionsSet/0/aiInfo: \"a\" is a CharacterInfo, expected an AIInfo"},
        {"stage written inline",
         {{"global.json", R"({"$type": "GlobalInfo", "$id": "global", "stages": [{}]})"}},
         {},
         "content/global.json: /stages/0: expected the id of a StageOptions (a string) or null, got an object"},
        {"vector without a component",
         {{"global.json", Global(vector + R"({"x": 0, "y": 0}}})")}},
         {},
         "content/global.json: /knockDownOptions/air/_predefinedPushForce: missing component \"z\""},
        {"vector component as float",
         {{"global.json", Global(vector + R"({"x": 0.5, "y": 0, "z": 0}}})")}},
         {},
         "content/global.json: /knockDownOptions/air/_predefinedPushForce/x: expected an integer (raw fixed-point "
         "value), got 0.5"},
        {"vector with a fourth component",
         {{"global.json", Global(vector + R"({"x": 0, "y": 0, "z": 0, "w": 0}}})")}},
         {},
         "content/global.json: /knockDownOptions/air/_predefinedPushForce/w: unknown component \"w\""},
        {"map keys out of order",
         {{"global.json", Global(R"("storyMode": {"characterStories": {"_keys": [1, 0], "_values": [{}, {}]}})")}},
         {},
         "content/global.json: /storyMode/characterStories: _keys are not in ascending order without repeats (at "
         "index 1)"},
        {"a key given twice",
         {{"global.json", Global(R"("roundOptions": {"timer": 60, "hasTimer": true, "timer": 70})")}},
         {},
         "content/global.json: /roundOptions/timer: the key is given twice in one object"},
        {"a key given twice inside a list",
         {{"global.json", Global(R"("languages": [{}, [], {"start": "Go", "start": "Go!"}])")}},
         {},
         "content/global.json: /languages/2/start: the key is given twice in one object"},
        {"duplicate id",
         {{"moves/jab2.json", R"({"$type": "MoveInfo", "$id": "jab"})"}},
         {},
         "content/moves/jab2.json: /$id: duplicate id \"jab\" (content/moves/jab.json has it too)"},
        {"malformed id",
         {{"moves/jab2.json", R"({"$type": "MoveInfo", "$id": "../jab"})"}},
         {},
         "content/moves/jab2.json: /$id: invalid id \"../jab\": '/' separates non-empty names other than \".\" and "
         "\"..\""},
        {"unknown kind of asset",
         {{"weapon.json", R"({"$type": "Weapon", "$id": "sword"})"}},
         {},
         "content/weapon.json: /$type: unknown asset type \"Weapon\" (known: GlobalInfo, CharacterInfo, MoveInfo, "
         "StanceInfo, StageOptions, SimpleAIBehaviour, AIInfo)"},
        {"no kind",
         {{"x.json", R"({"$id": "x"})"}},
         {},
         "content/x.json: (root): missing \"$type\" (the kind of asset)"},
        {"id as number",
         {{"x.json", R"({"$type": "MoveInfo", "$id": 7})"}},
         {},
         "content/x.json: /$id: expected a string, got 7"},
        {"not an object",
         {{"x.json", "[]"}},
         {},
         "content/x.json: (root): expected an object (an asset), got an array"},
        {"no global configuration",
         {},
         {"global.json"},
         "content: (root): no GlobalInfo asset (the global configuration) in the pack"},
        {"two global configurations",
         {{"global2.json", R"({"$type": "GlobalInfo", "$id": "global2"})"}},
         {},
         "content/global2.json: /$type: a second GlobalInfo (the first is content/global.json); a pack has one"},
    };
    for (const ErrorCase& c : cases) {
        const TempDirectory temp;
        const auto loaded = LoadWith(temp, c.changes, c.removed);
        EXPECT_FALSE(loaded.pack) << c.name;
        EXPECT_EQ(Texts(loaded.report.errors), std::vector<std::string>{c.expected}) << c.name;
    }
}

// Text that is not JSON is placed by file, line and column; what follows "invalid JSON: " is the
// parser's own account, whose wording is the parser's to change.
TEST(ContentPack, InvalidJsonIsPlacedByLineAndColumn) {
    struct JsonCase {
        const char* name;
        std::string text;
        std::string place;
    };
    const std::vector<JsonCase> cases = {
        {"syntax error", "{\"$type\": }", "line 1, column 11"},
        {"bytes that are not UTF-8", "{\"$type\": \"Move\xff\"}", "line 1, column 16"},
        {"number beyond a double", "{\"$type\": 1e400}", "line 1, column 15"},
        {"number beyond a double on a later line", "{\"$type\": \"MoveInfo\",\n  \"fps\": -1e999,\n}",
         "line 2, column 15"},
        {"empty file", "", "line 1, column 1"},
    };
    for (const JsonCase& c : cases) {
        const TempDirectory temp;
        const auto loaded = LoadWith(temp, {{"x.json", c.text}});
        EXPECT_FALSE(loaded.pack) << c.name;
        ASSERT_EQ(loaded.report.errors.size(), 1u) << c.name;
        const ContentMessage& error = loaded.report.errors[0];
        EXPECT_EQ(error.file, "content/x.json") << c.name;
        EXPECT_EQ(error.path, c.place) << c.name;
        EXPECT_TRUE(error.what.starts_with("invalid JSON: ") && error.what.size() > 14) << c.name << ": " << error.what;
        EXPECT_TRUE(ContentText::IsValidUtf8(error.what)) << c.name << ": bytes that are not UTF-8 are shown escaped";
    }
}

TEST(ContentPack, UnknownKeysAreWarnings) {
    const TempDirectory temp;
    const auto loaded = LoadWith(temp, {{"global.json", Global(R"("colour": 1, "roundOptions": {"timer": 60})")}});
    ASSERT_TRUE(loaded.pack) << "warnings do not stop a pack from loading";
    EXPECT_EQ(Texts(loaded.report.warnings),
              (std::vector<std::string>{"content/global.json: /colour: unknown key \"colour\", ignored"}))
        << "twins that disagree are the validator's to report";
}

TEST(ContentPack, NothingIsHalfLoadedAndEveryErrorIsListed) {
    const TempDirectory temp;
    const auto loaded =
        LoadWith(temp, {{"moves/jab.json", Jab(R"("totalFrames": "many", "fps": true)")},
                        {"stages/ring.json", R"({"$type": "StageOptions", "$id": "ring", "_leftBoundary": -38.5})"}});
    EXPECT_FALSE(loaded.pack);
    EXPECT_EQ(Texts(loaded.report.errors),
              (std::vector<std::string>{
                  "content/moves/jab.json: /fps: expected an integer, got true",
                  "content/moves/jab.json: /totalFrames: expected an integer, got \"many\"",
                  "content/stages/ring.json: /_leftBoundary: expected an integer (raw "
                  "fixed-point value), got -38.5",
              }));
}

TEST(ContentPack, MissingDirectoryAndHiddenOrForeignFiles) {
    const TempDirectory temp;
    const auto missing = ContentPack::Load(temp.Path() / "nowhere");
    EXPECT_EQ(Texts(missing.report.errors),
              std::vector<std::string>{(temp.Path() / "nowhere").generic_string() + ": (root): no such directory"});
    const auto global = temp.Write("content", BasePack()) / "global.json";
    const auto notADirectory = ContentPack::Load(global);
    EXPECT_EQ(Texts(notADirectory.report.errors),
              std::vector<std::string>{global.generic_string() +
                                       ": (root): not a directory: a content pack is a directory of asset files"});

    const auto loaded = LoadWith(temp, {{".git/x.json", "not json"},
                                        {".x.json", "[]"},
                                        {"notes.txt", "{"},
                                        {"animation/jab.json", R"({"name": "jab"})"},
                                        {"skeletons/boxer.json", R"({"bones": []})"}});
    EXPECT_TRUE(loaded.pack) << "hidden entries, animation documents and files that are not .json are not assets";
    const auto nested = LoadWith(temp, {{"moves/animation/x.json", "[]"}});
    EXPECT_FALSE(nested.pack) << "only the folders at the top of the pack are animation folders";
}

TEST(ContentPack, HostileInputIsReportedNotCrashedOn) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const TempDirectory temp;
    const auto loaded = LoadWith(
        temp, {{"global.json", R"({"$type": "GlobalInfo", "$id": "global", "characters": )" + deep +
                                   R"(, "gameName": ")" + std::string(1 << 20, 'x') + R"(", "extra": )" + deep + "}"}});
    EXPECT_FALSE(loaded.pack);
    EXPECT_EQ(Texts(loaded.report.errors),
              std::vector<std::string>{"content/global.json: /characters/0: expected the id of a CharacterInfo (a "
                                       "string) or null, got an array"});
}

TEST(ContentPack, LimitsBoundWhatHostileContentCanMake) {
    ReadLimits limits;
    limits.records = 1000;
    limits.listLength = 50;
    limits.nesting = 3;
    limits.fileBytes = 1 << 20;
    const auto repeated = [](const std::string& entry, int count) {
        std::string list = "[" + entry;
        for (int i = 1; i < count; ++i) {
            list += ", " + entry;
        }
        return list + "]";
    };
    const std::string manyMoveSets = R"({"$type": "CharacterInfo", "$id": "a", "moves": )" + repeated("{}", 40) + "}";
    const std::vector<std::pair<std::map<std::string, std::string>, std::string>> cases = {
        {{{"characters/a.json", manyMoveSets}},
         "content/characters/a.json: /moves/9: the pack makes more than 1000 records; reading stopped"},
        {{{"moves/jab.json", Jab(R"("hits": )" + repeated("{}", 51))}},
         "content/moves/jab.json: /hits: a list of 51 entries; a list holds at most 50"},
        {{{"moves/jab.json", Jab(R"("hits": [{"pullEnemyIn": {}}])")}},
         "content/moves/jab.json: /hits/0/pullEnemyIn: nested more than 3 levels deep"},
        {{{"moves/big.json", std::string((1 << 20) + 1, ' ')}},
         "content/moves/big.json: (root): the file is larger than 1 MiB"},
    };
    for (const auto& [changes, expected] : cases) {
        const TempDirectory temp;
        auto files = BasePack();
        for (const auto& [name, text] : changes) {
            files[name] = text;
        }
        const auto loaded = ContentPack::Load(temp.Write("content", files), limits);
        EXPECT_FALSE(loaded.pack) << expected;
        EXPECT_EQ(Texts(loaded.report.errors), std::vector<std::string>{expected});
    }
}

TEST(ContentPack, ReferencesAreSharedAndCyclesResolved) {
    const auto loaded = ContentPack::Load(kPacks + "/small");
    ASSERT_TRUE(loaded.pack) << (loaded.report.errors.empty() ? "" : loaded.report.errors[0].ToString());
    const ContentPack& pack = *loaded.pack;
    const GlobalInfo* config = pack.Global();
    ASSERT_NE(config, nullptr);

    auto* boxer = pack.Find<CharacterInfo>("boxer_1");
    auto* first = pack.Find<MoveInfo>("boxer_1/move_1");
    auto* second = pack.Find<MoveInfo>("boxer_1/move_2");
    ASSERT_TRUE(boxer && first && second);
    EXPECT_EQ(config->characters[0], boxer);
    EXPECT_EQ(boxer->moves[0]->attackMoves, (std::vector<MoveInfo*>{first, second}));
    EXPECT_EQ(first->frameLinks[0]->linkableMoves[0], second);
    EXPECT_EQ(second->frameLinks[0]->linkableMoves[0], first) << "a cycle of moves";
    EXPECT_EQ(config->stages[0], pack.FindShared<StageOptions>("stage_1")) << "one object per stage file";
    EXPECT_EQ(pack.Find<MoveInfo>("boxer_1"), nullptr) << "Find checks the kind";
    EXPECT_EQ(pack.All<CharacterInfo>().size(), 2u);
}

TEST(ContentPack, AddingInCodeRefusesTakenAndMalformedIds) {
    ContentPack pack;
    pack.Add<MoveInfo>("jab");
    EXPECT_THROW(pack.Add<CharacterInfo>("jab"), ArgumentException);
    EXPECT_THROW(pack.Add<MoveInfo>("a//b"), ArgumentException);
    EXPECT_EQ(pack.EntryById("jab")->file, "moves/jab.json");
}

TEST(ContentPack, WritingAPackThatRefersOutsideItselfWritesNothing) {
    ContentPack pack;
    auto& config = pack.Add<GlobalInfo>("global");
    MoveInfo stray;
    config.challengeModeOptions.push_back(std::make_shared<ChallengeModeOptions>());
    config.challengeModeOptions[0]->actionSequence.push_back(std::make_shared<ActionSequence>());
    config.challengeModeOptions[0]->actionSequence[0]->specialMove = &stray;
    const TempDirectory temp;
    const ContentReport report = pack.Write(temp.Path() / "out");
    EXPECT_EQ(Texts(report.errors), std::vector<std::string>{"out/global.json: /challengeModeOptions/0/"
                                                             "actionSequence/0/specialMove: refers to a MoveInfo "
                                                             "that is not in the pack"});
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "out"));
}

TEST(ContentPack, AssetsKnowTheFileTheyCameFromAndCopiesKeepIt) {
    const auto loaded = ContentPack::Load(kPacks + "/small");
    ASSERT_TRUE(loaded.pack);
    const CharacterInfo& boxer = *loaded.pack->Find<CharacterInfo>("boxer_1");
    EXPECT_EQ(boxer.contentFile, "small/characters/boxer_1.json");
    EXPECT_EQ(loaded.pack->Find<MoveInfo>("boxer_1/move_1")->contentFile, "small/moves/boxer_1/move_1.json");
    EXPECT_EQ(CloneObject(boxer).contentFile, boxer.contentFile) << "a match plays a copy";
    ContentPack made;
    EXPECT_EQ(made.Add<CharacterInfo>("ada").contentFile, "characters/ada.json");
    ContentReport report;
    EXPECT_EQ(loaded.pack->Serialize(*loaded.pack->EntryOf(&boxer), report).find("small/"), std::string::npos)
        << "no part of the file";
}

TEST(ContentPack, TheCheckedInPackIsWrittenBackByteForByte) {
    const std::string source = kPacks + "/small";
    const auto loaded = ContentPack::Load(source);
    ASSERT_TRUE(loaded.pack);
    const TempDirectory temp;
    ASSERT_TRUE(loaded.pack->Write(temp.Path() / "small").Ok());
    auto assets = ReadTree(source);
    std::erase_if(assets, [](const auto& file) { return file.first.starts_with("skeletons/"); });
    EXPECT_EQ(ReadTree(temp.Path() / "small"), assets) << "every asset file, and only those";
}

} // namespace
} // namespace Korvo3D
