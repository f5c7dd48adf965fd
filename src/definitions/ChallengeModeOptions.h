/*
 * Holds the data of one challenge and of its steps, with no logic beyond a declared Clone. Each
 * struct is followed by a block that names its members again, so a new member has to be added in
 * both places. A challenge holds its steps in order by shared pointer; characters, moves and the
 * AI behaviour are raw pointers that these structs don't free.
 */
#pragma once

// The challenges: scripted exercises of consecutive steps.

#include "definitions/CharacterEnums.h"
#include "definitions/GameEnums.h"
#include "definitions/InputEnums.h"
#include "definitions/SimpleAIBehaviour.h"
#include "util/FieldList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

struct CharacterInfo;
struct MoveInfo;

// One challenge step: a button, a special move or a basic move to perform.
struct ActionSequence {
    ActionType actionType = ActionType::ButtonPress;
    MoveInfo* specialMove = nullptr;
    BasicMoveReference basicMove = BasicMoveReference::Idle;
    ButtonPress button = ButtonPress::Forward;
    bool onlyAllowThisButton = false;
};

KORVO_RECORD_TYPE(ActionSequence);
KORVO_FIELDS(ActionSequence) {
    KORVO_FIELD(actionType);
    KORVO_FIELD(specialMove);
    KORVO_FIELD(basicMove);
    KORVO_FIELD(button);
    KORVO_FIELD(onlyAllowThisButton);
}

// One challenge.
struct ChallengeModeOptions {
    std::string challengeName;
    std::string description;
    CharacterInfo* character = nullptr;
    CharacterInfo* opCharacter = nullptr;
    SimpleAIBehaviour* ai = nullptr;
    bool isCombo = false;
    bool aiOpponent = false;
    bool resetData = false;
    int repeats = 1;
    ChallengeAutoSequence challengeSequence = ChallengeAutoSequence::MoveToNext;
    bool actionListToggle = false;
    // Copying the struct copies only the pointers, so both copies then share the same steps, and a
    // change to one step shows in both.
    std::vector<std::shared_ptr<ActionSequence>> actionSequence;

    ChallengeModeOptions Clone() const;
};

KORVO_RECORD_TYPE(ChallengeModeOptions);
KORVO_FIELDS(ChallengeModeOptions) {
    KORVO_FIELD(challengeName);
    KORVO_FIELD(description);
    KORVO_FIELD(character);
    KORVO_FIELD(opCharacter);
    KORVO_FIELD(ai);
    KORVO_FIELD(isCombo);
    KORVO_FIELD(aiOpponent);
    KORVO_FIELD(resetData);
    KORVO_FIELD(repeats);
    KORVO_FIELD(challengeSequence);
    KORVO_FIELD(actionListToggle);
    KORVO_FIELD(actionSequence);
}
KORVO_CLONEABLE(ChallengeModeOptions)

} // namespace Korvo3D
