/*
 * Checks variables and labels as they are built, so that code using a finished variable can rely
 * on one-word names, an ordered finite range and shapes that lie inside it. The constructor fixes
 * the name and range first, and AddLabel tests each label against them before storing it, so a
 * refused label leaves the variable as it was.
 */
#include "ai/LinguisticVariable.h"

#include "util/Exceptions.h"

#include <charconv>
#include <cmath>

namespace Korvo3D {

namespace {

constexpr std::string_view kKeywords[] = {"IF", "THEN", "IS", "AND", "OR", "NOT"};

// The shortest text that reads back as the same float.
std::string Number(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

bool IsFuzzyName(std::string_view name) {
    if (name.empty() || name.find_first_of(" \t\n\r\f\v()") != std::string_view::npos) {
        return false;
    }
    // The comparison is exact, so IF is refused while if is accepted.
    for (std::string_view keyword : kKeywords) {
        if (name == keyword) {
            return false;
        }
    }
    return true;
}

LinguisticVariable::LinguisticVariable(std::string name, float start, float end)
    : name_(std::move(name)), start_(start), end_(end) {
    // Tests the member, since the parameter has been moved from.
    if (!IsFuzzyName(name_)) {
        throw ArgumentException("\"" + name_ + "\" cannot name a fuzzy variable: a name is one word, not a keyword.");
    }
    // A NaN or infinite end is refused; start equal to end passes as a range of one value.
    if (!(std::isfinite(start) && std::isfinite(end) && start <= end)) {
        throw ArgumentException("Variable " + name_ + ": the range [" + Number(start) + ", " + Number(end) +
                                "] is not an ordered pair of numbers.");
    }
}

LinguisticVariable& LinguisticVariable::AddLabel(std::string name, MembershipFunction shape) {
    const std::string what = "Variable " + name_ + ", label " + name;
    if (!IsFuzzyName(name)) {
        throw ArgumentException(what + ": a label name is one word, not a keyword.");
    }
    if (FindLabel(name) != nullptr) {
        throw ArgumentException(what + ": the variable already has a label of that name.");
    }
    if (!shape.IsWellFormed()) {
        throw ArgumentException(what + ": the corners of its shape are out of order.");
    }
    // Touching the ends is allowed: a shape from 0 to 1 fits the range [0, 1].
    if (shape.LeftLimit() < start_ || shape.RightLimit() > end_) {
        throw ArgumentException(what + ": the shape from " + Number(shape.LeftLimit()) + " to " +
                                Number(shape.RightLimit()) + " lies outside the range [" + Number(start_) + ", " +
                                Number(end_) + "].");
    }
    labels_.push_back({std::move(name), shape});
    return *this;
}

// The pointer leads into labels_, so a later AddLabel that makes the vector grow invalidates it.
const FuzzySet* LinguisticVariable::FindLabel(std::string_view name) const {
    for (const FuzzySet& label : labels_) {
        if (label.name == name) {
            return &label;
        }
    }
    return nullptr;
}

float LinguisticVariable::Membership(std::string_view label, float value) const {
    const FuzzySet* set = FindLabel(label);
    if (set == nullptr) {
        throw ArgumentException("Variable " + name_ + " has no label " + std::string(label) + ".");
    }
    return set->shape.Membership(value);
}

} // namespace Korvo3D
