#pragma once

// A fuzzy variable: a name, a range of values and named labels over it.

#include "ai/FuzzySet.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

// Rule texts name variables and labels by words, so a name is one word: not empty, without
// white space or parentheses, and not one of the rule keywords.
bool IsFuzzyName(std::string_view name);

class LinguisticVariable {
public:
    // Refuses (ArgumentException) a name that is not one word and a range that is not finite
    // and ordered.
    LinguisticVariable(std::string name, float start, float end);

    // Refuses a label whose name is not one word or is taken, and a shape whose corners are out
    // of order or outside the range. Returns this variable, so labels can be chained.
    LinguisticVariable& AddLabel(std::string name, MembershipFunction shape);

    const std::string& Name() const { return name_; }
    float Start() const { return start_; }
    float End() const { return end_; }
    std::span<const FuzzySet> Labels() const { return labels_; }
    // Null when the variable has no such label.
    const FuzzySet* FindLabel(std::string_view name) const;
    // The membership of a value in the named label; an ArgumentException for an unknown label.
    float Membership(std::string_view label, float value) const;

private:
    std::string name_;
    float start_;
    float end_;
    std::vector<FuzzySet> labels_;
};

} // namespace Korvo3D
