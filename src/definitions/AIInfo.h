#pragma once

// A fuzzy opponent's personality: temperament and timing, the thresholds of its fuzzy sets, the
// switches that generate its systematic rules, and its hand-written rules. The opponent builds
// its inference system from it and never writes it.

#include "definitions/AIEnums.h"
#include "definitions/AIRule.h"
#include "definitions/MoveEnums.h"
#include "util/FieldList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

// Damage bands, in fractions of the target's life points.
struct DamageDefinitions {
    float veryWeak = 0.05f;
    float weak = 0.1f;
    float medium = 0.15f;
    float strong = 0.2f;
    float veryStrong = 0.25f;
};
KORVO_RECORD_TYPE(DamageDefinitions);
KORVO_FIELDS(DamageDefinitions) {
    KORVO_FIELD(veryWeak);
    KORVO_FIELD(weak);
    KORVO_FIELD(medium);
    KORVO_FIELD(strong);
    KORVO_FIELD(veryStrong);
}

// Distance bands, in the normalised fighter distance 0..1.
struct DistanceDefinitions {
    float veryClose = 0.05f;
    float close = 0.25f;
    float mid = 0.5f;
    float far = 0.75f;
    float veryFar = 0.95f;
};
KORVO_RECORD_TYPE(DistanceDefinitions);
KORVO_FIELDS(DistanceDefinitions) {
    KORVO_FIELD(veryClose);
    KORVO_FIELD(close);
    KORVO_FIELD(mid);
    KORVO_FIELD(far);
    KORVO_FIELD(veryFar);
}

// The peaks of the desirability labels of every reaction.
struct DesirabilityDefinitions {
    float theWorstOption = 0;
    float veryUndesirable = 0.15f;
    float undesirable = 0.3f;
    float notBad = 0.45f;
    float desirable = 0.6f;
    float veryDesirable = 0.8f;
    float theBestOption = 1;
};
KORVO_RECORD_TYPE(DesirabilityDefinitions);
KORVO_FIELDS(DesirabilityDefinitions) {
    KORVO_FIELD(theWorstOption);
    KORVO_FIELD(veryUndesirable);
    KORVO_FIELD(undesirable);
    KORVO_FIELD(notBad);
    KORVO_FIELD(desirable);
    KORVO_FIELD(veryDesirable);
    KORVO_FIELD(theBestOption);
}

// Health bands, in fractions of the life points.
struct HealthDefinitions {
    float healthy = 1;
    float scratched = 0.9f;
    float lightlyWounded = 0.8f;
    float moderatelyWounded = 0.6f;
    float seriouslyWounded = 0.4f;
    float criticallyWounded = 0.2f;
    float almostDead = 0.1f;
    float dead = 0;
};
KORVO_RECORD_TYPE(HealthDefinitions);
KORVO_FIELDS(HealthDefinitions) {
    KORVO_FIELD(healthy);
    KORVO_FIELD(scratched);
    KORVO_FIELD(lightlyWounded);
    KORVO_FIELD(moderatelyWounded);
    KORVO_FIELD(seriouslyWounded);
    KORVO_FIELD(criticallyWounded);
    KORVO_FIELD(almostDead);
    KORVO_FIELD(dead);
}

// Horizontal speed bands, in world units per second.
struct SpeedDefinitions {
    float verySlow = 0.5f;
    float slow = 1;
    float normal = 3;
    float fast = 5;
    float veryFast = 7;
};
KORVO_RECORD_TYPE(SpeedDefinitions);
KORVO_FIELDS(SpeedDefinitions) {
    KORVO_FIELD(verySlow);
    KORVO_FIELD(slow);
    KORVO_FIELD(normal);
    KORVO_FIELD(fast);
    KORVO_FIELD(veryFast);
}

// The thresholds of a personality's fuzzy sets. A new record holds none: they are authored
// (a new AIInfo fills them with the defaults).
struct AIDefinitions {
    std::shared_ptr<DamageDefinitions> damage;
    std::shared_ptr<DistanceDefinitions> distance;
    std::shared_ptr<DesirabilityDefinitions> desirability;
    std::shared_ptr<HealthDefinitions> health;
    std::shared_ptr<SpeedDefinitions> speed;
};
KORVO_RECORD_TYPE(AIDefinitions);
KORVO_FIELDS(AIDefinitions) {
    KORVO_FIELD(damage);
    KORVO_FIELD(distance);
    KORVO_FIELD(desirability);
    KORVO_FIELD(health);
    KORVO_FIELD(speed);
}

// When reactions are allowed, and which filters grade the attack moves.
struct AIReactionParameters {
    bool attackWhenEnemyIsDown = false;
    bool attackWhenEnemyIsBlocking = true;
    bool stopBlockingWhenEnemyIsStunned = true;
    bool inputWhenDown = false;
    bool inputWhenBlocking = true;
    bool inputWhenStunned = true;
    bool enableAttackTypeFilter = true;
    bool enableGaugeFilter = true;
    bool enableDistanceFilter = true;
    bool enableDamageFilter = true;
    bool enableHitConfirmTypeFilter = true;
    bool enableAttackSpeedFilter = false;
    bool enableHitTypeFilter = true;
};
KORVO_RECORD_TYPE(AIReactionParameters);
KORVO_FIELDS(AIReactionParameters) {
    KORVO_FIELD(attackWhenEnemyIsDown);
    KORVO_FIELD(attackWhenEnemyIsBlocking);
    KORVO_FIELD(stopBlockingWhenEnemyIsStunned);
    KORVO_FIELD(inputWhenDown);
    KORVO_FIELD(inputWhenBlocking);
    KORVO_FIELD(inputWhenStunned);
    KORVO_FIELD(enableAttackTypeFilter);
    KORVO_FIELD(enableGaugeFilter);
    KORVO_FIELD(enableDistanceFilter);
    KORVO_FIELD(enableDamageFilter);
    KORVO_FIELD(enableHitConfirmTypeFilter);
    KORVO_FIELD(enableAttackSpeedFilter);
    KORVO_FIELD(enableHitTypeFilter);
}

// Temperament and timing (seconds of real time).
struct AIAdvancedOptions {
    float timeBetweenDecisions = 0; // also the length of the idle fallback
    float timeBetweenActions = 0.05f;
    float aggressiveness = 0.5f; // 0..1: attacks scale by it, basic movements by its complement
    float ruleCompliance = 0.9f; // chance of keeping only the best-rated choices
    float comboEfficiency = 1;   // replaces aggressiveness (halved) while a combo is on
    float movementDuration = 0.1f;
    int buttonSequenceInterval = 1; // released frames after each button of a move's sequence
    AIAttackDesirabilityCalculation attackDesirabilityCalculation = AIAttackDesirabilityCalculation::Max;
    AIDesirability defaultDesirability = AIDesirability::TheWorstOption; // of an output no rule fired
    bool playRandomMoves = false;
    std::shared_ptr<AIReactionParameters> reactionParameters = std::make_shared<AIReactionParameters>();
};
KORVO_RECORD_TYPE(AIAdvancedOptions);
KORVO_FIELDS(AIAdvancedOptions) {
    KORVO_FIELD(timeBetweenDecisions);
    KORVO_FIELD(timeBetweenActions);
    KORVO_FIELD(aggressiveness);
    KORVO_FIELD(ruleCompliance);
    KORVO_FIELD(comboEfficiency);
    KORVO_FIELD(movementDuration);
    KORVO_FIELD(buttonSequenceInterval);
    KORVO_FIELD(attackDesirabilityCalculation);
    KORVO_FIELD(defaultDesirability);
    KORVO_FIELD(playRandomMoves);
    KORVO_FIELD(reactionParameters);
}

// Switches that generate systematic rules: walking to hold a distance, jumping, attacking and
// blocking. Frequencies and accuracies are desirability levels, clamped to 0..6.
struct AIRulesGenerator {
    CharacterDistance preferableCombatDistance = CharacterDistance::Any;
    AIDesirability attacksAtPreferableDistance = AIDesirability::VeryDesirable; // authored; not read
    bool autoMove = false;
    bool restOnLocation = true;
    int moveFrequency = 4;
    bool autoJump = false;
    int jumpBackFrequency = 1;
    int jumpStraightFrequency = 2;
    int jumpForwardFrequency = 3;
    bool autoBlock = false;
    bool obeyHitType = true;
    int standBlockAccuracy = 6;
    int crouchBlockAccuracy = 6;
    int jumpBlockAccuracy = 0; // authored; not read
    bool autoAttack = false;
    bool obeyPreferableDistances = false;
    int attackFrequency = 5;
    bool debugToggle = false; // editor display state

    // The systematic rule texts of these switches.
    std::vector<std::string> GenerateRules() const;

    // A level as a desirability: clamped to 0..6.
    static AIDesirability GetDesirabilityValue(int level);
    // A score as the desirability whose default threshold it reaches.
    static AIDesirability GetDesirabilityValue(float score);

    // Each appends to the list it is given and returns it.
    // "IF 022_Distance_Self IS <distance> THEN <reaction> IS <level>".
    static std::vector<std::string>& addDistanceReaction(std::vector<std::string>& fuzzyRules,
                                                         CharacterDistance distance, std::string_view reaction,
                                                         int frequency);
    // Five distance rules, one per band, whose level falls off with the bands' distance from the
    // preferable one: rising outwards by multiplier (walking forward +1, back -1), or peaking at
    // the preferable band when parabolic. Nothing when frequency is 0.
    static std::vector<std::string>& addSystematicRules(std::vector<std::string>& fuzzyRules,
                                                        CharacterDistance preferableDistance, std::string_view reaction,
                                                        int multiplier, int frequencyVariant, bool parabola = false);
    // Blocking while the opponent's move is in one of two frame phases; with obeyHitType, a
    // standing block skips low hits and a crouching block skips overheads.
    static std::vector<std::string>& addBlockReaction(std::vector<std::string>& fuzzyRules, CurrentFrameData frameData1,
                                                      CurrentFrameData frameData2, std::string_view reaction,
                                                      int frequency, bool obeyHitType);
    // Blocking while the opponent's move is in one frame phase.
    static std::vector<std::string>& addBlockReaction(std::vector<std::string>& fuzzyRules, CurrentFrameData frameData1,
                                                      std::string_view reaction, int frequency);
};
KORVO_RECORD_TYPE(AIRulesGenerator);
KORVO_FIELDS(AIRulesGenerator) {
    KORVO_FIELD(preferableCombatDistance);
    KORVO_FIELD(attacksAtPreferableDistance);
    KORVO_FIELD(autoMove);
    KORVO_FIELD(restOnLocation);
    KORVO_FIELD(moveFrequency);
    KORVO_FIELD(autoJump);
    KORVO_FIELD(jumpBackFrequency);
    KORVO_FIELD(jumpStraightFrequency);
    KORVO_FIELD(jumpForwardFrequency);
    KORVO_FIELD(autoBlock);
    KORVO_FIELD(obeyHitType);
    KORVO_FIELD(standBlockAccuracy);
    KORVO_FIELD(crouchBlockAccuracy);
    KORVO_FIELD(jumpBlockAccuracy);
    KORVO_FIELD(autoAttack);
    KORVO_FIELD(obeyPreferableDistances);
    KORVO_FIELD(attackFrequency);
    KORVO_FIELD(debugToggle);
}

// The thresholds an authored personality starts from: every record with its defaults.
inline std::shared_ptr<AIDefinitions> DefaultAIDefinitions() {
    auto definitions = std::make_shared<AIDefinitions>();
    definitions->damage = std::make_shared<DamageDefinitions>();
    definitions->distance = std::make_shared<DistanceDefinitions>();
    definitions->desirability = std::make_shared<DesirabilityDefinitions>();
    definitions->health = std::make_shared<HealthDefinitions>();
    definitions->speed = std::make_shared<SpeedDefinitions>();
    return definitions;
}

// A fuzzy opponent's personality (an asset of its own). Its three authored records are made
// with their defaults, as the authoring tool makes them for a new personality, so a new AIInfo
// builds an inference system.
struct AIInfo {
    KORVO_ASSET;

    std::string instructionsName; // shown in the opponent's debug text
    bool debugMode = false;       // with debug_ReactionWeight: the weight read-out
    bool debug_ReactionWeight = false;
    std::shared_ptr<AIAdvancedOptions> advancedOptions = std::make_shared<AIAdvancedOptions>();
    std::shared_ptr<AIRulesGenerator> rulesGenerator = std::make_shared<AIRulesGenerator>();
    std::vector<std::shared_ptr<AIRule>> aiRules;
    std::shared_ptr<AIDefinitions> aiDefinitions = DefaultAIDefinitions();

    // The threshold of a desirability level; 0 for a value outside the levels or when the
    // thresholds are missing.
    float GetDesirabilityScore(AIDesirability desirability) const;
};
KORVO_RECORD_TYPE(AIInfo);
KORVO_FIELDS(AIInfo) {
    KORVO_FIELD(instructionsName);
    KORVO_FIELD(debugMode);
    KORVO_FIELD(debug_ReactionWeight);
    KORVO_FIELD(advancedOptions);
    KORVO_FIELD(rulesGenerator);
    KORVO_FIELD(aiRules);
    KORVO_FIELD(aiDefinitions);
}

} // namespace Korvo3D
