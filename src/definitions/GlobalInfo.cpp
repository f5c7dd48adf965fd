/*
 * Brings story-mode data back in line with the character and stage lists it points into by index.
 * ValidateStoryModeInformation prunes the two selection lists and the story map, then hands the
 * default story and each stored one to ValidateCharacterStory, which prunes battles and their
 * stages. Lists are walked from the back, so an erase never moves an entry still to be visited.
 */
#include "definitions/GlobalInfo.h"

#include <cstddef>

namespace Korvo3D {

namespace {

// With 3 entries, 0 to 2 pass while -1 and 3 fail; an empty list rejects every index.
bool IsValidIndex(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

template <class T> void EraseAt(std::vector<T>& list, std::size_t index) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace

void GlobalInfo::ValidateStoryModeInformation() {
    // A configuration without a story mode has nothing to repair.
    if (!storyMode) {
        return;
    }
    if (!storyMode->characterStories) {
        storyMode->characterStories = std::make_shared<CharacterStories>();
    }
    auto& stories = *storyMode->characterStories;

    auto& storyList = storyMode->selectableCharactersInStoryMode;
    for (std::size_t i = storyList.size(); i-- > 0;) {
        const int index = storyList[i];
        if (!IsValidIndex(index, characters.size())) {
            EraseAt(storyList, i);
            stories.Remove(index);
        } else if (!stories.ContainsKey(index)) {
            stories.Add(index, std::make_shared<CharacterStory>());
        }
    }

    auto& versusList = storyMode->selectableCharactersInVersusMode;
    for (std::size_t i = versusList.size(); i-- > 0;) {
        if (!IsValidIndex(versusList[i], characters.size())) {
            EraseAt(versusList, i);
        }
    }

    // Runs after the lists are repaired, so stories added above are checked too.
    ValidateCharacterStory(storyMode->defaultStory.get());
    for (const auto& story : stories._values) {
        ValidateCharacterStory(story.get());
    }
}

void GlobalInfo::ValidateCharacterStory(CharacterStory* story) {
    if (story == nullptr) {
        return;
    }
    for (const auto& group : story->fightsGroups) {
        if (!group) {
            continue;
        }
        auto working = group->opponents;
        for (std::size_t i = working.size(); i-- > 0;) {
            const auto& battle = working[i];
            // An empty entry cannot be fought either.
            if (!battle || !IsValidIndex(battle->opponentCharacterIndex, characters.size())) {
                EraseAt(working, i);
                // The erase has invalidated the battle reference, so nothing below may use it.
                continue;
            }
            auto& stageIndexes = battle->possibleStagesIndexes;
            for (std::size_t s = stageIndexes.size(); s-- > 0;) {
                if (!IsValidIndex(stageIndexes[s], stages.size())) {
                    EraseAt(stageIndexes, s);
                }
            }
            if (stageIndexes.empty() && !stages.empty()) {
                // With 3 stages, the battle at position 4 gets stage 1. Battles dropped later,
                // nearer the front, can still lower its final position.
                stageIndexes.push_back(static_cast<int>(i % stages.size()));
            }
        }
        group->opponents = std::move(working);
    }
}

} // namespace Korvo3D
