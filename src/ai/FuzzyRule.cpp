/*
 * Turns a rule's text into a postfix program and runs that program on a small fixed stack.
 * Construction does all the text work: the words are cut, the parser walks them by one method per
 * grammar level, and each variable and label is resolved to a slot, a shape or a centre written
 * straight into the rule. Strength then needs just the input values by slot and two operator
 * choices, with no names and no allocation. The parser tracks nesting and stack height, because
 * Strength itself checks no bounds.
 */
#include "ai/FuzzyRule.h"

#include "util/Exceptions.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace Korvo3D {

namespace {

bool IsSpace(char c) {
    // The cast matters: isspace is undefined for a negative argument other than EOF, which a plain
    // char can be for bytes above 127.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Words split on white space, with each parenthesis a word of its own.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
        } else if (text[i] == '(' || text[i] == ')') {
            words.push_back(text.substr(i, 1));
            ++i;
        } else {
            // A parenthesis ends a word even without a space, so "(A IS B)" gives the five words
            // (, A, IS, B and ).
            const std::size_t start = i;
            while (i < text.size() && !IsSpace(text[i]) && text[i] != '(' && text[i] != ')') {
                ++i;
            }
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

} // namespace

// Recursive descent over the words, emitting the premise in postfix order.
class FuzzyRuleParser {
public:
    FuzzyRuleParser(FuzzyRule& rule, const FuzzyVocabulary& vocabulary)
        : rule_(rule), vocabulary_(vocabulary), words_(Words(rule.text_)) {}

    void Parse() {
        Expect("IF");
        Premise();
        Expect("THEN");
        Conclusion();
        // Without this check, trailing text such as a second conclusion would be silently dropped.
        if (next_ < words_.size()) {
            Fail("unexpected " + Describe(next_) + " after the conclusion");
        }
    }

private:
    void Premise() {
        Term();
        // Emitting Or right after its second operand makes chains left-associative and keeps the
        // stack low. "A OR B OR C" becomes A B Or C Or, which holds at most two values, however
        // long the chain.
        while (Accept("OR")) {
            Term();
            Emit({FuzzyInstruction::Op::Or});
        }
    }

    void Term() {
        Factor();
        while (Accept("AND")) {
            Factor();
            Emit({FuzzyInstruction::Op::And});
        }
    }

    void Factor() {
        // A leading NOT must be followed by a parenthesised group; the negation of a single clause
        // is written after its IS and is handled in Clause.
        if (Accept("NOT")) {
            Group();
            Emit({FuzzyInstruction::Op::Not});
        } else if (Peek() == "(") {
            Group();
        } else {
            Clause();
        }
    }

    void Group() {
        Expect("(");
        // Bounds both the parser's recursion and the stack that Strength will need; the 33rd open
        // level is refused.
        if (++nesting_ > FuzzyRule::kMaxNesting) {
            Fail("groups nest deeper than " + std::to_string(FuzzyRule::kMaxNesting));
        }
        Premise();
        Expect(")");
        --nesting_;
    }

    void Clause() {
        std::size_t slot = 0;
        const LinguisticVariable& variable = Variable(true, slot);
        const bool negated = Accept("NOT");
        FuzzyInstruction clause{negated ? FuzzyInstruction::Op::IsNot : FuzzyInstruction::Op::Is};
        clause.input = slot;
        // The shape is copied into the instruction, so running the rule needs no access to the
        // variable or its label.
        clause.shape = Label(variable).shape;
        Emit(clause);
    }

    void Conclusion() {
        const LinguisticVariable& variable = Variable(false, rule_.outputSlot_);
        const FuzzySet& label = Label(variable);
        rule_.outputVariable_ = variable.Name();
        rule_.outputLabel_ = label.name;
        // The centre is fixed at parse time from the outer corners alone: a label with corners 0,
        // 0, 0.2 and 1 counts as 0.5, wherever its plateau lies.
        rule_.outputCentre_ = label.shape.Centre();
    }

    // "<variable> IS": an input of a clause or the output of the conclusion.
    const LinguisticVariable& Variable(bool input, std::size_t& slot) {
        const std::string_view name = Word(input ? "an input variable" : "an output variable");
        const LinguisticVariable* variable =
            input ? vocabulary_.FindInput(name, slot) : vocabulary_.FindOutput(name, slot);
        if (variable == nullptr) {
            Fail(std::string(name) + (input ? " is not an input variable." : " is not an output variable."));
        }
        Expect("IS");
        return *variable;
    }

    const FuzzySet& Label(const LinguisticVariable& variable) {
        const std::string_view name = Word("a label of " + variable.Name());
        const FuzzySet* label = variable.FindLabel(name);
        if (label == nullptr) {
            Fail(variable.Name() + " has no label " + std::string(name) + ".");
        }
        return *label;
    }

    // Follows the stack height the program will reach.
    void Emit(const FuzzyInstruction& instruction) {
        using Op = FuzzyInstruction::Op;
        if (instruction.op == Op::Is || instruction.op == Op::IsNot) {
            ++height_;
            assert(height_ <= FuzzyRule::kMaxStack);
        } else if (instruction.op == Op::And || instruction.op == Op::Or) {
            // Two operands are replaced by one result, so the height drops by one. Not rewrites
            // the top value in place and leaves the height alone.
            --height_;
        }
        rule_.program_.push_back(instruction);
    }

    // A word that is not a keyword or a parenthesis: a variable or label name.
    std::string_view Word(const std::string& expected) {
        if (next_ >= words_.size() || !IsFuzzyName(words_[next_])) {
            Fail("expected " + expected + ", found " + Describe(next_));
        }
        return words_[next_++];
    }

    // Past the end this is an empty view, which equals no keyword, so callers can test for a word
    // without checking the end first.
    std::string_view Peek() const { return next_ < words_.size() ? words_[next_] : std::string_view{}; }

    // Consumes the word just when it matches exactly, case included; otherwise the position stays
    // put and the caller can try something else.
    bool Accept(std::string_view word) {
        if (Peek() != word) {
            return false;
        }
        ++next_;
        return true;
    }

    void Expect(std::string_view word) {
        if (!Accept(word)) {
            Fail("expected " + std::string(word) + ", found " + Describe(next_));
        }
    }

    std::string Describe(std::size_t index) const {
        return index < words_.size() ? "\"" + std::string(words_[index]) + "\"" : "the end of the text";
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw ArgumentException("Rule \"" + rule_.name_ + "\": " + what);
    }

    FuzzyRule& rule_;
    const FuzzyVocabulary& vocabulary_;
    // Views into the rule's own text, which must stay in place and unchanged while the parser
    // lives.
    std::vector<std::string_view> words_;
    std::size_t next_ = 0;
    int nesting_ = 0;
    int height_ = 0;
};

FuzzyRule::FuzzyRule(std::string name, std::string text, const FuzzyVocabulary& vocabulary)
    : name_(std::move(name)), text_(std::move(text)) {
    // The name and text are already set here, as the parser reads both. A parse error leaves the
    // constructor by exception, so no half-parsed rule comes into being.
    FuzzyRuleParser(*this, vocabulary).Parse();
    program_.shrink_to_fit();
}

float FuzzyRule::Strength(std::span<const float> inputs, AndOperator norm, OrOperator conorm) const {
    float stack[kMaxStack];
    int top = 0;
    for (const FuzzyInstruction& step : program_) {
        switch (step.op) {
        case FuzzyInstruction::Op::Is:
            stack[top++] = step.shape.Membership(inputs[step.input]);
            break;
        case FuzzyInstruction::Op::IsNot:
            stack[top++] = 1 - step.shape.Membership(inputs[step.input]);
            break;
        case FuzzyInstruction::Op::And: {
            const float b = stack[--top];
            float& a = stack[top - 1];
            a = norm == AndOperator::Product ? a * b : std::min(a, b);
            break;
        }
        case FuzzyInstruction::Op::Or: {
            const float b = stack[--top];
            float& a = stack[top - 1];
            a = conorm == OrOperator::Maximum ? std::max(a, b) : a + b - a * b;
            break;
        }
        case FuzzyInstruction::Op::Not:
            stack[top - 1] = 1 - stack[top - 1];
            break;
        }
    }
    // Each operator leaves one value in place of its operands, so a fully parsed premise ends with
    // its result alone at the bottom.
    return stack[0];
}

} // namespace Korvo3D
