/*
 * Pins what the content validator says about a sound pack and about many packs with a deliberate
 * fault. Each case starts from a freshly built sample pack, damages it through the references in
 * Fixture, runs the validator and compares the complete lists of errors and warnings, texts and
 * order included. A last test shows that validating also changes the pack, because the story-mode
 * validation runs as part of it. A pack that has been validated is therefore not a clean starting
 * point for another case.
 */
#include "definitions/ContentValidator.h"
#include "definitions/AIOptions.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ContentPack.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "definitions/SampleContent.h"
#include "definitions/StageOptions.h"
#include "definitions/StanceInfo.h"

#include "definitions/InputReferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;

// Turns messages into their printed form, in the same order, so that a failed comparison shows
// readable text.
std::vector<std::string> Texts(const std::vector<ContentMessage>& messages) {
    std::vector<std::string> texts;
    for (const auto& message : messages) {
        texts.push_back(message.ToString());
    }
    return texts;
}

// A sample pack with shortcuts to the records the cases damage. The members are initialised in
// declaration order, so the pack has to stay first. The lookups are dereferenced without a check,
// so the sample must keep a global record and these three ids, and the references are good only
// while the pack holds the records.
struct Fixture {
    std::unique_ptr<ContentPack> pack = SampleContent::Build({});
    GlobalInfo& config = *pack->Global();
    CharacterInfo& boxer = *pack->Find<CharacterInfo>("boxer_1");
    MoveInfo& jab = *pack->Find<MoveInfo>("boxer_1/move_1"); // links to move_2
    StageOptions& stage = *pack->Find<StageOptions>("stage_1");

    // A fixed-point value authored with its float twin.
    template <class F> static void Set(float& authored, Fix64& twin, F value) {
        // Both twins are set from one value, because the validator reports twins that disagree. A
        // case that changed just one of them would get that message on top of the one it is about.
        authored = static_cast<float>(value);
        twin = Fix64::FromDouble(static_cast<double>(value));
    }
};

TEST(ContentValidator, TheSamplePackIsSound) {
    Fixture f;
    const ContentReport report = ContentValidator::Validate(*f.pack);
    // The streamed part is evaluated only when the expectation fails, so the first element is read
    // only if there is one.
    EXPECT_TRUE(report.errors.empty()) << Texts(report.errors)[0];
    EXPECT_TRUE(report.warnings.empty()) << Texts(report.warnings)[0];
    // The counts add up: 2 characters, 8 moves, 1 stage and the global record make the 12 assets.
    // The hits live inside moves and are not assets themselves. The column spacing is part of the
    // comparison.
    EXPECT_EQ(ContentValidator::FormatSummary(ContentValidator::Summarize(*f.pack)), R"(  assets              12
  characters           2
  moves                8
  hits                 4
  stances              0
  stages               1
  clips (baked)        0
  baked frames         0
  bake files           0
)");
}

// One fault and the full report expected for it. Warnings default to none, so a case that leaves
// them out still requires that there are none; a case with both lists empty states that the change
// is acceptable.
struct BrokenCase {
    const char* name;
    std::function<void(Fixture&)> breakIt;
    std::vector<std::string> errors;
    std::vector<std::string> warnings = {};
};

TEST(ContentValidator, EachBrokenPackIsReported) {
    // One fault can have several consequences, and a case lists them all. Removing one of the two
    // characters gives an error for the count and two warnings, since index 1 no longer fits a
    // list of 1. A null character still counts towards the two, so that case expects just the
    // empty entry.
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
             // Mixes good and bad names: "P1 Horizontal" and "d" pass, while the axis and the
             // negative key are both reported, the axis first. The second binding is left at its
             // defaults and so has no name, and the other player's list holds a null entry.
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
        {"no difficulty for the computer",
         [](Fixture& f) { f.config.aiOptions->difficultySettings.clear(); },
         {"global.json: /aiOptions/difficultySettings: the computer needs a difficulty to play at, found 0"}},
        {"an empty difficulty entry",
         [](Fixture& f) { f.config.aiOptions->difficultySettings.push_back(nullptr); },
         {"global.json: /aiOptions/difficultySettings/1: empty entry"}},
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
             // The default story has to exist before a group can be added to it. Index 5 with two
             // characters is only a warning, because the story-mode validation drops such a
             // battle, and the path in the message leads through each level down to the field.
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
        {"a stance without its basic moves",
         [](Fixture& f) { f.boxer.moves[0]->basicMoves = nullptr; },
         {"characters/boxer_1.json: /moves/0/basicMoves: missing; every stance needs its basic moves"}},
        {"a basic move left out",
         [](Fixture& f) { f.boxer.moves[0]->basicMoves->idle = nullptr; },
         {"characters/boxer_1.json: /moves/0/basicMoves/idle: missing; the fighter plays this basic move"}},
        {"no move set of the starting stance",
         [](Fixture& f) { f.boxer.moves[0]->combatStance = CombatStances::Stance2; },
         {"characters/boxer_1.json: /moves: no move set of Stance1, the stance every fighter starts in"}},
        {"stances named but no move set",
         [](Fixture& f) {
             // The stance is really added to the pack, so its name resolves and the missing move
             // set is the only thing left to report. The name "nowhere" in the case above has no
             // such record and is reported as unresolved.
             f.pack->Add<StanceInfo>("southpaw");
             f.boxer.stanceResourcePath = {"southpaw"};
             f.boxer.moves.clear();
         },
         {"characters/boxer_1.json: /moves: no move set; a fighter plays the move set of its current stance"}},
        {"no intro and no outro",
         [](Fixture& f) {
             // Both are cleared to show that each gets its own message and that the first does not
             // end the checks.
             f.boxer.moves[0]->cinematicIntro = nullptr;
             f.boxer.moves[0]->cinematicOutro = nullptr;
         },
         {"characters/boxer_1.json: /moves/0/cinematicIntro: missing; the fighter plays its intro before the first "
          "round",
          "characters/boxer_1.json: /moves/0/cinematicOutro: missing; a fighter that wins in this stance plays its "
          "outro"}},
        {"an empty entry in the move list",
         [](Fixture& f) { f.boxer.moves[0]->attackMoves.push_back(nullptr); },
         {"characters/boxer_1.json: /moves/0/attackMoves/2: empty entry"}},
        {"no life",
         [](Fixture& f) { f.boxer.lifePoints = 0; },
         {"characters/boxer_1.json: /lifePoints: 0; a fighter needs life points to lose"}},
        {"no rounds and a timed round of no time",
         [](Fixture& f) {
             // The zero time is an error here because the sample's rounds are timed. The next case
             // turns the timer off and expects the same zero to be accepted.
             f.config.roundOptions->totalRounds = 0;
             Fixture::Set(f.config.roundOptions->timer, f.config.roundOptions->_timer, 0);
         },
         {"global.json: /roundOptions/totalRounds: 0 rounds; a match has 1 to 99",
          "global.json: /roundOptions/_timer: 0 seconds; a timed round needs a positive time (or hasTimer off)"}},
        {"an untimed round of no time",
         [](Fixture& f) {
             // The time is only checked when hasTimer is set, so neither list expects anything.
             f.config.roundOptions->hasTimer = false;
             Fixture::Set(f.config.roundOptions->timer, f.config.roundOptions->_timer, 0);
         },
         {}},
        {"absurdly many rounds",
         [](Fixture& f) { f.config.roundOptions->totalRounds = 100000; },
         {"global.json: /roundOptions/totalRounds: 100000 rounds; a match has 1 to 99"}},
        {"a start position far out of the world",
         [](Fixture& f) {
             // The position also lies outside the stage, which runs from -38 to 38, and too far
             // from the other fighter, yet only the world limit is reported. One bad number is
             // meant to give one message.
             Fixture::Set(f.config.roundOptions->p1XPosition, f.config.roundOptions->_p1XPosition, -47000);
         },
         {"global.json: /roundOptions/_p1XPosition: -47000 is further than 10000 units from the middle of the world"}},
        {"a start position outside the stage",
         [](Fixture& f) { Fixture::Set(f.config.roundOptions->p2XPosition, f.config.roundOptions->_p2XPosition, 40); },
         {"global.json: /roundOptions/_p2XPosition: 40 is outside the stage \"stage_1\" (-38 to 38)"}},
        {"fighters starting further apart than they may be",
         [](Fixture& f) { Fixture::Set(f.config.cameraOptions->maxDistance, f.config.cameraOptions->_maxDistance, 8); },
         {"global.json: /roundOptions/_p2XPosition: the fighters start 10 apart, further than "
          "cameraOptions._maxDistance (8) lets them be"}},
        {"no distance allowed between the fighters",
         [](Fixture& f) { Fixture::Set(f.config.cameraOptions->maxDistance, f.config.cameraOptions->_maxDistance, 0); },
         {"global.json: /cameraOptions/_maxDistance: 0; the fighters are kept within this distance of each other, so "
          "it must be positive"}},
        {"a buffer beyond any move",
         [](Fixture& f) { f.config.executionBufferTime = INT_MAX; },
         {"global.json: /executionBufferTime: 2147483647 is out of range; frame counts run from 0 to 100000"}},
        {"a stage without its template",
         [](Fixture& f) { f.stage.template_.path.clear(); },
         {"stages/stage_1.json: /template: missing; the stage's template is named here"}},
        {"a stage loaded by path without one",
         [](Fixture& f) { f.config.stageTemplateStorage = StorageMode::ResourcesFolder; },
         {"stages/stage_1.json: /stageResourcePath: missing; the stage's template is named here"}},
        {"stage walls the wrong way round and out of the world",
         [](Fixture& f) {
             // With the left wall at 5 and the right one at -5 no position lies between them, yet
             // the start positions are not expected to be reported as well. The ground height is
             // checked on its own against the world limit of 10000.
             Fixture::Set(f.stage.leftBoundary, f.stage._leftBoundary, 5);
             Fixture::Set(f.stage.rightBoundary, f.stage._rightBoundary, -5);
             f.stage._groundHeight = Fix64(20000);
         },
         {"stages/stage_1.json: /_groundHeight: 20000 is further than 10000 units from the middle of the world",
          "stages/stage_1.json: /_rightBoundary: -5 is not right of _leftBoundary (5); the fighters have no room"}},
        {"twins that disagree",
         [](Fixture& f) { f.config.roundOptions->timer = 60; },
         {"global.json: /roundOptions/_timer: raw value 425201762304 (99) disagrees with \"timer\" (60); the "
          "simulation reads \"_timer\""}},
        {"twins that agree within the float's rounding",
         [](Fixture& f) {
             // 0.37f is really about 0.3700000048, some 20 raw units away from the fixed-point
             // 0.37, and that has to count as agreement. The second pair is exact, as 22.5 * 2^32
             // is 96636764160. In the case before, 99 against 60 is a real difference.
             f.config.gravity = 0.37f;
             f.config._gravity = Fix64::FromDouble(0.37);
             f.config.cameraOptions->maxDistance = 22.5f;
             f.config.cameraOptions->_maxDistance = Fix64::FromRaw(96636764160);
         },
         {}},
        {"a move of no frames",
         [](Fixture& f) { f.jab.totalFrames = 0; },
         {"moves/boxer_1/move_1.json: /totalFrames: 0 is out of range; frame numbers run from 1 to 100000"}},
        {"active frames beyond any move",
         [](Fixture& f) { f.jab.activeFrames = INT_MAX; },
         {"moves/boxer_1/move_1.json: /activeFrames: 2147483647 is out of range; frame numbers run from 0 to "
          "100000"}},
        {"active frames beyond the move",
         [](Fixture& f) {
             // Start-up and active frames are added up: 15 + 10 = 25 goes past the last frame, 19.
             // The case before uses INT_MAX active frames and expects only the range message, not
             // this one about the sum.
             f.jab.startUpFrames = 15;
             f.jab.activeFrames = 10;
         },
         {"moves/boxer_1/move_1.json: /activeFrames: 15 start-up and 10 active frames run past the move's last "
          "frame (19)"}},
        {"hits that end before they begin or after the move",
         [](Fixture& f) {
             // The first hit ends at 4 before it begins at 6. The second is a default hit whose
             // window of 18 to 20 starts inside the move and ends one frame past 19; nothing else
             // about a default hit is reported.
             f.jab.hits[0]->activeFramesBegin = 6;
             f.jab.hits[0]->activeFramesEnds = 4;
             f.jab.hits.push_back(std::make_shared<Hit>());
             f.jab.hits[1]->activeFramesBegin = 18;
             f.jab.hits[1]->activeFramesEnds = 20;
         },
         {"moves/boxer_1/move_1.json: /hits/0/activeFramesEnds: frame 4 is before activeFramesBegin (6); the hit is "
          "never live",
          "moves/boxer_1/move_1.json: /hits/1/activeFramesEnds: frames 18 to 20 reach past the move's last frame "
          "(19)"}},
        {"timed events and windows out of range",
         [](Fixture& f) {
             // The lower limits differ: a linked move starts at frame 1 or later, so 0 is already
             // wrong there, while a sound may be cast at frame 0 and needs -1 to be out of range.
             f.jab.frameLinks[0]->nextMoveStartupFrame = 0;
             f.jab.soundEffects.push_back(std::make_shared<SoundEffect>());
             f.jab.soundEffects[0]->castingFrame = -1;
         },
         {"moves/boxer_1/move_1.json: /frameLinks/0/nextMoveStartupFrame: 0 is out of range; frame numbers run "
          "from 1 to 100000",
          "moves/boxer_1/move_1.json: /soundEffects/0/castingFrame: -1 is out of range; frame numbers run from 0 "
          "to 100000"}},
        {"a move without its input or conditions",
         [](Fixture& f) {
             // Each missing part gets its own message, inputs first, and the validator has to get
             // through the rest of the move without them.
             f.jab.defaultInputs = nullptr;
             f.jab.opponentConditions = nullptr;
         },
         {"moves/boxer_1/move_1.json: /defaultInputs: missing; move recognition reads it",
          "moves/boxer_1/move_1.json: /opponentConditions: missing; move recognition reads it"}},
        {"an empty entry among a move's frame links",
         [](Fixture& f) { f.jab.frameLinks.push_back(nullptr); },
         {"moves/boxer_1/move_1.json: /frameLinks/1: empty entry"}},
        {"a linked move executed on the release of no button",
         [](Fixture& f) {
             // The fault is put into move_2 and not the jab, because the message depends on the
             // jab's frame link offering that move. All three settings make up the fault: no
             // button to execute with, execution on release, and no button press required.
             MoveInputs& inputs = *f.pack->Find<MoveInfo>("boxer_1/move_2")->defaultInputs;
             inputs.buttonExecution.clear();
             inputs.onReleaseExecution = true;
             inputs.requireButtonPress = false;
         },
         {"moves/boxer_1/move_2.json: /defaultInputs/buttonExecution: empty, with onReleaseExecution set and "
          "requireButtonPress off: a frame link of \"boxer_1/move_1\" offers this move, which has no button to "
          "release; name its buttons or clear onReleaseExecution"}},
    };
    for (const BrokenCase& c : cases) {
        // A new fixture for each case, because both the fault and the validator change the pack.
        Fixture f;
        c.breakIt(f);
        const ContentReport report = ContentValidator::Validate(*f.pack);
        // Whole lists are compared, so an additional message fails a case just as a missing one
        // does. When a check is added to the validator, cases that also trip it need its text in
        // the right place.
        EXPECT_EQ(Texts(report.errors), c.errors) << c.name;
        EXPECT_EQ(Texts(report.warnings), c.warnings) << c.name;
    }
}

// Backs up the "drops it" in the warnings: with one character left, index 1 is gone from the
// selectable list and only key 0 remains among the stories. The report is ignored here, as the
// changed pack is the result of interest.
TEST(ContentValidator, RunsTheStoryModeValidationAfterItsChecks) {
    Fixture f;
    f.config.characters.pop_back();
    ContentValidator::Validate(*f.pack);
    EXPECT_EQ(f.config.storyMode->selectableCharactersInStoryMode, std::vector<int>{0});
    EXPECT_EQ(f.config.storyMode->characterStories->Keys(), std::vector<int>{0});
}

} // namespace
} // namespace Korvo3D
