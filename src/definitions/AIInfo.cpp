/*
 * Writes the rule texts that a personality's switches ask for, and converts between numeric
 * levels, scores and desirabilities. GenerateRules reads the switches and sends each reaction
 * through a helper: one rule per distance band, one rule on the opponent's attack, or one that
 * depends only on being alive. Every helper ends in LevelName, which clamps the number and turns
 * it into the label that closes the rule. The texts are only appended to a list, so their order
 * follows the order of the calls. AIInfo's score lookup goes the other way, from a desirability to
 * the personality's own threshold.
 */
#include "definitions/AIInfo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace Korvo3D {

namespace {

// Any and Other are left out because they name no place on the near-to-far scale. Both loops over
// this list rely on that: SystematicLevel subtracts band numbers, and AIReaction::Of has an output
// name for each of these five.
constexpr std::array kBands = {CharacterDistance::VeryClose, CharacterDistance::Close, CharacterDistance::Mid,
                               CharacterDistance::Far, CharacterDistance::VeryFar};

// The clamp inside GetDesirabilityValue applies here, so callers can pass authored numbers as they
// are: 9 reads as level 6 and -2 as level 0.
std::string_view LevelName(int level) {
    return EnumLabel(AIRulesGenerator::GetDesirabilityValue(level));
}

// "IF 028_HealthStatus_Self IS  NOT Dead THEN <reaction> IS <level>": a rule that always fires
// while the fighter lives.
std::string WhileAlive(std::string_view reaction, int frequency) {
    // The joining constants bring their own spaces, so the pieces are appended with nothing
    // between them. That is why IS followed by NOT leaves two spaces.
    std::string text(AIRule::Rule_IF);
    text.append(AICondition::Health_Self).append(AIRule::Rule_IS).append(AIRule::Rule_NOT);
    text.append(EnumLabel(HealthStatus::Dead)).append(AIRule::Rule_THEN);
    return text.append(reaction).append(AIRule::Rule_IS).append(LevelName(frequency));
}

// "017_Attacking_CurrentFrameData_Opponent IS <phase>".
std::string OpponentPhase(CurrentFrameData phase) {
    // Only a fragment: the caller supplies the AND, OR or parentheses around it.
    std::string text(AICondition::Attacking_FrameData_Opponent);
    return text.append(AIRule::Rule_IS).append(EnumLabel(phase));
}

// "IF 001_AttackingOpponent IS TRUE".
std::string IfOpponentAttacks() {
    std::string text(AIRule::Rule_IF);
    return text.append(AICondition::Attacking_Opponent).append(AIRule::Rule_IS).append("TRUE");
}

// The hit types a block cannot stop: a standing block misses low hits, a crouching one overheads.
std::string HitTypesBlocked(std::string_view reaction) {
    // Both are assigned in the two branches that go on; any other reaction returns an empty text
    // before they are read, so the caller appends nothing.
    HitType first, second;
    if (reaction == AIReaction::StandBlock) {
        first = HitType::Low, second = HitType::Sweep;
    } else if (reaction == AIReaction::CrouchBlock) {
        first = HitType::Overhead, second = HitType::HighKnockdown;
    } else {
        return {};
    }
    const auto isNot = [](HitType type) {
        std::string test(AICondition::Attacking_HitType_Opponent);
        return test.append(AIRule::Rule_IS).append(AIRule::Rule_NOT).append(EnumLabel(type));
    };
    // Starts with AND because it continues the premise opened by IfOpponentAttacks. For a standing
    // block it adds that the hit type is neither Low nor Sweep.
    std::string text(AIRule::Rule_AND);
    text.append(AIRule::Rule_Open_Parenthesis).append(isNot(first)).append(AIRule::Rule_AND).append(isNot(second));
    return text.append(AIRule::Rule_Close_Parenthesis);
}

// The number of level steps between a band and one 1..4 bands away.
int Offset(int bandsAway) {
    // The fourth step is 5 rather than 4, so the farthest pair of bands is pushed apart more.
    // Valid for 0..4 only, which the five bands cannot exceed.
    constexpr int offsets[] = {0, 1, 2, 3, 5};
    return offsets[bandsAway];
}

// The level of a systematic rule for one band. Bands nearer than the preferable one step down
// by multiplier; farther ones step up by it, or down when the rules peak at the preferable band.
// The preferable band itself sits three levels below the frequency unless the rules peak there.
int SystematicLevel(CharacterDistance preferable, CharacterDistance band, int multiplier, int frequency,
                    bool parabola) {
    // With no real band to measure from, every band gets level 0, so the rules are still written
    // but rate the reaction lowest.
    if (preferable == CharacterDistance::Any || preferable == CharacterDistance::Other) {
        return 0;
    }
    // Wide arithmetic: authored frequencies and multipliers may be any int.
    const std::int64_t centre = static_cast<int>(preferable), b = static_cast<int>(band), f = frequency;
    // For a preferable Mid and frequency 4, multiplier 1 gives 2, 3, 1, 5, 6 from VeryClose to
    // VeryFar, and multiplier -1 gives 6, 5, 1, 3, 2. Walking forward thus wins when far and
    // walking back when near, while both stay low at Mid.
    std::int64_t level;
    if (b == centre) {
        level = parabola ? f : f - 3;
    } else if (b < centre) {
        level = f - Offset(static_cast<int>(centre - b)) * std::int64_t{multiplier};
    } else {
        level = f + (parabola ? -1 : 1) * Offset(static_cast<int>(b - centre)) * std::int64_t{multiplier};
    }
    // Clamping comes before the cast, so a huge intermediate value cannot be cut off when it is
    // narrowed to int.
    return static_cast<int>(std::clamp<std::int64_t>(level, 0, 6));
}

} // namespace

AIDesirability AIRulesGenerator::GetDesirabilityValue(int level) {
    return static_cast<AIDesirability>(std::clamp(level, 0, 6));
}

// Tests the thresholds from highest to lowest and returns the first one reached, so the order of
// the table matters: 0.5 passes 0.6 and stops at 0.45, NotBad. It uses the default thresholds, not
// those authored in a personality. Scores below 0.15, negative ones and NaN fall through to
// TheWorstOption.
AIDesirability AIRulesGenerator::GetDesirabilityValue(float score) {
    const DesirabilityDefinitions d;
    const std::pair<float, AIDesirability> levels[] = {
        {d.theBestOption, AIDesirability::TheBestOption}, {d.veryDesirable, AIDesirability::VeryDesirable},
        {d.desirable, AIDesirability::Desirable},         {d.notBad, AIDesirability::NotBad},
        {d.undesirable, AIDesirability::Undesirable},     {d.veryUndesirable, AIDesirability::VeryUndesirable},
    };
    for (const auto& [threshold, level] : levels) {
        if (score >= threshold) {
            return level;
        }
    }
    return AIDesirability::TheWorstOption;
}

std::vector<std::string>& AIRulesGenerator::addDistanceReaction(std::vector<std::string>& fuzzyRules,
                                                                CharacterDistance distance, std::string_view reaction,
                                                                int frequency) {
    std::string text(AIRule::Rule_IF);
    text.append(AICondition::Distance_Self).append(AIRule::Rule_IS).append(EnumLabel(distance));
    text.append(AIRule::Rule_THEN).append(reaction).append(AIRule::Rule_IS).append(LevelName(frequency));
    fuzzyRules.push_back(std::move(text));
    return fuzzyRules;
}

std::vector<std::string>& AIRulesGenerator::addSystematicRules(std::vector<std::string>& fuzzyRules,
                                                               CharacterDistance preferableDistance,
                                                               std::string_view reaction, int multiplier,
                                                               int frequencyVariant, bool parabola) {
    // Zero means no rules at all, not five rules at the lowest level. A negative frequency does
    // not stop here; its levels are clamped instead.
    if (frequencyVariant == 0) {
        return fuzzyRules;
    }
    for (CharacterDistance band : kBands) {
        const int level = SystematicLevel(preferableDistance, band, multiplier, frequencyVariant, parabola);
        addDistanceReaction(fuzzyRules, band, reaction, level);
    }
    return fuzzyRules;
}

std::vector<std::string>& AIRulesGenerator::addBlockReaction(std::vector<std::string>& fuzzyRules,
                                                             CurrentFrameData frameData1, CurrentFrameData frameData2,
                                                             std::string_view reaction, int frequency,
                                                             bool obeyHitType) {
    std::string text = IfOpponentAttacks();
    // The hit type test goes between the attack test and the phase test, so each part after the
    // first has to begin with its own AND.
    if (obeyHitType) {
        text.append(HitTypesBlocked(reaction));
    }
    // The parentheses keep the two phases together, so the attack test applies to both and not
    // just to the first.
    text.append(AIRule::Rule_AND).append(AIRule::Rule_Open_Parenthesis);
    text.append(OpponentPhase(frameData1)).append(AIRule::Rule_OR).append(OpponentPhase(frameData2));
    text.append(AIRule::Rule_Close_Parenthesis).append(AIRule::Rule_THEN);
    text.append(reaction).append(AIRule::Rule_IS).append(LevelName(frequency));
    fuzzyRules.push_back(std::move(text));
    return fuzzyRules;
}

std::vector<std::string>& AIRulesGenerator::addBlockReaction(std::vector<std::string>& fuzzyRules,
                                                             CurrentFrameData frameData1, std::string_view reaction,
                                                             int frequency) {
    std::string text = IfOpponentAttacks();
    text.append(AIRule::Rule_AND).append(OpponentPhase(frameData1)).append(AIRule::Rule_THEN);
    text.append(reaction).append(AIRule::Rule_IS).append(LevelName(frequency));
    fuzzyRules.push_back(std::move(text));
    return fuzzyRules;
}

std::vector<std::string> AIRulesGenerator::GenerateRules() const {
    std::vector<std::string> rules;
    const CharacterDistance p = preferableCombatDistance;
    if (autoMove) {
        if (restOnLocation) {
            // Written even at frequency 0, unlike the systematic rules; the reaction is then rated
            // TheWorstOption at that band.
            addDistanceReaction(rules, p, AIReaction::Idle, moveFrequency);
        }
        addSystematicRules(rules, p, AIReaction::MoveForward, 1, moveFrequency);
        addSystematicRules(rules, p, AIReaction::MoveBackward, -1, moveFrequency);
        if (autoJump) {
            addDistanceReaction(rules, p, AIReaction::JumpStraight, jumpStraightFrequency);
            addSystematicRules(rules, p, AIReaction::JumpForward, 1, jumpForwardFrequency);
            addSystematicRules(rules, p, AIReaction::JumpBackward, -1, jumpBackFrequency);
        }
    } else if (autoJump) {
        // Without autoMove there is no distance to hold, so jumps depend only on being alive, and
        // a frequency of 0 or less leaves the jump out.
        const std::pair<std::string_view, int> jumps[] = {{AIReaction::JumpStraight, jumpStraightFrequency},
                                                          {AIReaction::JumpBackward, jumpBackFrequency},
                                                          {AIReaction::JumpForward, jumpForwardFrequency}};
        for (const auto& [reaction, frequency] : jumps) {
            if (frequency > 0) {
                rules.push_back(WhileAlive(reaction, frequency));
            }
        }
    }
    if (autoAttack) {
        if (obeyPreferableDistances) {
            // Each band's own attack output peaks at that band, giving up to 25 rules. With
            // frequency 5 the Close output gets 4, 5, 4, 3, 2 from VeryClose to VeryFar.
            for (CharacterDistance band : kBands) {
                addSystematicRules(rules, band, AIReaction::Of(band), 1, attackFrequency, true);
            }
        } else if (autoMove) {
            addSystematicRules(rules, p, AIReaction::PlayMove_RandomAttack, 1, attackFrequency, true);
        } else {
            rules.push_back(WhileAlive(AIReaction::PlayMove_RandomAttack, attackFrequency));
        }
    }
    if (autoBlock) {
        const auto startup = CurrentFrameData::StartupFrames, active = CurrentFrameData::ActiveFrames;
        addBlockReaction(rules, startup, active, AIReaction::StandBlock, standBlockAccuracy, obeyHitType);
        addBlockReaction(rules, startup, active, AIReaction::CrouchBlock, crouchBlockAccuracy, obeyHitType);
        // Level 0 rates both blocks TheWorstOption while the opponent recovers, whatever
        // accuracies are set for the other phases.
        addBlockReaction(rules, CurrentFrameData::RecoveryFrames, AIReaction::StandBlock, 0);
        addBlockReaction(rules, CurrentFrameData::RecoveryFrames, AIReaction::CrouchBlock, 0);
    }
    return rules;
}

float AIInfo::GetDesirabilityScore(AIDesirability desirability) const {
    // By level, TheWorstOption first.
    static constexpr float DesirabilityDefinitions::*levels[] = {
        &DesirabilityDefinitions::theWorstOption, &DesirabilityDefinitions::veryUndesirable,
        &DesirabilityDefinitions::undesirable,    &DesirabilityDefinitions::notBad,
        &DesirabilityDefinitions::desirable,      &DesirabilityDefinitions::veryDesirable,
        &DesirabilityDefinitions::theBestOption};
    // A negative value becomes a very large unsigned number, so the single upper bound check below
    // rejects it too.
    const auto level = static_cast<std::size_t>(static_cast<int>(desirability));
    if (!aiDefinitions || !aiDefinitions->desirability || level >= std::size(levels)) {
        return 0;
    }
    return (*aiDefinitions->desirability).*levels[level];
}

} // namespace Korvo3D
