// A preferences database file as the game finds it on start-up: damaged, foreign or fine. The
// game must always get preferences it can use, whose reads see its writes. Its settings must
// be there when the file is opened again, or it must have been told once that they will not be.

#include "FuzzSupport.h"

#include "host/Log.h"
#include "host/sqlite/SqlitePreferences.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

using namespace Korvo3D;
namespace fs = std::filesystem;

constexpr int Coins = 7;
constexpr float Volume = 0.25f;
constexpr std::string_view Unlocked = "Ada Reyes\nBruno Kane";

// Errors logged that say the settings will not be saved, in the current input. Such a message
// ends so; a message may quote names from the file, which could say anything.
int toldNotSaved = 0;

// Reads what the hub reads at start-up, then writes as the game does.
void UseAsTheGameDoes(Preferences& preferences) {
    preferences.GetInt("MusicEnabled", 1);
    preferences.GetFloat("MusicVolume", 1.0f, 0.0f, 1.0f);
    preferences.GetString("UCSM", "");
    preferences.HasKey("DifficultyLevel");
    preferences.SetInt("Coins", Coins);
    preferences.SetFloat("MusicVolume", Volume);
    preferences.SetString("UCVM", Unlocked);
    preferences.DeleteKey("SoundsEnabled");
}

void CheckHolds(Preferences& preferences, std::string_view when) {
    if (preferences.GetInt("Coins", 0) != Coins || preferences.GetFloat("MusicVolume", 1.0f) != Volume ||
        preferences.GetString("UCVM", "") != Unlocked || preferences.HasKey("SoundsEnabled")) {
        Fuzz::Broken("the settings written are not read back " + std::string(when));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetSink([](LogLevel level, std::string_view message) {
        toldNotSaved += level == LogLevel::Error && message.ends_with("will not be saved.");
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& directory = Fuzz::ScratchDirectory::Fresh();
    std::ofstream(directory / SqlitePreferences::FileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    toldNotSaved = 0;
    bool saved = false;
    {
        SqlitePreferences::OpenResult opened = SqlitePreferences::Open(directory);
        if (opened.preferences == nullptr || (opened.status != PreferencesStatus::Opened && opened.message.empty())) {
            Fuzz::Broken("opening gave no preferences, or failed without a message");
        }
        if (opened.message.find('\n') != std::string::npos) {
            Fuzz::Broken("the message for the player is more than one line: " + opened.message);
        }
        UseAsTheGameDoes(*opened.preferences);
        CheckHolds(*opened.preferences, "in the same session");
        saved = opened.preferences->SavesChanges();
        if (toldNotSaved != (saved ? 0 : 1)) {
            Fuzz::Broken(saved ? "the game was told its settings would not be saved, yet they are"
                               : "the game was not told once that its settings will not be saved");
        }
    }
    if (saved) {
        SqlitePreferences::OpenResult reopened = SqlitePreferences::Open(directory);
        if (reopened.status != PreferencesStatus::Opened) {
            Fuzz::Broken("a file the game kept its settings in is refused: " + reopened.message);
        }
        CheckHolds(*reopened.preferences, "after opening the file again");
    }
    return 0;
}
