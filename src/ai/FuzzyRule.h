#pragma once

// A fuzzy rule, parsed once from its text into a flat program that an inference runs without
// allocating.
//
// The rule language, with uppercase keywords:
//   rule    := IF premise THEN output IS label
//   premise := term { OR term }
//   term    := factor { AND factor }            (AND binds tighter than OR)
//   factor  := input IS [NOT] label | NOT ( premise ) | ( premise )
// Words are separated by white space; parentheses are words of their own wherever they stand.
// V IS L is the membership of V's value in L; NOT is the complement 1 - x; AND and OR combine
// by the inference system's operators (the product and the maximum by default).

#include "ai/FuzzySet.h"
#include "ai/LinguisticVariable.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

enum class AndOperator : int { Product = 0, Minimum = 1 };
enum class OrOperator : int { Maximum = 0, ProbabilisticSum = 1 };

// One step of a rule's program, which runs on a stack of memberships.
struct FuzzyInstruction {
    enum class Op : unsigned char {
        Is,    // push the membership of the input's value in the shape
        IsNot, // push its complement
        And,   // combine the top two
        Or,
        Not, // complement the top
    };
    Op op = Op::Is;
    std::size_t input = 0; // the input's slot, for Is and IsNot
    MembershipFunction shape = MembershipFunction::Singleton(0);
};

// What the parser needs to know of the variables.
class FuzzyVocabulary {
public:
    virtual ~FuzzyVocabulary() = default;
    // The input (output) variable of that name and its slot among the inputs (outputs); null
    // when no input (output) has that name.
    virtual const LinguisticVariable* FindInput(std::string_view name, std::size_t& slot) const = 0;
    virtual const LinguisticVariable* FindOutput(std::string_view name, std::size_t& slot) const = 0;
};

class FuzzyRule {
public:
    // Groups may nest this deep. Each level holds at most two partial results (of its OR and of
    // its AND) below the clause being tested, so the program's stack never holds more than
    // kMaxStack values.
    static constexpr int kMaxNesting = 32;
    static constexpr int kMaxStack = 2 * (kMaxNesting + 1) + 1;

    // Parses the text against the vocabulary. An unknown variable or label, or text that breaks
    // the grammar, throws an ArgumentException naming the rule and what is wrong.
    FuzzyRule(std::string name, std::string text, const FuzzyVocabulary& vocabulary);

    const std::string& Name() const { return name_; }
    const std::string& Text() const { return text_; }
    // The conclusion: the output (by slot and name) and its label.
    std::size_t OutputSlot() const { return outputSlot_; }
    const std::string& OutputVariable() const { return outputVariable_; }
    const std::string& OutputLabel() const { return outputLabel_; }
    // The value the conclusion stands for: the centre of the label's support.
    float OutputCentre() const { return outputCentre_; }
    std::span<const FuzzyInstruction> Program() const { return program_; }

    // The firing strength of the premise for the inputs' values (by slot).
    float Strength(std::span<const float> inputs, AndOperator norm, OrOperator conorm) const;

private:
    std::string name_;
    std::string text_;
    std::size_t outputSlot_ = 0;
    std::string outputVariable_;
    std::string outputLabel_;
    float outputCentre_ = 0;
    std::vector<FuzzyInstruction> program_;

    friend class FuzzyRuleParser;
};

} // namespace Korvo3D
