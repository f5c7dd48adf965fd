#pragma once

// The fuzzy model of a personality: the variables that describe the two fighters, one output
// per reaction, and the rules (generated and hand-written) that rate the reactions.

#include "ai/InferenceSystem.h"
#include "ai/LinguisticVariable.h"
#include "definitions/AIInfo.h"

#include <memory>
#include <string>

namespace Korvo3D {

// The definers of the variable kinds. A kind that widens its range does so by 1 on each side,
// so that its outer sets fit; the thresholds come from the personality's aiDefinitions.
class AIFuzzyVariables {
public:
    // The personality must outlive this object.
    explicit AIFuzzyVariables(const AIInfo& info) : info_(info) {}

    // TRUE at 0, FALSE at 1.
    LinguisticVariable DefineBooleanVariable(std::string name, float start, float end) const;
    // Each attack type at its number.
    LinguisticVariable DefineAttackTypeVariable(std::string name, float start, float end) const;
    // A fraction of the gauge: None, Quarter, Half, ThreeQuarters, All.
    LinguisticVariable DefineGaugeVariable(std::string name, float start, float end) const;
    // Hit at 0, Throw at 1.
    LinguisticVariable DefineHitConfirmTypeVariable(std::string name, float start, float end) const;
    // The speeds at one below their numbers: VerySlow 0 ... VeryFast 4.
    LinguisticVariable DefineFrameSpeedVariable(std::string name, float start, float end) const;
    // Each hit type at its number.
    LinguisticVariable DefineHitTypeVariable(std::string name, float start, float end) const;
    // StartupFrames 1, ActiveFrames 2, RecoveryFrames 3.
    LinguisticVariable DefineFrameDataVariable(std::string name, float start, float end) const;
    // Air 0, High 1, Low 2.
    LinguisticVariable DefineBlockingVariable(std::string name, float start, float end) const;
    // MovingForward 0, Still 1, MovingBack 2.
    LinguisticVariable DefineHorizontalMovementVariable(std::string name, float start, float end) const;
    // The phases of a jump over 0..1 (widened).
    LinguisticVariable DefineJumpArcVariable(std::string name, float start, float end) const;
    // Crouching 0, Standing 1, Jumping 2.
    LinguisticVariable DefineVerticalMovementVariable(std::string name, float start, float end) const;

    // Kinds shaped by thresholds; a missing threshold record is an ArgumentException. All widen.
    LinguisticVariable DefineDamageVariable(std::string name, float start, float end) const;
    LinguisticVariable DefineDistanceVariable(std::string name, float start, float end) const;
    LinguisticVariable DefineHealthVariable(std::string name, float start, float end) const;
    LinguisticVariable DefineMovementSpeedVariable(std::string name, float start, float end) const;
    // A reaction: range [-1, 2] with the seven desirability labels.
    LinguisticVariable DefineOutputVariable(std::string name) const;

private:
    template <class Record>
    const Record& Thresholds(std::shared_ptr<Record> AIDefinitions::*field, const char* fieldName) const;

    const AIInfo& info_;
};

// The inference system of a personality: the forty inputs (the own fighter's, then the
// opponent's), the reactions as outputs, then the rules "Generated Rule: n" and
// "User Rule: <name>" (or "<name>_i" for a hand-written rule with several conclusions). An
// authoring error (a rule naming a label its variable lacks, two rules of one name, a missing
// or disordered threshold) throws an ArgumentException that names the personality and the fault.
std::shared_ptr<InferenceSystem> GenerateInferenceSystem(const AIInfo& info);

} // namespace Korvo3D
