/*
 * Plain settings records with their defaults, read by the code that runs the computer opponents.
 * AIOptions is the root: it picks the engine and owns lists of distance behaviours and difficulty
 * levels through shared pointers, so copying an AIOptions shares those entries rather than
 * duplicating them. Each record's members are named a second time in its KORVO_FIELDS list, and
 * the two have to be kept in step by hand.
 */
#pragma once

// Settings of the computer opponents.

#include "definitions/AIEnums.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

// One difficulty level; each override flag makes the value beside it replace the opponent
// definition's own.
struct AIDifficultySettings {
    AIDifficultyLevel difficultyLevel = AIDifficultyLevel::VeryEasy;
    // The values beside the flags start equal to the defaults of AIAdvancedOptions, so switching a
    // flag on without editing its value changes nothing for a personality that kept its defaults.
    bool overrideTimeBetweenDecisions = false;
    float timeBetweenDecisions = 0;
    bool overrideTimeBetweenActions = false;
    float timeBetweenActions = 0.05f;
    bool overrideAggressiveness = false;
    float aggressiveness = 0.5f;
    bool overrideRuleCompliance = false;
    float ruleCompliance = 0.9f;
    bool overrideComboEfficiency = false;
    float comboEfficiency = 1;
    // Has no override flag beside it, unlike the five values above.
    AIBehavior startupBehavior = AIBehavior::Any;

    AIDifficultySettings Clone() const;
};

KORVO_RECORD_TYPE(AIDifficultySettings);
KORVO_FIELDS(AIDifficultySettings) {
    KORVO_FIELD(difficultyLevel);
    KORVO_FIELD(overrideTimeBetweenDecisions);
    KORVO_FIELD(timeBetweenDecisions);
    KORVO_FIELD(overrideTimeBetweenActions);
    KORVO_FIELD(timeBetweenActions);
    KORVO_FIELD(overrideAggressiveness);
    KORVO_FIELD(aggressiveness);
    KORVO_FIELD(overrideRuleCompliance);
    KORVO_FIELD(ruleCompliance);
    KORVO_FIELD(overrideComboEfficiency);
    KORVO_FIELD(comboEfficiency);
    KORVO_FIELD(startupBehavior);
}
KORVO_CLONEABLE(AIDifficultySettings)

// What the random opponent does within one band of distance (percent of the largest distance).
struct AIDistanceBehaviour {
    CharacterDistance characterDistance = CharacterDistance::Any;
    // The default range 0..100 covers the whole distance, so a new entry applies everywhere until
    // it is narrowed.
    int proximityRangeBegins = 0;
    int proximityRangeEnds = 100;
    // These are separate chances, not shares of one whole: the five defaults add up to 2.5.
    float movingForwardProbability = 0.5f;
    float movingBackProbability = 0.5f;
    float jumpingProbability = 0.5f;
    float crouchProbability = 0.5f;
    float attackProbability = 0.5f;

    AIDistanceBehaviour Clone() const;
};

KORVO_RECORD_TYPE(AIDistanceBehaviour);
KORVO_FIELDS(AIDistanceBehaviour) {
    KORVO_FIELD(characterDistance);
    KORVO_FIELD(proximityRangeBegins);
    KORVO_FIELD(proximityRangeEnds);
    KORVO_FIELD(movingForwardProbability);
    KORVO_FIELD(movingBackProbability);
    KORVO_FIELD(jumpingProbability);
    KORVO_FIELD(crouchProbability);
    KORVO_FIELD(attackProbability);
}
KORVO_CLONEABLE(AIDistanceBehaviour)

// The computer opponents.
struct AIOptions {
    AIEngine engine = AIEngine::RandomAI;
    bool attackWhenEnemyIsDown = false;
    bool moveWhenEnemyIsDown = false;
    float inputFrequency = 0.3f;
    bool behaviourToggle = false;
    // Empty by default, so a new AIOptions describes no band.
    std::vector<std::shared_ptr<AIDistanceBehaviour>> distanceBehaviour;
    bool multiCoreSupport = true;
    bool persistentBehavior = false;
    bool difficultyToggle = false;
    std::vector<std::shared_ptr<AIDifficultySettings>> difficultySettings;
    // Changing the level does not move selectedDifficulty by itself; that pointer is null until it
    // is set.
    AIDifficultyLevel selectedDifficultyLevel = AIDifficultyLevel::Normal;
    // The entry of the chosen level; set by the hub.
    std::shared_ptr<AIDifficultySettings> selectedDifficulty;
};

KORVO_RECORD_TYPE(AIOptions);
KORVO_FIELDS(AIOptions) {
    KORVO_FIELD(engine);
    KORVO_FIELD(attackWhenEnemyIsDown);
    KORVO_FIELD(moveWhenEnemyIsDown);
    KORVO_FIELD(inputFrequency);
    KORVO_FIELD(behaviourToggle);
    KORVO_FIELD(distanceBehaviour);
    KORVO_FIELD(multiCoreSupport);
    KORVO_FIELD(persistentBehavior);
    KORVO_FIELD(difficultyToggle);
    KORVO_FIELD(difficultySettings);
    KORVO_FIELD(selectedDifficultyLevel);
    KORVO_FIELD(selectedDifficulty);
}

} // namespace Korvo3D
