/*
 * Holds the variables, input values and rules of a fuzzy model and computes one number per
 * requested output. Variables go in before the rules that name them, since a rule is parsed
 * against them and keeps their slots; then come the input values, a request for outputs and an
 * evaluation. A slot is a variable's position in its list, and the lists of names, values and
 * rules run parallel to it. Evaluation visits the rules that conclude in a requested output and
 * weighs each conclusion's centre by its firing strength.
 */
#include "ai/InferenceSystem.h"

#include "util/Exceptions.h"

#include <algorithm>
#include <cassert>

namespace Korvo3D {

InferenceOutputs::InferenceOutputs(const InferenceSystem& system) : system_(&system) {
    const std::size_t outputs = system.outputs_.size();
    requested_.reserve(outputs);
    isWanted_.assign(outputs, 0);
    values_.assign(outputs, 0);
}

void InferenceOutputs::Request(std::span<const std::string_view> names) {
    assert(system_ != nullptr && "outputs made for no system");
    if (names.empty()) {
        throw ArgumentException("No outputs were requested.", "variableNames");
    }
    if (IsCurrentRequest(names)) {
        return; // the opponent asks for much the same outputs every time
    }
    // Checks all names before touching any state, so an unknown one leaves the previous request
    // intact.
    for (std::string_view name : names) {
        if (!system_->OutputSlot(name)) {
            throw KeyNotFoundException(std::string(name) + " is not an output variable.");
        }
    }
    const std::size_t outputs = system_->outputs_.size();
    if (values_.size() != outputs) { // outputs were added since this object was made
        requested_.reserve(outputs);
        // This must precede the marking below, which indexes by slots that may lie beyond the old
        // size; the added flags start at 0.
        isWanted_.resize(outputs);
        values_.resize(outputs);
    }
    // Clears just the flags that the last request set. The values are not reset, so an evaluation
    // has to follow before they are read.
    for (std::size_t slot : requested_) {
        isWanted_[slot] = 0;
    }
    requested_.clear();
    for (std::string_view name : names) {
        const std::size_t slot = *system_->OutputSlot(name);
        // A repeated name is kept once, at its first position: a request for A, B, A stores A and
        // B.
        if (!isWanted_[slot]) {
            isWanted_[slot] = 1;
            requested_.push_back(slot);
        }
    }
}

bool InferenceOutputs::IsCurrentRequest(std::span<const std::string_view> names) const {
    // Order counts as well as content. A list with duplicates is longer than what was stored for
    // it, so it fails here and takes the full path again, with the same result.
    if (names.size() != requested_.size() || values_.size() != system_->outputs_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != NameAt(i)) {
            return false;
        }
    }
    return true;
}

std::string_view InferenceOutputs::NameAt(std::size_t index) const {
    return system_->outputNames_[requested_[index]];
}

std::optional<float> InferenceOutputs::Find(std::string_view name) const {
    if (system_ == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::size_t> slot = system_->OutputSlot(name);
    // A slot past the flags belongs to an output added after this object was sized; like an output
    // that was not requested, it yields no value.
    if (!slot || *slot >= isWanted_.size() || !isWanted_[*slot]) {
        return std::nullopt;
    }
    return values_[*slot];
}

std::map<std::string, float, std::less<>> InferenceOutputs::ToMap() const {
    std::map<std::string, float, std::less<>> map;
    for (std::size_t i = 0; i < Size(); ++i) {
        // The names are copied into strings, so the map stays valid after this object and the
        // system are gone.
        map.emplace(NameAt(i), ValueAt(i));
    }
    return map;
}

void InferenceSystem::AddVariable(LinguisticVariable variable, bool isInput) {
    auto& variables = isInput ? inputs_ : outputs_;
    const std::size_t slot = variables.size();
    // Inputs and outputs share one set of names, so an input and an output cannot have the same
    // name. The throw comes before any list has grown, which keeps them parallel.
    if (!names_.emplace(variable.Name(), Entry{isInput, slot}).second) {
        throw ArgumentException("The system already has a variable " + variable.Name() + ".");
    }
    if (isInput) {
        inputNames_.push_back(variable.Name());
        // Until it is set, an input matches no label: its clauses give 0 and its negated clauses
        // give 1.
        inputValues_.push_back(kNoFuzzyValue);
    } else {
        outputNames_.push_back(variable.Name());
        rulesByOutput_.emplace_back();
    }
    variables.push_back(std::move(variable));
}

void InferenceSystem::AddInputVariable(LinguisticVariable variable) {
    AddVariable(std::move(variable), true);
}

void InferenceSystem::AddOutputVariable(LinguisticVariable variable) {
    AddVariable(std::move(variable), false);
}

const FuzzyRule& InferenceSystem::NewRule(std::string name, std::string text) {
    if (ruleNames_.contains(name)) {
        throw ArgumentException("Rule \"" + name + "\": the system already has a rule of that name.");
    }
    // Parsing may throw, so it comes before the name is recorded; a faulty rule then leaves the
    // system unchanged and its name free. The name is copied here because it is moved on the next
    // line.
    FuzzyRule rule(name, std::move(text), *this);
    ruleNames_.insert(std::move(name));
    rules_.push_back(std::move(rule));
    const FuzzyRule& stored = rules_.back();
    // The index keeps the rule's address, so the container of rules must not relocate its elements
    // as it grows.
    rulesByOutput_[stored.OutputSlot()].push_back(&stored);
    return stored;
}

namespace {

// The variable in a found slot (and the slot), or null.
const LinguisticVariable* InSlot(const std::vector<LinguisticVariable>& variables, std::optional<std::size_t> found,
                                 std::size_t& slot) {
    // When nothing was found, the caller's slot keeps its old value, so the pointer has to be
    // tested before the slot is used.
    if (!found) {
        return nullptr;
    }
    slot = *found;
    return &variables[slot];
}

} // namespace

const LinguisticVariable* InferenceSystem::FindInput(std::string_view name, std::size_t& slot) const {
    return InSlot(inputs_, InputSlot(name), slot);
}

const LinguisticVariable* InferenceSystem::FindOutput(std::string_view name, std::size_t& slot) const {
    return InSlot(outputs_, OutputSlot(name), slot);
}

std::optional<std::size_t> InferenceSystem::InputSlot(std::string_view name) const {
    const auto found = names_.find(name);
    return found != names_.end() && found->second.isInput ? std::optional(found->second.slot) : std::nullopt;
}

std::optional<std::size_t> InferenceSystem::OutputSlot(std::string_view name) const {
    const auto found = names_.find(name);
    return found != names_.end() && !found->second.isInput ? std::optional(found->second.slot) : std::nullopt;
}

const LinguisticVariable* InferenceSystem::GetInputVariable(std::string_view name) const {
    std::size_t slot = 0;
    return FindInput(name, slot);
}

const LinguisticVariable& InferenceSystem::GetLinguisticVariable(std::string_view name) const {
    const auto found = names_.find(name);
    if (found == names_.end()) {
        throw KeyNotFoundException(std::string(name) + " is not a variable.");
    }
    // The reference points into a vector, so adding another variable of the same kind can
    // invalidate it.
    return found->second.isInput ? inputs_[found->second.slot] : outputs_[found->second.slot];
}

void InferenceSystem::SetInput(std::string_view name, float value) {
    const std::optional<std::size_t> slot = InputSlot(name);
    if (!slot) {
        throw KeyNotFoundException(std::string(name) + " is not an input variable.");
    }
    inputValues_[*slot] = value;
}

void InferenceSystem::SetInputs(std::span<const std::pair<std::string_view, float>> values) {
    // The first pass looks up all names and the second writes, so an unknown name changes no
    // input. If a name occurs twice, the later value wins.
    for (const auto& [name, value] : values) {
        if (!InputSlot(name)) {
            throw KeyNotFoundException(std::string(name) + " is not an input variable.");
        }
    }
    for (const auto& [name, value] : values) {
        inputValues_[*InputSlot(name)] = value;
    }
}

float InferenceSystem::GetInput(std::string_view name) const {
    const std::optional<std::size_t> slot = InputSlot(name);
    if (!slot) {
        throw KeyNotFoundException(std::string(name) + " is not an input variable.");
    }
    return inputValues_[*slot];
}

std::map<std::string, float, std::less<>> InferenceSystem::Evaluate(std::span<const std::string_view> names,
                                                                    float defaultValue) const {
    InferenceOutputs outputs(*this);
    outputs.Request(names);
    Evaluate(defaultValue, outputs);
    return outputs.ToMap();
}

void InferenceSystem::Evaluate(float defaultValue, InferenceOutputs& outputs) const {
    // The request is stored as slots, which have meaning just within the system that gave them
    // out.
    assert(outputs.system_ == this && "outputs made for another system");
    for (std::size_t slot : outputs.requested_) {
        outputs.values_[slot] = Output(slot, defaultValue);
    }
}

float InferenceSystem::Output(std::size_t slot, float defaultValue) const {
    float weighted = 0;
    float strengths = 0;
    int fired = 0;
    for (const FuzzyRule* rule : rulesByOutput_[slot]) {
        const float strength = FiringStrength(*rule);
        // A rule whose centre is 0 still counts as fired: it adds nothing to the weighted sum, but
        // it pulls an average towards 0 and keeps the default from being returned.
        if (strength > 0) {
            weighted += strength * rule->OutputCentre();
            strengths += strength;
            ++fired;
        }
    }
    // Returning here also keeps the average from dividing by zero.
    if (fired < 1) {
        return defaultValue;
    }
    // With strengths 0.8 and 0.4 on centres 1 and 0.5, the weighted sum is 1.0 and the strengths
    // add up to 1.2. Average gives about 0.83 and Sum gives 1.0; ClampedSum also gives 1.0 unless
    // the variable's range ends below that. Sums grow with the number of agreeing rules, whereas
    // an average stays between the lowest and highest centre.
    switch (method_) {
    case DefuzzificationMethod::Average:
        return weighted / strengths;
    case DefuzzificationMethod::Sum:
        return weighted;
    case DefuzzificationMethod::ClampedSum:
        return std::clamp(weighted, outputs_[slot].Start(), outputs_[slot].End());
    }
    return defaultValue;
}

} // namespace Korvo3D
