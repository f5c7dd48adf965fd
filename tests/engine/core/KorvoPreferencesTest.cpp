/*
 * Checks what the hub keeps in the preferences between runs, namely the unlocked characters and
 * the chosen difficulty, and how the selectable characters follow from them. Stored values are
 * read while the hub is created, so a test that wants to see them loaded writes them before
 * CreateHub. After that the tests change the state through Korvo's static functions and compare
 * both its members and the stored text or number.
 */
#include "support/HubWorld.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

using testing::HubWorld;

class KorvoPreferencesTest : public ::testing::Test {
public:
    // Difficulties configured in the order Easy, Hard, Impossible.
    static void ConfigureDifficulties(GlobalInfo& config) {
        // The preference stores a position in this list, not the level's own value: Easy is 0,
        // Hard is 1 and Impossible is 2.
        for (AIDifficultyLevel level :
             {AIDifficultyLevel::Easy, AIDifficultyLevel::Hard, AIDifficultyLevel::Impossible}) {
            auto settings = std::make_shared<AIDifficultySettings>();
            settings->difficultyLevel = level;
            config.aiOptions->difficultySettings.push_back(settings);
        }
        config.aiOptions->selectedDifficultyLevel = AIDifficultyLevel::Hard;
    }

    HubWorld world;
};

TEST_F(KorvoPreferencesTest, UnlockedNamesAreStoredOnePerLineWithALineFeed) {
    // The text mixes line endings and has a blank line at the end; loading drops the carriage
    // return and the blank entry.
    world.preferences.SetString("UCSM", "Ann\r\nBob\n\n");
    world.CreateHub();
    EXPECT_EQ(Korvo::unlockedCharactersInStoryMode, (std::vector<std::string>{"Ann", "Bob"}));

    Korvo::unlockedCharactersInVersusMode = {"Ann", "", "Bob"};
    // One save writes both lists, so the untidy story mode text from above is rewritten in the
    // plain form too.
    Korvo::SaveUnlockedCharacters();
    EXPECT_EQ(world.preferences.GetString("UCVM", "?"), "Ann\nBob");
    EXPECT_EQ(world.preferences.GetString("UCSM", "?"), "Ann\nBob");

    world.preferences.SetString("UCVM", "Ann\nBob\n");
    Korvo::LoadUnlockedCharacters();
    EXPECT_EQ(Korvo::unlockedCharactersInVersusMode, (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(KorvoPreferencesTest, UnlockingTwiceKeepsOneNameAndEveryChangeIsSaved) {
    world.CreateHub();
    Korvo::UnlockCharacterInVersusMode(&world.bob);
    Korvo::UnlockCharacterInVersusMode(&world.bob);
    Korvo::UnlockCharacterInStoryMode(&world.ann);
    EXPECT_EQ(world.preferences.GetString("UCVM", "?"), "Bob");
    EXPECT_EQ(world.preferences.GetString("UCSM", "?"), "Ann");
    Korvo::RemoveUnlockedCharacterInVersusMode(&world.bob);
    Korvo::RemoveUnlockedCharactersInStoryMode();
    EXPECT_EQ(world.preferences.GetString("UCVM", "?"), "");
    EXPECT_EQ(world.preferences.GetString("UCSM", "?"), "");
}

TEST_F(KorvoPreferencesTest, SelectableCharactersComeFromTheAuthoredListsAndTheUnlockedNames) {
    CharacterInfo cid;
    cid.characterName = "Cid";
    // The null entry keeps its place, so Cid has index 3; it is skipped in the results but must
    // not shift the indices.
    world.config->characters = {&world.ann, nullptr, &world.bob, &cid};
    world.config->storyMode = std::make_shared<StoryMode>();
    world.config->storyMode->selectableCharactersInStoryMode = {0};
    world.config->storyMode->selectableCharactersInVersusMode = {0, 3};
    world.CreateHub();
    Korvo::UnlockCharacterInVersusMode(&world.bob);

    EXPECT_EQ(Korvo::GetStoryModeSelectableCharacters(), std::vector<CharacterInfo*>{&world.ann});
    // Indices 0 and 3 give Ann and Cid, and the unlocked name adds Bob. He comes out in the middle
    // because the result follows the order of the configured characters, not the order of
    // unlocking.
    EXPECT_EQ(Korvo::GetVersusModeSelectableCharacters(), (std::vector<CharacterInfo*>{&world.ann, &world.bob, &cid}));
    EXPECT_EQ(Korvo::GetTrainingRoomSelectableCharacters(),
              (std::vector<CharacterInfo*>{&world.ann, &world.bob, &cid}));
}

TEST_F(KorvoPreferencesTest, TheChosenDifficultyIsStoredAndReadBackAtStart) {
    ConfigureDifficulties(*world.config);
    world.preferences.SetInt("DifficultyLevel", 2);
    world.CreateHub();
    EXPECT_EQ(Korvo::GetAIDifficulty()->difficultyLevel, AIDifficultyLevel::Impossible);
    EXPECT_EQ(world.config->aiOptions->selectedDifficultyLevel, AIDifficultyLevel::Impossible);

    Korvo::SetAIDifficulty(AIDifficultyLevel::Easy);
    EXPECT_EQ(world.preferences.GetInt("DifficultyLevel", -1), 0);
    Korvo::SetAIDifficulty(AIDifficultyLevel::Normal);
    EXPECT_EQ(Korvo::GetAIDifficulty()->difficultyLevel, AIDifficultyLevel::Easy) << "no such level: unchanged";

    auto stranger = std::make_shared<AIDifficultySettings>();
    stranger->difficultyLevel = AIDifficultyLevel::VeryHard;
    // A record from outside the list takes effect for the session, but it has no position that
    // could be stored, so the 0 saved for Easy stays.
    Korvo::SetAIDifficulty(stranger);
    EXPECT_EQ(Korvo::GetAIDifficulty(), stranger);
    EXPECT_EQ(world.preferences.GetInt("DifficultyLevel", -1), 0) << "a record outside the list is not stored";
}

TEST_F(KorvoPreferencesTest, AStoredDifficultyOutsideTheListFallsBackToTheConfiguredOne) {
    // With three levels the valid positions are 0 to 2, so these are the nearest values beyond
    // either end.
    for (int stored : {3, -1}) {
        HubWorld fresh;
        ConfigureDifficulties(*fresh.config);
        fresh.preferences.SetInt("DifficultyLevel", stored);
        fresh.CreateHub();
        EXPECT_EQ(Korvo::GetAIDifficulty()->difficultyLevel, AIDifficultyLevel::Hard) << stored;
        EXPECT_TRUE(fresh.log.Contains(LogLevel::Warning, "difficulty")) << stored;
        // The fallback also repairs the preference: it now holds 1, the position of Hard.
        EXPECT_EQ(fresh.preferences.GetInt("DifficultyLevel", -1), 1);
    }
}

} // namespace
} // namespace Korvo3D
