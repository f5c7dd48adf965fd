#pragma once

// A fuzzy inference system: input and output variables, rules concluding into the outputs, and
// the evaluation of the requested outputs for the inputs' current values.
//
// Evaluation of one output: every rule concluding into it whose premise fires (strength s > 0)
// counts, contributing its label's centre c weighted by s. No rule fired: the default value.
// Otherwise by the method: Average, the strength-weighted mean of the centres (sum s*c / sum s);
// Sum, sum s*c; ClampedSum, sum s*c clamped to the output's range.
//
// The opponent's decisions are presentation-side, so the system computes in host floats; it
// reads no clock and draws no random numbers, so the same inputs always give the same outputs.

#include "ai/FuzzyRule.h"
#include "ai/LinguisticVariable.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Korvo3D {

enum class DefuzzificationMethod : int { Average = 0, Sum = 1, ClampedSum = 2 };

class InferenceSystem;

// The requested outputs of one inference and their values. Requesting and evaluating into an
// object made for a system never allocate, so one object can serve every inference.
class InferenceOutputs {
public:
    InferenceOutputs() = default;
    // Room for every output of the system, which must outlive this object.
    explicit InferenceOutputs(const InferenceSystem& system);

    // Makes the named outputs the requested ones (a name given twice counts once). No names is
    // an ArgumentException naming "variableNames"; a name that is not an output a
    // KeyNotFoundException "<name> is not an output variable.". Nothing changes on failure.
    void Request(std::span<const std::string_view> names);

    // The requested outputs, in request order.
    std::size_t Size() const { return requested_.size(); }
    std::string_view NameAt(std::size_t index) const;
    float ValueAt(std::size_t index) const { return values_[requested_[index]]; }
    // The value of a requested output; none for an output that was not requested.
    std::optional<float> Find(std::string_view name) const;
    // A map of the requested outputs (allocates; for callers that want one).
    std::map<std::string, float, std::less<>> ToMap() const;

private:
    friend class InferenceSystem;
    bool IsCurrentRequest(std::span<const std::string_view> names) const;

    const InferenceSystem* system_ = nullptr;
    std::vector<std::size_t> requested_; // output slots, request order
    std::vector<std::uint8_t> isWanted_; // by output slot
    std::vector<float> values_;          // by output slot
};

class InferenceSystem : private FuzzyVocabulary {
public:
    explicit InferenceSystem(DefuzzificationMethod method = DefuzzificationMethod::Average)
        : InferenceSystem(method, AndOperator::Product, OrOperator::Maximum) {}
    InferenceSystem(DefuzzificationMethod method, AndOperator norm, OrOperator conorm)
        : method_(method), norm_(norm), conorm_(conorm) {}
    InferenceSystem(const InferenceSystem&) = delete;
    InferenceSystem& operator=(const InferenceSystem&) = delete;

    // Variable names are unique across inputs and outputs (ArgumentException otherwise). A new
    // input holds no value (kNoFuzzyValue) until it is set.
    void AddInputVariable(LinguisticVariable variable);
    void AddOutputVariable(LinguisticVariable variable);

    // Parses the text against the variables added so far and stores the rule. A name already
    // used, or a text that names an unknown variable or label or breaks the grammar, throws an
    // ArgumentException and stores nothing. The reference stays valid as long as the system.
    const FuzzyRule& NewRule(std::string name, std::string text);

    // The input variable of that name; null when it is not one.
    const LinguisticVariable* GetInputVariable(std::string_view name) const;
    // Any variable; a KeyNotFoundException "<name> is not a variable." when unknown.
    const LinguisticVariable& GetLinguisticVariable(std::string_view name) const;

    // Sets an input's current value; a KeyNotFoundException "<name> is not an input variable."
    // for another name.
    void SetInput(std::string_view name, float value);
    // Checks every name first, then sets them all.
    void SetInputs(std::span<const std::pair<std::string_view, float>> values);
    float GetInput(std::string_view name) const;

    // The values of the named outputs (errors as InferenceOutputs::Request).
    std::map<std::string, float, std::less<>> Evaluate(std::span<const std::string_view> names,
                                                       float defaultValue) const;
    // Evaluates the outputs' requested outputs into them, allocating nothing.
    void Evaluate(float defaultValue, InferenceOutputs& outputs) const;

    // The firing strength of one of this system's rules for the current inputs.
    float FiringStrength(const FuzzyRule& rule) const { return rule.Strength(inputValues_, norm_, conorm_); }

    DefuzzificationMethod Method() const { return method_; }
    const std::deque<FuzzyRule>& Rules() const { return rules_; }
    const std::vector<std::string>& InputVariables() const { return inputNames_; }
    const std::vector<std::string>& OutputVariables() const { return outputNames_; }

private:
    friend class InferenceOutputs;

    struct Entry {
        bool isInput;
        std::size_t slot;
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    const LinguisticVariable* FindInput(std::string_view name, std::size_t& slot) const override;
    const LinguisticVariable* FindOutput(std::string_view name, std::size_t& slot) const override;
    void AddVariable(LinguisticVariable variable, bool isInput);
    // The slot of the input (output) of that name; none when there is no such input (output).
    std::optional<std::size_t> InputSlot(std::string_view name) const;
    std::optional<std::size_t> OutputSlot(std::string_view name) const;
    float Output(std::size_t slot, float defaultValue) const;

    DefuzzificationMethod method_;
    AndOperator norm_;
    OrOperator conorm_;
    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> names_;
    std::vector<LinguisticVariable> inputs_;
    std::vector<LinguisticVariable> outputs_;
    std::vector<std::string> inputNames_;
    std::vector<std::string> outputNames_;
    std::vector<float> inputValues_;
    std::deque<FuzzyRule> rules_;
    std::unordered_set<std::string, NameHash, std::equal_to<>> ruleNames_;
    std::vector<std::vector<const FuzzyRule*>> rulesByOutput_;
};

} // namespace Korvo3D
