/*
 * Builds the word lists that fuzzy rules may use out of enumeration names and checks rule texts
 * against them. NamesOf turns an enumeration into labels, InputKinds pairs those labels with the
 * fields of AIFighterVariables, and Inputs files them under the fighter's own and the opponent's
 * variable names. CheckRule cuts a text into words and tests what stands around each IS through
 * the same public lookups that other callers use. The tables are function-local statics built on
 * first use and not changed afterwards, so the spans handed out stay valid.
 */
#include "definitions/AIRuleVocabulary.h"

#include "definitions/AIEnums.h"
#include "definitions/AIRule.h"
#include "definitions/MoveEnums.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Korvo3D {

namespace {

using Labels = std::vector<std::string_view>;

// The names of an enumeration's values, without those given.
template <class Enum> Labels NamesOf(std::initializer_list<Enum> without = {}) {
    // Holds views, not copies: the strings behind EnumNames must live as long as the lists, which
    // Inputs and OutputLabels keep for the rest of the program.
    Labels labels;
    for (const auto& [value, name] : EnumNames(Enum{})) {
        if (std::find(without.begin(), without.end(), value) == without.end()) {
            labels.push_back(name);
        }
    }
    return labels;
}

// Names a variable by its field in AIFighterVariables rather than by its text, so one entry serves
// both the fighter's own name and the opponent's.
struct InputKind {
    std::string_view AIFighterVariables::*variable;
    Labels labels;
};

// Lists twenty fields, which Inputs doubles to forty variables. Values such as Any and Other are
// left out for the enumerations that pass them to NamesOf, so a rule that uses them as a label
// there is rejected.
std::vector<InputKind> InputKinds() {
    const Labels boolean = NamesOf<AIBoolean>();
    const Labels gauge = NamesOf<GaugeUsage>({GaugeUsage::Any});
    const Labels speed = NamesOf<FrameSpeed>({FrameSpeed::Any});
    const Labels distance = NamesOf<CharacterDistance>({CharacterDistance::Any, CharacterDistance::Other});
    return {
        {&AIFighterVariables::attacking, boolean},
        {&AIFighterVariables::attackType, NamesOf<AttackType>()},
        {&AIFighterVariables::damage, NamesOf<AIDamage>({AIDamage::Any})},
        {&AIFighterVariables::gaugeUsage, gauge},
        {&AIFighterVariables::hitType, NamesOf<HitType>()},
        {&AIFighterVariables::startupSpeed, speed},
        {&AIFighterVariables::recoverySpeed, speed},
        {&AIFighterVariables::hitConfirmType, NamesOf<HitConfirmType>()},
        {&AIFighterVariables::frameData, NamesOf<CurrentFrameData>({CurrentFrameData::Any})},
        {&AIFighterVariables::preferableDistance, distance},
        {&AIFighterVariables::blocking, NamesOf<AIBlocking>()},
        {&AIFighterVariables::distance, distance},
        {&AIFighterVariables::down, boolean},
        {&AIFighterVariables::gauge, gauge},
        {&AIFighterVariables::health, NamesOf<HealthStatus>()},
        {&AIFighterVariables::horizontalMovement, NamesOf<AIHorizontalMovement>()},
        {&AIFighterVariables::horizontalMovementSpeed, NamesOf<AIMovementSpeed>({AIMovementSpeed::Any})},
        {&AIFighterVariables::jumpArc, NamesOf<JumpArc>({JumpArc::Any, JumpArc::Other})},
        {&AIFighterVariables::stunned, boolean},
        {&AIFighterVariables::verticalMovement, NamesOf<AIVerticalMovement>()},
    };
}

const std::map<std::string_view, Labels, std::less<>>& Inputs() {
    static const auto inputs = [] {
        std::map<std::string_view, Labels, std::less<>> made;
        for (const InputKind& kind : InputKinds()) {
            // The key is a view of the name held by AICondition, so that name must outlive the
            // map. emplace keeps the first entry if two variables ever had the same name.
            made.emplace(AICondition::SelfVariables.*kind.variable, kind.labels);
            made.emplace(AICondition::OpponentVariables.*kind.variable, kind.labels);
        }
        return made;
    }();
    return inputs;
}

bool Contains(std::span<const std::string_view> labels, std::string_view label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// The words of a text; parentheses are words of their own.
std::vector<std::string_view> Words(std::string_view text) {
    // The words are views into the text and must not outlive it. "(V IS L)" gives five words: "(",
    // "V", "IS", "L" and ")".
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (c == '(' || c == ')') {
            words.push_back(text.substr(i++, 1));
        } else {
            const std::size_t end = text.find_first_of(" \t\n\r()", i);
            // A word that runs to the end of the text has no separator after it, so npos is
            // handled apart and i jumps to the size, which ends the loop.
            words.push_back(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
            i = end == std::string_view::npos ? text.size() : end;
        }
    }
    return words;
}

std::string Quoted(std::string_view word) {
    return "\"" + std::string(word) + "\"";
}

} // namespace

std::span<const std::string_view> AIRuleVocabulary::InputLabels(std::string_view variable) {
    // An unknown name yields an empty span, and IsInput relies on that: an input registered
    // without labels would count as unknown too.
    const auto found = Inputs().find(variable);
    return found != Inputs().end() ? std::span<const std::string_view>(found->second)
                                   : std::span<const std::string_view>();
}

bool AIRuleVocabulary::IsOutput(std::string_view name) {
    return Contains(AIReaction::AllReactions, name);
}

std::span<const std::string_view> AIRuleVocabulary::OutputLabels() {
    static const Labels labels = NamesOf<AIDesirability>();
    return labels;
}

// Looks at each IS and judges the word before it and the label after it, returning at the first
// fault. The words that join clauses are not examined.
std::string AIRuleVocabulary::CheckRule(std::string_view text) {
    const std::vector<std::string_view> words = Words(text);
    bool conclusion = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "THEN") {
            conclusion = true;
        }
        if (words[i] != "IS") {
            continue;
        }
        // Guards the reads of words[i - 1] and words[i + 1] below.
        if (i == 0 || i + 1 == words.size()) {
            return "IS without a variable or a label";
        }
        const std::string_view variable = words[i - 1];
        // NOT is skipped only before THEN. In "IF V IS NOT L THEN" the IS is word 2, so the label
        // is word 4; after THEN, a NOT is itself tested as the label.
        const std::size_t at = words[i + 1] == "NOT" && !conclusion ? i + 2 : i + 1;
        // A text that ends in "IS NOT" puts at one past the last word; the empty label stands in,
        // so nothing is read out of range.
        const std::string_view label = at < words.size() ? words[at] : std::string_view();
        if (conclusion && !IsOutput(variable)) {
            return Quoted(variable) + " is not a reaction";
        }
        if (!conclusion && !IsInput(variable)) {
            return Quoted(variable) + (IsOutput(variable) ? " is a reaction, tested before THEN" : " is no variable");
        }
        // Comes after the name tests, so an unknown variable is reported as such and not as a
        // missing label.
        if (!Contains(conclusion ? OutputLabels() : InputLabels(variable), label)) {
            return Quoted(variable) + " has no label " + Quoted(label);
        }
    }
    return conclusion ? std::string() : "no THEN";
}

} // namespace Korvo3D
