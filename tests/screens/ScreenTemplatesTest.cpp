/*
 * Checks how screen files turn into registered scene templates, at three levels: the real content
 * pack, single JSON texts given straight to BuildScreenTemplate, and a small pack written to the
 * temporary directory. A role's path in the configuration is both the registry key and, with
 * ".json" added, the file name that messages carry. The first test loads the menu roles back from
 * the registry. The other two look at failures, where the report has to name the place of the
 * fault and the template that was there before has to survive unchanged.
 */
#include "screens/ScreenTemplates.h"

#include "definitions/ContentPack.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/KorvoScreen.h"
#include "host/ResourceRegistry.h"
#include "host/SceneTemplate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

// KORVO_SOURCE_DIR has to expand to a string literal, because the compiler joins it to "/content".
const std::filesystem::path Content = KORVO_SOURCE_DIR "/content";

// Renders errors only, in report order. Warnings are left out, so a case that also raises a
// warning still passes.
std::vector<std::string> Errors(const ContentReport& report) {
    std::vector<std::string> texts;
    for (const ContentMessage& message : report.errors) {
        texts.push_back(message.ToString());
    }
    return texts;
}

TEST(ScreenTemplates, EveryMenuScreenOfThePackIsRegisteredOverItsStandIn) {
    auto loaded = ContentPack::Load(Content);
    ASSERT_TRUE(loaded.pack) << (loaded.report.errors.empty() ? "" : loaded.report.errors[0].ToString());
    const GameGUI& gui = *loaded.pack->Global()->gameGUI;
    ResourceRegistry registry;
    const ScreenTemplatesResult result = RegisterScreenTemplates(*loaded.pack->Global(), Content, registry);
    for (const ResourceRef* menu :
         {&gui.introScreen, &gui.mainMenuScreen, &gui.versusModeScreen, &gui.optionsScreen, &gui.creditsScreen,
          &gui.pauseScreen, &gui.versusModeAfterBattleScreen, &gui.loadingBattleScreen}) {
        const auto made = registry.Load<SceneTemplate>(*menu);
        ASSERT_TRUE(made.value) << menu->path;
        // The screen and its tree: two components, the object named as the role's stand-in.
        EXPECT_EQ(made.value->components.size(), 2u) << menu->path;
        // The name is what follows the last slash: "screens/Menu" gives "Menu". For a path without
        // a slash rfind returns npos, npos + 1 wraps to 0, and the whole path is expected.
        EXPECT_EQ(made.value->name, menu->path.substr(menu->path.rfind('/') + 1));
        // A template can be registered and its file still draw a message, so neither list may name
        // this screen's own file. Messages about other files are let through.
        for (const auto* messages : {&result.report.errors, &result.report.warnings}) {
            for (const ContentMessage& message : *messages) {
                EXPECT_NE(message.file, menu->path + ".json") << message.ToString();
            }
        }
    }
    // A lower bound, so further roles in the pack may gain screens without touching this test.
    EXPECT_GE(result.registered, 8);
}

// One row of the fault table. The errors are the beginnings of the expected messages, in report
// order, and their number has to match exactly.
struct BadFile {
    const char* what;
    const char* screen; // the "screen" object
    std::vector<std::string> errors;
};

TEST(ScreenTemplates, EachFaultOfAScreenFileIsLocatedAndMakesNoTemplate) {
    // Starts with the comma after the screen object and ends with the brace that closes the
    // document, so it only parses when joined behind a case's screen text. The cases rely on its
    // nodes: "coins" is a text, "start" is a button, and "balance" and "help" exist nowhere.
    const std::string tree = R"(, "root": { "name": "menu", "children": [
        { "name": "coins", "text": { "text": "0" } },
        { "name": "start", "button": { "onClick": ["GoToVersusModeScreen"] } } ] } })";
    const std::vector<BadFile> cases = {
        {"no class",
         R"({})",
         {"m.json: /screen/class: missing; the screen class is one of TextureIntroScreen, DefaultMainMenuScreen, "
          "DefaultVersusModeScreen, DefaultOptionsScreen, DefaultCreditsScreen, DefaultPauseScreen, "
          "DefaultVersusModeAfterBattleScreen, DefaultLoadingBattleScreen"}},
        {"an unknown class",
         R"({ "class": "FancyScreen" })",
         {"m.json: /screen/class: \"FancyScreen\" is no screen class"}},
        {"a node that is not there",
         R"({ "class": "DefaultMainMenuScreen", "cash": "balance" })",
         {"m.json: /screen/cash: no node \"balance\" in the screen"}},
        {"a node of the wrong kind",
         R"({ "class": "DefaultMainMenuScreen", "cash": "start" })",
         {"m.json: /screen/cash: the node \"start\" is not a text"}},
        {"a sound the pack lacks",
         R"({ "class": "DefaultVersusModeScreen", "selectSound": "sounds/nope" })",
         {"m.json: /screen/selectSound: no sound \"sounds/nope\" in the pack (sounds/nope.wav)"}},
        {"a negative delay",
         R"({ "class": "TextureIntroScreen", "delayBeforeGoingToMenu": -1 })",
         {"m.json: /screen/delayBeforeGoingToMenu: expected a number of seconds from 0 to 3600"}},
        {"a flag that is no bool",
         R"({ "class": "DefaultCreditsScreen", "hasFadeIn": 1 })",
         {"m.json: /screen/hasFadeIn: expected true or false"}},
        {"a field of no class",
         R"({ "class": "DefaultCreditsScreen", "cash": "coins" })",
         {"m.json: /screen/cash: unknown field \"cash\""}},
        {"pages that are not there",
         R"({ "class": "DefaultPauseScreen", "screens": ["coins", "help"] })",
         {"m.json: /screen/screens/1: no node \"help\" in the screen"}},
    };
    for (const BadFile& bad : cases) {
        ContentReport report;
        SceneTemplate made;
        // A marker in the output parameter: a build that fails must not have written to it.
        made.name = "untouched";
        const std::string text = std::string(R"({ "screen": )") + bad.screen + tree;
        EXPECT_FALSE(BuildScreenTemplate(text, "m.json", "m", Content, made, report)) << bad.what;
        EXPECT_EQ(made.name, "untouched") << bad.what;
        // Fatal, because the loop below indexes the rendered errors and would read past their end
        // if there were fewer.
        ASSERT_EQ(Errors(report).size(), bad.errors.size()) << bad.what;
        for (std::size_t i = 0; i < bad.errors.size(); ++i) {
            EXPECT_THAT(Errors(report)[i], ::testing::StartsWith(bad.errors[i])) << bad.what;
        }
    }
}

TEST(ScreenTemplates, AMissingOrBrokenFileLeavesThePlainTemplate) {
    const std::filesystem::path pack = std::filesystem::path(::testing::TempDir()) / "screen-pack";
    // An existing directory is no failure here, and the stream truncates a file left by an earlier
    // run. The JSON lacks its last closing brace, which is what breaks it.
    std::filesystem::create_directories(pack / "screens");
    { std::ofstream(pack / "screens" / "Broken.json") << R"({ "screen": { "class": "DefaultCreditsScreen" } )"; }
    GlobalInfo config;
    config.gameGUI = std::make_shared<GameGUI>();
    // Only these two roles get a path. The totals of one warning and one error below hold only
    // while the other roles add no message.
    config.gameGUI->creditsScreen.path = "screens/Broken";
    config.gameGUI->optionsScreen.path = "screens/Absent";
    ResourceRegistry registry;
    SceneTemplate stand;
    stand.name = "plain";
    // Both keys share one object, so the pointer comparisons at the end show that neither entry
    // was replaced, not even by an equal copy.
    auto plain = std::make_shared<const SceneTemplate>(stand);
    registry.Register<SceneTemplate>("screens/Broken", plain);
    registry.Register<SceneTemplate>("screens/Absent", plain);
    const ScreenTemplatesResult result = RegisterScreenTemplates(config, pack, registry);
    EXPECT_EQ(result.registered, 0);
    // A role the pack has no screen for yet is told; a file that is broken is an error.
    ASSERT_EQ(result.report.warnings.size(), 1u);
    EXPECT_EQ(result.report.warnings[0].file, "screens/Absent.json");
    EXPECT_EQ(result.report.warnings[0].what, "missing; the screen keeps its plain stand-in");
    ASSERT_EQ(result.report.errors.size(), 1u);
    EXPECT_EQ(result.report.errors[0].file, "screens/Broken.json");
    EXPECT_EQ(registry.Load<SceneTemplate>({"screens/Broken"}).value, plain);
    EXPECT_EQ(registry.Load<SceneTemplate>({"screens/Absent"}).value, plain);
}

} // namespace
} // namespace Korvo3D
