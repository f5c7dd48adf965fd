// The settings and progress kept in the preferences: audio settings read at start-up, the
// opponents' difficulty, and the characters unlocked beyond the authored selectable lists.

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "host/Log.h"
#include "host/Preferences.h"

#include <algorithm>

namespace Korvo3D {

namespace {

// Names are kept one per line. Always a line feed, whatever the platform: the list is read
// back by splitting on it.
constexpr char NameSeparator = '\n';

// Reads back what JoinNames writes, keeping order and repeated names. Blank lines are dropped, so
// "Ana\r\n\nBo" gives "Ana" and "Bo".
std::vector<std::string> SplitNames(const std::string& stored) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // Equality is allowed because start may land exactly on the end after a final line feed. For
    // "A\n" the last pass has start 2 and size 2, cuts an empty name and drops it; start then
    // becomes 3 and the loop ends.
    while (start <= stored.size()) {
        std::size_t end = stored.find(NameSeparator, start);
        // The last name has no separator after it. npos must be replaced before the end + 1 below,
        // which would otherwise wrap to 0 and start over without end.
        if (end == std::string::npos) {
            end = stored.size();
        }
        std::string name = stored.substr(start, end - start);
        // Lists written with a carriage return before each line feed read as the same names.
        if (!name.empty() && name.back() == '\r') {
            name.pop_back();
        }
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
        start = end + 1;
    }
    return names;
}

// Names must not contain a line feed, since SplitNames would read such a name as two.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (name.empty()) {
            continue;
        }
        // Tests the text built so far rather than the position, so a skipped empty name at the
        // front leaves no leading separator.
        if (!joined.empty()) {
            joined += NameSeparator;
        }
        joined += name;
    }
    return joined;
}

// The list passed in has to be one of the hub's two unlocked lists, because the save writes those
// and not the argument. A null character or a name already present adds nothing, yet the save
// still takes place.
void Unlock(std::vector<std::string>& names, const CharacterInfo* character) {
    if (character != nullptr && std::find(names.begin(), names.end(), character->characterName) == names.end()) {
        names.push_back(character->characterName);
    }
    Korvo::SaveUnlockedCharacters();
}

// Erases one occurrence, which is enough for names added through Unlock, as it never adds a name
// twice. As there, both lists are saved even when nothing was removed.
void RemoveUnlocked(std::vector<std::string>& names, const CharacterInfo* character) {
    if (character != nullptr) {
        const auto found = std::find(names.begin(), names.end(), character->characterName);
        if (found != names.end()) {
            names.erase(found);
        }
    }
    Korvo::SaveUnlockedCharacters();
}

bool Contains(const std::vector<int>& indexes, int index) {
    return std::find(indexes.begin(), indexes.end(), index) != indexes.end();
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The characters, in index order, that are selectable by index or unlocked by name.
template <class Selectable> std::vector<CharacterInfo*> SelectableCharacters(Selectable selectable) {
    std::vector<CharacterInfo*> selected;
    const auto& characters = Korvo::config->characters;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // An empty slot is skipped but still counts, so i stays the position in config->characters
        // that the authored index lists refer to: with the second of three slots null, the third
        // is still index 2.
        if (characters[i] != nullptr && selectable(static_cast<int>(i), *characters[i])) {
            selected.push_back(characters[i]);
        }
    }
    return selected;
}

// Returns a reference, so the empty fallback is static and outlives the call.
const std::vector<int>& StoryIndexes() {
    static const std::vector<int> none;
    return Korvo::config->storyMode ? Korvo::config->storyMode->selectableCharactersInStoryMode : none;
}

// The versus list also lives in the story mode configuration; without one, only characters
// unlocked by name are selectable in versus mode.
const std::vector<int>& VersusIndexes() {
    static const std::vector<int> none;
    return Korvo::config->storyMode ? Korvo::config->storyMode->selectableCharactersInVersusMode : none;
}

// Either route is enough: the authored list goes by index, the unlocked list by name. Reordering
// the characters therefore affects the first and not the second.
bool InStoryMode(int index, const CharacterInfo& character) {
    return Contains(StoryIndexes(), index) || Contains(Korvo::unlockedCharactersInStoryMode, character.characterName);
}

bool InVersusMode(int index, const CharacterInfo& character) {
    return Contains(VersusIndexes(), index) || Contains(Korvo::unlockedCharactersInVersusMode, character.characterName);
}

} // namespace

// Replaces both lists in memory, so changes not yet saved are lost.
void Korvo::LoadUnlockedCharacters() {
    unlockedCharactersInStoryMode = SplitNames(preferences->GetString(UnlockedInStoryModeKey, ""));
    unlockedCharactersInVersusMode = SplitNames(preferences->GetString(UnlockedInVersusModeKey, ""));
}

// Writes both lists and flushes on each call, so a change to either one is stored at once.
void Korvo::SaveUnlockedCharacters() {
    preferences->SetString(UnlockedInStoryModeKey, JoinNames(unlockedCharactersInStoryMode));
    preferences->SetString(UnlockedInVersusModeKey, JoinNames(unlockedCharactersInVersusMode));
    preferences->Flush();
}

void Korvo::UnlockCharacterInStoryMode(const CharacterInfo* character) {
    Unlock(unlockedCharactersInStoryMode, character);
}
void Korvo::UnlockCharacterInVersusMode(const CharacterInfo* character) {
    Unlock(unlockedCharactersInVersusMode, character);
}
void Korvo::RemoveUnlockedCharacterInStoryMode(const CharacterInfo* character) {
    RemoveUnlocked(unlockedCharactersInStoryMode, character);
}
void Korvo::RemoveUnlockedCharacterInVersusMode(const CharacterInfo* character) {
    RemoveUnlocked(unlockedCharactersInVersusMode, character);
}
// Clears only the names unlocked on top of the authored list; characters selectable by index
// remain so.
void Korvo::RemoveUnlockedCharactersInStoryMode() {
    unlockedCharactersInStoryMode.clear();
    SaveUnlockedCharacters();
}
void Korvo::RemoveUnlockedCharactersInVersusMode() {
    unlockedCharactersInVersusMode.clear();
    SaveUnlockedCharacters();
}

std::vector<CharacterInfo*> Korvo::GetStoryModeSelectableCharacters() {
    return SelectableCharacters(InStoryMode);
}
std::vector<CharacterInfo*> Korvo::GetVersusModeSelectableCharacters() {
    return SelectableCharacters(InVersusMode);
}
// Each character is tested once against both conditions, so one selectable in both modes appears
// once, in index order.
std::vector<CharacterInfo*> Korvo::GetTrainingRoomSelectableCharacters() {
    return SelectableCharacters([](int index, const CharacterInfo& character) {
        return InStoryMode(index, character) || InVersusMode(index, character);
    });
}

// Takes the first non-null entry of that level. When the list has none, the current selection and
// the stored preference stay unchanged.
void Korvo::SetAIDifficulty(AIDifficultyLevel level) {
    const auto& settings = config->aiOptions->difficultySettings;
    const auto found = std::find_if(settings.begin(), settings.end(), [level](const auto& entry) {
        return entry != nullptr && entry->difficultyLevel == level;
    });
    if (found != settings.end()) {
        SetAIDifficulty(*found);
    }
}

// Settings outside the configured list are selected but not stored, because the preference holds a
// position in that list. Null clears the selected settings, keeps the last selected level and
// stores nothing.
void Korvo::SetAIDifficulty(const std::shared_ptr<AIDifficultySettings>& settings) {
    AIOptions& options = *config->aiOptions;
    options.selectedDifficulty = settings;
    if (settings != nullptr) {
        options.selectedDifficultyLevel = settings->difficultyLevel;
    }
    // Compares the shared pointers, so a separate object with equal values does not count as
    // configured.
    const auto found = std::find(options.difficultySettings.begin(), options.difficultySettings.end(), settings);
    if (settings != nullptr && found != options.difficultySettings.end()) {
        // The third entry is stored as 2. Reordering the configured list changes which difficulty
        // an already stored number selects.
        preferences->SetInt(DifficultyLevelKey, static_cast<int>(found - options.difficultySettings.begin()));
        preferences->Flush();
    }
}

std::shared_ptr<AIDifficultySettings> Korvo::GetAIDifficulty() {
    return config->aiOptions->selectedDifficulty;
}

// A usable stored position wins; otherwise the configured level decides. Either way the choice
// goes through SetAIDifficulty, which writes the position back when it finds the settings in the
// list.
void Korvo::ApplyStoredDifficulty() {
    const auto& settings = config->aiOptions->difficultySettings;
    if (preferences->HasKey(DifficultyLevelKey)) {
        const int stored = preferences->GetInt(DifficultyLevelKey, -1);
        // The range is checked before the element is read. With three difficulties, 0 to 2 pass
        // while 3 and the fallback -1 are refused, as is a position holding null.
        if (stored >= 0 && stored < static_cast<int>(settings.size()) && settings[static_cast<std::size_t>(stored)]) {
            SetAIDifficulty(settings[static_cast<std::size_t>(stored)]);
            return;
        }
        // Reached only when a key exists but its value cannot be used; a player who never chose a
        // difficulty gets no warning.
        Log::Warning("The stored difficulty level " + std::to_string(stored) +
                     " is not one of the configured difficulties; the configured one is used.");
    }
    SetAIDifficulty(config->aiOptions->selectedDifficultyLevel);
}

// The switches are stored as integers and count as on above zero. With nothing stored, music and
// sound effects are on at a volume of 1.
void Korvo::ApplyStoredSettings() {
    SetMusic(preferences->GetInt(MusicEnabledKey, 1) > 0);
    SetMusicVolume(preferences->GetFloat(MusicVolumeKey, 1.0f, 0.0f, 1.0f));
    SetSoundFX(preferences->GetInt(SoundsEnabledKey, 1) > 0);
    SetSoundFXVolume(preferences->GetFloat(SoundsVolumeKey, 1.0f, 0.0f, 1.0f));
}

} // namespace Korvo3D
