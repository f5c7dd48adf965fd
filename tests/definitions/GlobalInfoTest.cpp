/*
 * Pins three behaviours of the game configuration: what a new GlobalInfo and its option records
 * hold, how story validation repairs character and stage indexes in place, and which parts of a
 * record a clone shares with its source. The helpers build configurations and stories whose
 * indexes may be out of range on purpose, since validation judges an index against the sizes of
 * the character and stage lists. The tests then read the same objects again, because validation
 * edits them instead of returning a result.
 */
#include "definitions/GlobalInfo.h"
#include "definitions/CharacterInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;

// A configuration with `characterCount` characters and `stageCount` stages. The character
// entries are never dereferenced by the validation, so they stay empty.
GlobalInfo Configuration(int characterCount, int stageCount) {
    GlobalInfo config;
    // The cast turns a negative count into a huge size, so callers pass zero or more.
    config.characters.assign(static_cast<std::size_t>(characterCount), nullptr);
    for (int i = 0; i < stageCount; ++i) {
        config.stages.push_back(std::make_shared<StageOptions>());
    }
    config.storyMode = std::make_shared<StoryMode>();
    return config;
}

// Neither the opponent nor the stages are checked here, which lets a test hand validation the
// broken indexes it should repair.
std::shared_ptr<StoryModeBattle> Battle(int opponent, std::vector<int> stages) {
    auto battle = std::make_shared<StoryModeBattle>();
    battle->opponentCharacterIndex = opponent;
    battle->possibleStagesIndexes = std::move(stages);
    return battle;
}

// All battles go into one group, so tests find them again under fightsGroups[0]->opponents, in the
// order given.
std::shared_ptr<CharacterStory> StoryOf(std::vector<std::shared_ptr<StoryModeBattle>> battles) {
    auto group = std::make_shared<FightsGroup>();
    group->opponents = std::move(battles);
    auto story = std::make_shared<CharacterStory>();
    story->fightsGroups.push_back(group);
    return story;
}

TEST(GlobalInfo, ConstructionAloneAuthorsNoMatchOptions) {
    const GlobalInfo config;
    EXPECT_EQ(config.roundOptions, nullptr);
    EXPECT_EQ(config.cameraOptions, nullptr);
    EXPECT_EQ(config.comboOptions, nullptr);
    EXPECT_EQ(config.blockOptions, nullptr);
    EXPECT_EQ(config.knockDownOptions, nullptr);
    EXPECT_EQ(config.hitOptions, nullptr);
    // ASSERT instead of EXPECT, because the lines below dereference these objects and index these
    // lists; a null or empty one must end the test first.
    ASSERT_NE(config.inputOptions, nullptr);
    ASSERT_NE(config.networkOptions, nullptr);
    ASSERT_EQ(config.networkOptions->lobbies.size(), 1u);
    ASSERT_EQ(config.languages.size(), 1u);
    EXPECT_EQ(config.languages[0]->languageName, "English");
    EXPECT_EQ(config.languages[0]->combo, "%combo% hit combo!");
    EXPECT_FALSE(config.languages[0]->defaultSelection);
    EXPECT_EQ(config._gravity, Fix64::FromDouble(0.37));
    // Both buttons start out equal, so anything that needs to tell confirm from cancel has to set
    // at least one of them.
    EXPECT_EQ(config.inputOptions->confirmButton, config.inputOptions->cancelButton);
}

// Some fields exist as a float and as a fixed-point twin with a leading underscore, and a new
// record does not always give both the same number: minDamage starts at 5 while _minDamage starts
// at 0. Making such a pair agree changes the defaults and fails here.
TEST(GlobalInfo, ConstructionDefaultsThatDifferFromTheirTwins) {
    const ComboOptions combo;
    EXPECT_EQ(combo.minDamage, 5.0f);
    EXPECT_EQ(combo._minDamage, Fix64(0));
    EXPECT_EQ(combo._minHitStun, 0);
    const CharacterRotationOptions rotation;
    EXPECT_EQ(rotation.rotationSpeed, 10.0f);
    EXPECT_EQ(rotation._rotationSpeed, Fix64(0));
    const HitTypeOptions hit;
    EXPECT_EQ(hit._animationSpeed, Fix64::FromDouble(0.1));
    EXPECT_EQ(hit._shakeCameraDensity, Fix64::FromDouble(0.8));
    EXPECT_EQ(NetworkUserData{}.korvoBoolean, KorvoBoolean::TRUE);
    // TRUE is 0, the reverse of a bool, so a zero value of this enumeration reads as TRUE.
    EXPECT_EQ(static_cast<int>(KorvoBoolean::TRUE), 0);
}

// The last value and the number of names are checked together, so adding or removing a button in
// either enumeration shows up even if one of the two still fits.
TEST(GlobalInfo, ButtonEnumerationsHaveFifteenValuesEndingAtFourteen) {
    EXPECT_EQ(static_cast<int>(BlockType::HoldButton12), 14);
    EXPECT_EQ(static_cast<int>(ParryType::TapButton12), 14);
    EXPECT_EQ(EnumNames(BlockType{}).size(), 15u);
    EXPECT_EQ(EnumNames(ParryType{}).size(), 15u);
    EXPECT_EQ(static_cast<int>(ButtonPress::Start), 20);
}

TEST(GlobalInfo, StoryValidationDropsMissingCharactersAndTheirStories) {
    // Three characters make 0 to 2 the valid indexes, so 3 in the versus list is the first one
    // past the end.
    GlobalInfo config = Configuration(3, 1);
    auto& storyMode = *config.storyMode;
    storyMode.selectableCharactersInStoryMode = {0, 7, -1};
    storyMode.selectableCharactersInVersusMode = {2, 3, -4, 1};
    storyMode.characterStories->Add(7, std::make_shared<CharacterStory>());
    storyMode.characterStories->Add(-1, std::make_shared<CharacterStory>());

    config.ValidateStoryModeInformation();

    EXPECT_EQ(storyMode.selectableCharactersInStoryMode, (std::vector<int>{0}));
    // The survivors keep their order. Characters 2 and 1 can be selected in versus mode only,
    // which is why they get no story below.
    EXPECT_EQ(storyMode.selectableCharactersInVersusMode, (std::vector<int>{2, 1}));
    EXPECT_EQ(storyMode.characterStories->Keys(), (std::vector<int>{0})) << "0 gets an empty story";
}

TEST(GlobalInfo, StoryValidationRepairsBattlesAndTheirStages) {
    // Three stages make 0 to 2 valid. A battle left without a stage gets its own index modulo the
    // stage count, and that index is the one it had before any battle was dropped: the last battle
    // counts as 3 and gets stage 0, whereas its new position 2 would give stage 2.
    GlobalInfo config = Configuration(2, 3);
    config.storyMode->defaultStory = StoryOf({
        Battle(1, {0, 9}),  // index 0: keeps stage 0
        Battle(5, {0}),     // index 1: missing opponent, dropped
        Battle(0, {-1, 3}), // index 2: no stage left, gets 2 mod 3 = 2
        Battle(1, {7}),     // index 3: gets 3 mod 3 = 0
    });

    config.ValidateStoryModeInformation();

    const auto& battles = config.storyMode->defaultStory->fightsGroups[0]->opponents;
    ASSERT_EQ(battles.size(), 3u);
    EXPECT_EQ(battles[0]->possibleStagesIndexes, (std::vector<int>{0}));
    EXPECT_EQ(battles[1]->possibleStagesIndexes, (std::vector<int>{2}));
    EXPECT_EQ(battles[2]->possibleStagesIndexes, (std::vector<int>{0}));

    // Without stages there is nothing to take the modulo by, so the battle keeps an empty list
    // after its stage 4 is removed.
    GlobalInfo noStages = Configuration(1, 0);
    const auto story = StoryOf({Battle(0, {4})});
    noStages.ValidateCharacterStory(story.get());
    EXPECT_TRUE(story->fightsGroups[0]->opponents[0]->possibleStagesIndexes.empty());
    // A null story has to be accepted; the call passes by returning.
    noStages.ValidateCharacterStory(nullptr);
}

TEST(GlobalInfo, CloneCopiesCloneableRecordsAndSharesEverythingElse) {
    ChallengeModeOptions challenge;
    challenge.challengeName = "Jab";
    CharacterInfo boxer;
    // The record refers to its character by plain pointer, so the clone must point at this same
    // object.
    CharacterInfo* character = &boxer;
    challenge.character = character;
    challenge.actionSequence = {std::make_shared<ActionSequence>()};

    const ChallengeModeOptions copy = challenge.Clone();
    EXPECT_EQ(copy.challengeName, "Jab");
    EXPECT_EQ(copy.character, character);
    ASSERT_EQ(copy.actionSequence.size(), 1u);
    EXPECT_EQ(copy.actionSequence[0], challenge.actionSequence[0]) << "a step offers no Clone(): shared";

    LobbyOptions lobby;
    lobby.winnerUserData = {std::make_shared<NetworkUserData>()};
    const LobbyOptions lobbyCopy = lobby.Clone();
    ASSERT_EQ(lobbyCopy.winnerUserData.size(), 1u);
    EXPECT_NE(lobbyCopy.winnerUserData[0], lobby.winnerUserData[0]) << "user data is cloneable: copied";

    // Plain values are copied as they are, the path text and the fixed-point boundary alike.
    StageOptions stage;
    stage.template_.path = "stages/ring";
    stage._leftBoundary = -40;
    const StageOptions stageCopy = stage.Clone();
    EXPECT_EQ(stageCopy.template_.path, "stages/ring");
    EXPECT_EQ(stageCopy._leftBoundary, Fix64(-40));
}

} // namespace
} // namespace Korvo3D
