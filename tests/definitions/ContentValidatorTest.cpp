#include "definitions/ContentValidator.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ContentPack.h"
#include "definitions/GlobalInfo.h"
#include "definitions/SampleContent.h"

#include "input/InputReferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

std::vector<std::string> Texts(const std::vector<ContentMessage>& messages) {
    std::vector<std::string> texts;
    for (const auto& message : messages) {
        texts.push_back(message.ToString());
    }
    return texts;
}

struct Fixture {
    std::unique_ptr<ContentPack> pack = SampleContent::Build({});
    GlobalInfo& config = *pack->Global();
    CharacterInfo& boxer = *pack->Find<CharacterInfo>("boxer_1");
};

TEST(ContentValidator, TheSamplePackIsSound) {
    Fixture f;
    const ContentReport report = ContentValidator::Validate(*f.pack);
    EXPECT_TRUE(report.errors.empty()) << Texts(report.errors)[0];
    EXPECT_TRUE(report.warnings.empty()) << Texts(report.warnings)[0];
    EXPECT_EQ(ContentValidator::FormatSummary(ContentValidator::Summarize(*f.pack)), R"(  assets               8
  characters           2
  moves                4
  hits                 4
  stances              0
  stages               1
  clips (baked)        0
  baked frames         0
  bake files           0
)");
}

struct BrokenCase {
    const char* name;
    std::function<void(Fixture&)> breakIt;
    std::vector<std::string> errors;
    std::vector<std::string> warnings = {};
};

TEST(ContentValidator, EachBrokenPackIsReported) {
    const std::vector<BrokenCase> cases = {
        {"no default language",
         [](Fixture& f) { f.config.languages[0]->defaultSelection = false; },
         {"global.json: /languages: no language has defaultSelection set; the engine starts with the first that has"}},
        {"one character",
         [](Fixture& f) { f.config.characters.pop_back(); },
         {"global.json: /characters: the engine needs at least two characters, found 1"},
         {"global.json: /storyMode/selectableCharactersInStoryMode/1: index 1 is out of range (1); the story-mode "
          "validation drops it",
          "global.json: /storyMode/selectableCharactersInVersusMode/1: index 1 is out of range (1); the story-mode "
          "validation drops it"}},
        {"an empty character entry",
         [](Fixture& f) { f.config.characters[1] = nullptr; },
         {"global.json: /characters/1: empty entry"}},
        {"no stage",
         [](Fixture& f) { f.config.stages.clear(); },
         {"global.json: /stages: the engine needs at least one stage, found 0"}},
        {"bindings to keys the host does not know",
         [](Fixture& f) {
             auto binding = std::make_shared<InputReferences>();
             binding->inputButtonName = "P1 Horizontal";
             binding->addonPositiveDefaultKey = "d";
             binding->addonNegativeDefaultKey = "leftarrow";
             binding->joystickAxisName = "left stick z";
             f.config.player1_Inputs = {binding, std::make_shared<InputReferences>()};
             f.config.player2_Inputs = {nullptr};
         },
         {"global.json: /player1_Inputs/0/joystickAxisName: \"left stick z\" is no known key, button or stick axis",
          "global.json: /player1_Inputs/0/addonNegativeDefaultKey: \"leftarrow\" is no known key, button or stick "
          "axis",
          "global.json: /player1_Inputs/1/inputButtonName: missing; a binding is found by this name",
          "global.json: /player2_Inputs/0: empty entry"}},
        {"confirm and cancel on one button",
         [](Fixture& f) { f.config.inputOptions->cancelButton = ButtonPress::Button1; },
         {"global.json: /inputOptions/cancelButton: the confirm and cancel buttons are both Button1; menus could not "
          "tell them apart"}},
        {"no round options",
         [](Fixture& f) { f.config.roundOptions = nullptr; },
         {"global.json: /roundOptions: missing; every match reads it"}},
        {"weak hits without their effects",
         [](Fixture& f) { f.config.hitOptions->weakHit = nullptr; },
         {"global.json: /hitOptions/weakHit: missing, but hits of strength Weak take their effects from it"}},
        {"blocking without effects",
         [](Fixture& f) { f.config.blockOptions->blockHitEffects = nullptr; },
         {"global.json: /blockOptions/blockHitEffects: missing, but blocked hits take their effects from it"}},
        {"a knock-down kind without timings",
         [](Fixture& f) { f.config.knockDownOptions->sweep = nullptr; },
         {},
         {"global.json: /knockDownOptions/sweep: missing; a knock-down of this kind would have no timings"}},
        {"a challenge without its characters",
         [](Fixture& f) { f.config.challengeModeOptions.push_back(std::make_shared<ChallengeModeOptions>()); },
         {"global.json: /challengeModeOptions/0: a challenge needs the player's character and the opponent"}},
        {"a story battle against a missing character",
         [](Fixture& f) {
             auto battle = std::make_shared<StoryModeBattle>();
             battle->opponentCharacterIndex = 5;
             auto group = std::make_shared<FightsGroup>();
             group->opponents.push_back(battle);
             f.config.storyMode->defaultStory = std::make_shared<CharacterStory>();
             f.config.storyMode->defaultStory->fightsGroups.push_back(group);
         },
         {},
         {"global.json: /storyMode/defaultStory/fightsGroups/0/opponents/0/opponentCharacterIndex: index 5 is out of "
          "range (2); the story-mode validation drops it"}},
        {"a character without physics",
         [](Fixture& f) { f.boxer.physics = nullptr; },
         {"characters/boxer_1.json: /physics: missing; fighter physics reads it every frame"}},
        {"a character without moves",
         [](Fixture& f) { f.boxer.moves.clear(); },
         {"characters/boxer_1.json: /moves: no move set; a fighter plays the move set of its current stance"}},
        {"a stance that is not in the pack",
         [](Fixture& f) { f.boxer.stanceResourcePath.push_back("nowhere"); },
         {"characters/boxer_1.json: /stanceResourcePath/0: no StanceInfo has the id \"nowhere\""}},
        {"a basic move without its six map slots",
         [](Fixture& f) { f.boxer.moves[0]->basicMoves->idle->animMap.resize(5); },
         {"characters/boxer_1.json: /moves/0/basicMoves/idle/animMap: expected 6 slots (one per clip), found 5"}},
    };
    for (const BrokenCase& c : cases) {
        Fixture f;
        c.breakIt(f);
        const ContentReport report = ContentValidator::Validate(*f.pack);
        EXPECT_EQ(Texts(report.errors), c.errors) << c.name;
        EXPECT_EQ(Texts(report.warnings), c.warnings) << c.name;
    }
}

TEST(ContentValidator, RunsTheStoryModeValidationAfterItsChecks) {
    Fixture f;
    f.config.characters.pop_back();
    ContentValidator::Validate(*f.pack);
    EXPECT_EQ(f.config.storyMode->selectableCharactersInStoryMode, std::vector<int>{0});
    EXPECT_EQ(f.config.storyMode->characterStories->Keys(), std::vector<int>{0});
}

} // namespace
} // namespace Korvo3D
