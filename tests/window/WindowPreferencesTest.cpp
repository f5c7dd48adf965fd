// The window's hub keeps its settings in the player's settings file: what is stored there is
// in effect in the window, a bad stored value is logged and its default kept, and what changes
// during the match is in the file afterwards.

#include "app/WindowMatch.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "host/LogCapture.h"
#include "host/sqlite/SqlitePreferences.h"
#include "support/GoldenMatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace Korvo3D {
namespace {

class WindowPreferences : public ::testing::Test {
protected:
    // The process id and the test's name keep tests that run at the same time out of each other's
    // settings. The directory is emptied here too, because a run that was killed never reaches the
    // destructor.
    WindowPreferences()
        : directory(std::filesystem::temp_directory_path() /
                    ("korvo-window-settings-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(directory);
    }
    ~WindowPreferences() override { std::filesystem::remove_all(directory); }

    // Each call opens the file anew. The move is needed because a unique_ptr member of a local
    // can't be copied out.
    std::unique_ptr<SqlitePreferences> Settings() const {
        auto opened = SqlitePreferences::Open(directory);
        EXPECT_EQ(opened.status, PreferencesStatus::Opened) << opened.message;
        return std::move(opened.preferences);
    }

    std::unique_ptr<WindowMatch> Open(Preferences& settings) const {
        WindowMatchOptions options;
        options.match = testing::GoldenMatchOptions();
        options.window.vsync = false;
        // Only a pointer is handed over, so the settings must outlive the window; the tests
        // declare them first for that reason.
        options.preferences = &settings;
        auto opened = WindowMatch::Open(std::move(options));
        EXPECT_TRUE(opened.match) << (opened.errors.empty() ? "" : opened.errors.front());
        return std::move(opened.match);
    }

    std::filesystem::path directory;
};

// Three openings of one directory: the first stores values, the second serves the window, and the
// third reads what the window left behind.
TEST_F(WindowPreferences, TheHubPlaysWithTheStoredSettingsAndKeepsTheirChangesInTheFile) {
    {
        auto settings = Settings();
        settings->SetFloat("MusicVolume", 0.25f);
        settings->SetInt("SoundsEnabled", 0);
        settings->SetInt("DifficultyLevel", 1);
    }
    auto settings = Settings();
    auto window = Open(*settings);
    ASSERT_TRUE(window);
    EXPECT_FLOAT_EQ(Korvo::GetMusicVolume(), 0.25f);
    EXPECT_FALSE(Korvo::GetSoundFX());
    EXPECT_TRUE(Korvo::GetMusic()) << "what is not stored keeps its default";
    // Guards the index on the next line, where the stored 1 has to select the list's second entry.
    ASSERT_GT(Korvo::config->aiOptions->difficultySettings.size(), 1u);
    EXPECT_EQ(Korvo::GetAIDifficulty(), Korvo::config->aiOptions->difficultySettings[1]);

    window->StepAndDraw(0);
    Korvo::SetSoundFXVolume(0.5f);
    Korvo::SetMusic(false);
    // The window goes before the settings it points to. Both are gone before the file is opened
    // again, so the values below come from the file and not from a live object.
    window.reset();
    settings.reset();
    auto reopened = Settings();
    // The fallback of 1.0 differs from the expected 0.5, so a value that was never written fails
    // the check. The two reads below work the same way.
    EXPECT_FLOAT_EQ(reopened->GetFloat("SoundsVolume", 1.0f), 0.5f);
    EXPECT_EQ(reopened->GetInt("MusicEnabled", 1), 0);
    EXPECT_FLOAT_EQ(reopened->GetFloat("MusicVolume", 1.0f), 0.25f);
}

TEST_F(WindowPreferences, ABadStoredValueIsLoggedAndItsDefaultKept) {
    {
        auto settings = Settings();
        // Three kinds of bad value: a number that is refused as a volume, text where a number
        // belongs, and a level that matches no difficulty.
        settings->SetFloat("MusicVolume", 7.0f);
        settings->SetString("SoundsVolume", "loud");
        settings->SetInt("DifficultyLevel", 99);
    }
    auto settings = Settings();
    // Must exist before the window opens, since the warnings are logged during the opening.
    const LogCapture log;
    auto window = Open(*settings);
    ASSERT_TRUE(window);
    EXPECT_FLOAT_EQ(Korvo::GetMusicVolume(), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"MusicVolume\" holds 7"));
    EXPECT_FLOAT_EQ(Korvo::GetSoundFXVolume(), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"SoundsVolume\" does not hold"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The stored difficulty level 99"));
    const auto& difficulties = Korvo::config->aiOptions->difficultySettings;
    ASSERT_NE(Korvo::GetAIDifficulty(), nullptr);
    // The fallback is the level the configuration selects, and the next check makes sure it is an
    // entry of the configuration's own list.
    EXPECT_EQ(Korvo::GetAIDifficulty()->difficultyLevel, Korvo::config->aiOptions->selectedDifficultyLevel);
    EXPECT_NE(std::find(difficulties.begin(), difficulties.end(), Korvo::GetAIDifficulty()), difficulties.end());
}

} // namespace
} // namespace Korvo3D
