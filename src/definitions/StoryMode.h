#pragma once

// Story mode: each character's ladder of battles, grouped, with the screens between them.

#include "definitions/GameEnums.h"
#include "definitions/SerializableDictionary.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Korvo3D {

// One battle of a story: the opponent (an index into the configuration's characters), the
// stages it may be fought on (indexes into its stages) and the conversations around it.
struct StoryModeBattle {
    ResourceRef conversationBeforeBattle;
    ResourceRef conversationAfterBattle;
    int opponentCharacterIndex = 0;
    std::vector<int> possibleStagesIndexes;
};

KORVO_RECORD_TYPE(StoryModeBattle);
KORVO_FIELDS(StoryModeBattle) {
    KORVO_FIELD(conversationBeforeBattle);
    KORVO_FIELD(conversationAfterBattle);
    KORVO_FIELD(opponentCharacterIndex);
    KORVO_FIELD(possibleStagesIndexes);
}

// A group of battles and how its opponents are fought.
struct FightsGroup {
    int maxFights = 4;
    FightsGroupMode mode = FightsGroupMode::FightAgainstAllOpponentsInTheGroupInRandomOrder;
    std::string name;
    std::vector<std::shared_ptr<StoryModeBattle>> opponents;
    bool showOpponentsInEditor = false;
};

KORVO_RECORD_TYPE(FightsGroup);
KORVO_FIELDS(FightsGroup) {
    KORVO_FIELD(maxFights);
    KORVO_FIELD(mode);
    KORVO_FIELD(name);
    KORVO_FIELD(opponents);
    KORVO_FIELD(showOpponentsInEditor);
}

// One character's story: opening and ending screens and the groups of battles.
struct CharacterStory {
    ResourceRef opening;
    ResourceRef ending;
    std::vector<std::shared_ptr<FightsGroup>> fightsGroups;
    bool showStoryInEditor = false;
};

KORVO_RECORD_TYPE(CharacterStory);
KORVO_FIELDS(CharacterStory) {
    KORVO_FIELD(opening);
    KORVO_FIELD(ending);
    KORVO_FIELD(fightsGroups);
    KORVO_FIELD(showStoryInEditor);
}

// The stories by character index, stored as the two sorted lists of the map.
struct CharacterStories : SerializableDictionary<int, std::shared_ptr<CharacterStory>> {
    using SerializableDictionary::SerializableDictionary;
};

KORVO_RECORD_TYPE(CharacterStories);
KORVO_FIELDS(CharacterStories) {
    KORVO_FIELD(_keys);
    KORVO_FIELD(_values);
}

// The story-mode definition. The int lists hold indexes into the configuration's characters.
struct StoryMode {
    bool useSameStoryForAllCharacters = false;
    bool canCharactersFightAgainstThemselves = false;
    std::shared_ptr<CharacterStory> defaultStory;
    std::vector<int> selectableCharactersInStoryMode;
    std::vector<int> selectableCharactersInVersusMode;
    std::shared_ptr<CharacterStories> characterStories = std::make_shared<CharacterStories>();
};

KORVO_RECORD_TYPE(StoryMode);
KORVO_FIELDS(StoryMode) {
    KORVO_FIELD(useSameStoryForAllCharacters);
    KORVO_FIELD(canCharactersFightAgainstThemselves);
    KORVO_FIELD(defaultStory);
    KORVO_FIELD(selectableCharactersInStoryMode);
    KORVO_FIELD(selectableCharactersInVersusMode);
    KORVO_FIELD(characterStories);
}

// A campaign's progress at run time, held by the hub; never stored in the content.
struct StoryModeInfo {
    std::shared_ptr<CharacterStory> characterStory;
    bool canFightAgainstHimself = false;
    int currentGroup = 0;
    int currentBattle = 0;
    std::shared_ptr<StoryModeBattle> currentBattleInformation;
    std::set<int> defeatedOpponents;
};

} // namespace Korvo3D
