#pragma once

// The words an opponent's rules may use: the forty input variables with their labels, and the
// reactions with the desirability labels. The fuzzy engine builds its variables with exactly
// these labels; the content checks read them to reject a personality whose rules name a
// variable or a label that does not exist, before any opponent tries to build it.

#include <span>
#include <string>
#include <string_view>

namespace Korvo3D {

class AIRuleVocabulary {
public:
    // The labels of an input variable; empty when no input has that name.
    static std::span<const std::string_view> InputLabels(std::string_view variable);
    static bool IsInput(std::string_view name) { return !InputLabels(name).empty(); }
    static bool IsOutput(std::string_view name);
    // The seven desirability labels every reaction has.
    static std::span<const std::string_view> OutputLabels();

    // Empty when every clause "V IS [NOT] L" of the rule text names an input and one of its
    // labels before THEN, and the conclusion an output and one of its labels; otherwise the
    // first fault ("\"026_GaugeStatus_Self\" has no label \"Any\"").
    static std::string CheckRule(std::string_view text);
};

} // namespace Korvo3D
