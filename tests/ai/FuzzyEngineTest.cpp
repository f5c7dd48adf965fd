/*
 * Checks the fuzzy inference engine from the bottom up: membership shapes, labels on variables,
 * parsing of rule text, and the step from fired rules to output values. FuzzyWorld builds one
 * small system with fixed inputs, so the expected numbers can be worked out by hand. The system
 * tests add rules to it as text and then read a firing strength or a defuzzified output. Variables
 * have to be added before rules, since a rule that names an unknown variable or label is refused,
 * and results follow the inputs held at the moment of evaluation.
 */
#include "ai/InferenceSystem.h"
#include "util/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using Shape = MembershipFunction;

TEST(FuzzyMembership, EachShapeByHand) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Shape shape;
        float x;
        float expected;
    };
    // Two equal corners make a vertical edge, and the shared corner counts as plateau:
    // Trapezoid(2, 2, 4, 5) gives 1 at 2 and 0 at 1.999, where a plain slope formula would divide
    // by 2 - 2. The last three rows hold that a missing value or NaN belongs to no shape, even one
    // whose plateau starts at kNoFuzzyValue.
    const Case cases[] = {
        {"trapezoid below", Shape::Trapezoid(1, 2, 4, 6), 0.5f, 0},
        {"trapezoid at its first corner", Shape::Trapezoid(1, 2, 4, 6), 1, 0},
        {"trapezoid rising", Shape::Trapezoid(1, 2, 4, 6), 1.5f, 0.5f},
        {"trapezoid plateau start", Shape::Trapezoid(1, 2, 4, 6), 2, 1},
        {"trapezoid plateau end", Shape::Trapezoid(1, 2, 4, 6), 4, 1},
        {"trapezoid falling", Shape::Trapezoid(1, 2, 4, 6), 5.5f, 0.25f},
        {"trapezoid at its last corner", Shape::Trapezoid(1, 2, 4, 6), 6, 0},
        {"trapezoid above", Shape::Trapezoid(1, 2, 4, 6), 7, 0},
        {"vertical left edge", Shape::Trapezoid(2, 2, 4, 5), 2, 1},
        {"left of a vertical edge", Shape::Trapezoid(2, 2, 4, 5), 1.999f, 0},
        {"vertical right edge", Shape::Trapezoid(1, 2, 4, 4), 4, 1},
        {"right of a vertical edge", Shape::Trapezoid(1, 2, 4, 4), 4.001f, 0},
        {"triangle rising", Shape::Triangle(0, 1, 3), 0.5f, 0.5f},
        {"triangle peak", Shape::Triangle(0, 1, 3), 1, 1},
        {"triangle falling", Shape::Triangle(0, 1, 3), 2.5f, 0.25f},
        {"singleton at its value", Shape::Singleton(1), 1, 1},
        {"singleton beside its value", Shape::Singleton(1), 1.0001f, 0},
        {"no value, even where a shape reaches the lowest float", Shape::Trapezoid(kNoFuzzyValue, kNoFuzzyValue, 1, 2),
         kNoFuzzyValue, 0},
        {"no value in a singleton", Shape::Singleton(0), kNoFuzzyValue, 0},
        {"not a number", Shape::Trapezoid(-10, -10, 10, 10), nan, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.shape.Membership(c.x), c.expected) << c.what;
    }
    // The centre is the midpoint of the outer corners, (-1 + 0.15) / 2 = -0.425, wherever the
    // plateau lies. Rules contribute this number to their output, so a change to it shifts the
    // defuzzified results below.
    EXPECT_FLOAT_EQ(Shape::Trapezoid(-1, 0, 0, 0.15f).Centre(), -0.425f);
    EXPECT_FLOAT_EQ(Shape::Singleton(3).Centre(), 3);
}

// Turns an exception into its message so that tables can compare plain strings. An action that
// throws nothing yields "no error", which then shows up as a mismatch instead of passing
// unnoticed.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

TEST(FuzzyVariable, RefusesLabelsItCannotHold) {
    // Builds a deferred action: the variable is created and labelled only when ErrorOf runs it, so
    // the exception is thrown inside its try block. Label and shape are captured by value because
    // the action outlives this call. "Taken" is added first to give the duplicate case something
    // to collide with.
    const auto withLabel = [](std::string label, Shape shape) {
        return [label, shape] {
            LinguisticVariable variable("v", 0, 1);
            variable.AddLabel("Taken", Shape::Singleton(0));
            variable.AddLabel(label, shape);
        };
    };
    struct Case {
        std::function<void()> action;
        const char* error;
    };
    // Each row breaks one rule. Twisted stays within [0, 1] and fails on corner order alone, 0.5
    // before 0.3; a singleton reports its value as both ends of its shape; and [0, inf] is refused
    // although 0 is less than infinity, so both ends of a range must be finite.
    const Case cases[] = {
        {withLabel("Wide", Shape::Trapezoid(-0.5f, 0, 1, 1)),
         "Variable v, label Wide: the shape from -0.5 to 1 lies outside the range [0, 1]."},
        {withLabel("High", Shape::Singleton(1.25f)),
         "Variable v, label High: the shape from 1.25 to 1.25 lies outside the range [0, 1]."},
        {withLabel("Twisted", Shape::Triangle(0.5f, 0.3f, 0.6f)),
         "Variable v, label Twisted: the corners of its shape are out of order."},
        {withLabel("Taken", Shape::Singleton(1)),
         "Variable v, label Taken: the variable already has a label of that name."},
        {withLabel("NOT", Shape::Singleton(1)), "Variable v, label NOT: a label name is one word, not a keyword."},
        {withLabel("a(b)", Shape::Singleton(1)), "Variable v, label a(b): a label name is one word, not a keyword."},
        {[] { LinguisticVariable("two words", 0, 1); },
         "\"two words\" cannot name a fuzzy variable: a name is one word, not a keyword."},
        {[] { LinguisticVariable("v", 1, 0); }, "Variable v: the range [1, 0] is not an ordered pair of numbers."},
        {[] { LinguisticVariable("v", 0, std::numeric_limits<float>::infinity()); },
         "Variable v: the range [0, inf] is not an ordered pair of numbers."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.action), c.error);
    }
}

// x over [0, 10] with four labels, y a truth value, and two outputs with three labels whose
// centres are -0.4, 0.5 and 1.4.
struct FuzzyWorld {
    explicit FuzzyWorld(DefuzzificationMethod method = DefuzzificationMethod::Average,
                        AndOperator norm = AndOperator::Product, OrOperator conorm = OrOperator::Maximum)
        : system(method, norm, conorm) {
        LinguisticVariable x("x", 0, 10);
        // At x = 3, Low is on its falling edge, (4 - 3) / (4 - 2) = 0.5, and Mid on its rising
        // edge, (3 - 2) / (5 - 2) = 1/3. High only starts at 6 and Spot exists only at 5, so both
        // give 0.
        x.AddLabel("Low", Shape::Trapezoid(0, 0, 2, 4))
            .AddLabel("Mid", Shape::Triangle(2, 5, 8))
            .AddLabel("High", Shape::Trapezoid(6, 8, 10, 10))
            .AddLabel("Spot", Shape::Singleton(5));
        system.AddInputVariable(std::move(x));
        LinguisticVariable y("y", -1, 1);
        y.AddLabel("TRUE", Shape::Singleton(0)).AddLabel("FALSE", Shape::Singleton(1));
        system.AddInputVariable(std::move(y));
        // Both outputs carry the same labels, so a test can aim a rule at one and check that the
        // other stays unaffected.
        for (const char* name : {"out", "other"}) {
            LinguisticVariable out(name, -1, 2);
            out.AddLabel("Bad", Shape::Trapezoid(-1, 0, 0, 0.2f))
                .AddLabel("Half", Shape::Triangle(0.25f, 0.5f, 0.75f))
                .AddLabel("Top", Shape::Trapezoid(0.8f, 1, 1, 2));
            system.AddOutputVariable(std::move(out));
        }
        // Low 0.5, Mid 1/3, High 0, Spot 0; TRUE 1, FALSE 0.
        system.SetInput("x", 3);
        system.SetInput("y", 0);
    }

    // Wraps the premise in a complete rule, since only whole rules can be parsed; the conclusion
    // plays no part in the strength. The rule stays in the system, and a name may be used once, so
    // the counter gives each call a new one: r1, r2 and so on.
    float Strength(const std::string& premise) {
        const FuzzyRule& rule = system.NewRule("r" + std::to_string(++rules), "IF " + premise + " THEN out IS Half");
        return system.FiringStrength(rule);
    }

    // The default of -7 lies outside the range [-1, 2] of the output, so a result that fell back
    // to it cannot be mistaken for a computed one.
    float Out(float defaultValue = -7) {
        static constexpr std::string_view names[] = {"out"};
        return system.Evaluate(names, defaultValue).at("out");
    }

    InferenceSystem system;
    int rules = 0;
};

// GoogleTest constructs a new fixture for each test, so rules and inputs set in one test do not
// reach the next. The system here uses the default operators: Average, Product and Maximum.
class FuzzySystemTest : public ::testing::Test, protected FuzzyWorld {};

TEST_F(FuzzySystemTest, OperatorsCombineMemberships) {
    struct Case {
        const char* premise;
        float expected;
    };
    // With the default operators AND multiplies, 0.5 x 1/3, OR takes the larger, max(0.5, 1/3) =
    // 0.5, and NOT is 1 minus the strength of its operand. The uneven spaces in some premises are
    // deliberate input: the parser has to skip them.
    const Case cases[] = {
        {"x IS Low", 0.5f},
        {"x IS NOT Mid", 2.0f / 3},
        {"x IS Low AND x IS Mid", 0.5f / 3},
        {"x IS Low OR x IS Mid", 0.5f},
        {"NOT (x IS Mid)", 2.0f / 3},
        {"NOT  (x IS Low AND y IS TRUE) ", 0.5f},
        {"NOT (NOT (x IS Low))", 0.5f},
        {"((x IS Mid))", 1.0f / 3},
        // AND binds tighter than OR: TRUE OR (Low AND Mid), not (TRUE OR Low) AND Mid.
        {"y IS TRUE OR x IS Low AND x IS Mid", 1},
        {"(y IS TRUE OR x IS Low) AND x IS Mid", 1.0f / 3},
        {"x IS High OR x IS Spot", 0},
        {"y IS FALSE OR  NOT  (y IS TRUE) ", 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Strength(c.premise), c.expected) << c.premise;
    }
}

TEST_F(FuzzySystemTest, AnInputWithoutAValueHasNoMembership) {
    // Each label now has membership 0, so a negated condition is fully true: 1 - 0 = 1. A rule
    // with NOT therefore fires on an input that has no value.
    system.SetInput("x", kNoFuzzyValue);
    EXPECT_EQ(Strength("x IS Low"), 0);
    EXPECT_EQ(Strength("x IS NOT Low"), 1);
    EXPECT_EQ(Strength("NOT (x IS High OR x IS Spot)"), 1);
}

TEST(FuzzyOperators, TheGivenOperatorsAreUsed) {
    // Both operators differ from the defaults, and so do the results: the minimum gives 1/3 where
    // the product gives 1/6, and the probabilistic sum a + b - ab gives 2/3 where the maximum
    // gives 1/2. A constructor argument that was ignored would show.
    FuzzyWorld w(DefuzzificationMethod::Average, AndOperator::Minimum, OrOperator::ProbabilisticSum);
    EXPECT_FLOAT_EQ(w.Strength("x IS Low AND x IS Mid"), 1.0f / 3);
    EXPECT_FLOAT_EQ(w.Strength("x IS Low OR x IS Mid"), 0.5f + 1.0f / 3 - 0.5f / 3);
}

TEST_F(FuzzySystemTest, ParseErrorsNameTheRuleAndTheFault) {
    std::string deep = "x IS Low";
    // Adds one pair of parentheses more than the parser accepts, 33 for a limit of 32.
    for (int i = 0; i < FuzzyRule::kMaxNesting + 1; ++i) {
        deep = "(" + deep + ")";
    }
    struct Case {
        std::string text;
        std::string error;
    };
    // Keywords are case-sensitive, and NOT has two places: after IS, where a label must follow,
    // and before a group, where an opening parenthesis must follow. That is why "NOT x IS Low" is
    // refused while "x IS NOT Low" parses.
    const Case cases[] = {
        {"", "expected IF, found the end of the text"},
        {"if x IS Low THEN out IS Half", "expected IF, found \"if\""},
        {"IF x IS Low", "expected THEN, found the end of the text"},
        {"IF z IS Low THEN out IS Half", "z is not an input variable."},
        {"IF out IS Half THEN out IS Half", "out is not an input variable."},
        {"IF x IS Huge THEN out IS Half", "x has no label Huge."},
        {"IF x IS NOT THEN out IS Half", "expected a label of x, found \"THEN\""},
        {"IF x Low THEN out IS Half", "expected IS, found \"Low\""},
        {"IF x IS Low AND THEN out IS Half", "expected an input variable, found \"THEN\""},
        {"IF NOT x IS Low THEN out IS Half", "expected (, found \"x\""},
        {"IF (x IS Low THEN out IS Half", "expected ), found \"THEN\""},
        {"IF x IS Low) THEN out IS Half", "expected THEN, found \")\""},
        {"IF x IS Low THEN x IS Low", "x is not an output variable."},
        {"IF x IS Low THEN out IS Best", "out has no label Best."},
        {"IF x IS Low THEN out IS Half AND", "unexpected \"AND\" after the conclusion"},
        {"IF " + deep + " THEN out IS Half", "groups nest deeper than 32"},
    };
    for (const Case& c : cases) {
        // The same rule name serves for each row, which works only because a refused rule leaves
        // its name unused.
        EXPECT_EQ(ErrorOf([&] { system.NewRule("bad", c.text); }), "Rule \"bad\": " + c.error) << c.text;
    }
    EXPECT_TRUE(system.Rules().empty()) << "a refused rule is not stored";
    // Cutting the first and last character removes one pair of parentheses and leaves exactly 32.
    // This rule is stored, which sets up the duplicate check that follows, so the order of these
    // checks matters.
    EXPECT_EQ(system.NewRule("bad", "IF " + deep.substr(1, deep.size() - 2) + " THEN out IS Half").Name(), "bad")
        << "32 levels are allowed, and the name is free again";
    EXPECT_EQ(ErrorOf([&] { system.NewRule("bad", "IF x IS Low THEN out IS Half"); }),
              "Rule \"bad\": the system already has a rule of that name.");
}

TEST_F(FuzzySystemTest, ARuleKnowsItsConclusion) {
    const FuzzyRule& rule = system.NewRule("r", "IF  (x IS Low) THEN other IS Top");
    EXPECT_EQ(rule.OutputVariable(), "other");
    EXPECT_EQ(rule.OutputLabel(), "Top");
    EXPECT_FLOAT_EQ(rule.OutputCentre(), 1.4f);
    // The text comes back as it was given, double space included.
    EXPECT_EQ(rule.Text(), "IF  (x IS Low) THEN other IS Top");
}

TEST_F(FuzzySystemTest, AverageIsTheStrengthWeightedMeanOfTheCentres) {
    system.NewRule("low", "IF x IS Low THEN out IS Top");   // 0.5 x 1.4
    system.NewRule("mid", "IF x IS Mid THEN out IS Half");  // 1/3 x 0.5
    system.NewRule("high", "IF x IS High THEN out IS Bad"); // does not fire
    // In numbers, (0.7 + 0.1667) / (0.5 + 0.3333) = 1.04. A rule of strength 0 adds nothing to
    // either sum, so Bad does not pull the mean down.
    EXPECT_FLOAT_EQ(Out(), (0.5f * 1.4f + 0.5f / 3) / (0.5f + 1.0f / 3));
}

TEST_F(FuzzySystemTest, AverageOfOneLabelIsItsCentreWhateverTheStrength) {
    system.NewRule("weak", "IF x IS Mid THEN out IS Half");
    system.NewRule("weaker", "IF x IS Mid AND x IS Low THEN out IS Half");
    // The strengths are 1/3 and 1/3 x 1/2 = 1/6, which gives (1/6 + 1/12) / (1/3 + 1/6) = 0.5.
    // Dividing by the total strength cancels it out.
    EXPECT_FLOAT_EQ(Out(), 0.5f);
}

TEST_F(FuzzySystemTest, AnOutputNoRuleFiredHasTheDefaultValue) {
    system.NewRule("high", "IF x IS High THEN out IS Top");
    system.NewRule("other", "IF x IS Low THEN other IS Top");
    // With a total strength of 0 the weighted mean would be 0 / 0, so the default has to step in.
    // The rule for the other output does fire, but it does not count for this one.
    EXPECT_EQ(Out(0.3f), 0.3f) << "its only rule has strength 0";
    static constexpr std::string_view both[] = {"other", "out"};
    const auto values = system.Evaluate(both, 0.3f);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(values.at("other"), 1.4f);
}

// Rules whose strengths add up past the output's range: 0.5 x 1.4 + 1/3 x 0.5 + 1 x 1.4 + 1 x 1.4.
class FuzzySumTest : public ::testing::TestWithParam<std::pair<DefuzzificationMethod, float>> {};

// The strengths are 0.5, 1/3, 1 and 1. Sum gives about 3.667, ClampedSum cuts that to 2, the upper
// end of the output's range, and Average divides it by 2.833 for about 1.294. Rule names may hold
// spaces, unlike the names of variables and labels.
TEST_P(FuzzySumTest, SumsAreClampedOnlyWhenAsked) {
    FuzzyWorld s(GetParam().first);
    s.system.NewRule("low", "IF x IS Low THEN out IS Top");
    s.system.NewRule("mid", "IF x IS Mid THEN out IS Half");
    s.system.NewRule("true", "IF y IS TRUE THEN out IS Top");
    s.system.NewRule("not false", "IF y IS NOT FALSE THEN out IS Top");
    EXPECT_FLOAT_EQ(s.Out(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Methods, FuzzySumTest,
                         ::testing::Values(std::pair(DefuzzificationMethod::Sum, 0.7f + 0.5f / 3 + 2.8f),
                                           std::pair(DefuzzificationMethod::ClampedSum, 2.0f),
                                           std::pair(DefuzzificationMethod::Average,
                                                     (0.7f + 0.5f / 3 + 2.8f) / (0.5f + 1.0f / 3 + 2))));

TEST_F(FuzzySystemTest, NamesThatAreNotInputsOrOutputsAreErrors) {
    // Catches the key error alone. An exception of another type escapes and fails the test, so the
    // type is checked along with the message.
    const auto keyError = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const KeyNotFoundException& e) {
            return std::string(e.what());
        }
        return std::string("no key error");
    };
    EXPECT_EQ(keyError([&] { system.SetInput("nope", 1); }), "nope is not an input variable.");
    EXPECT_EQ(keyError([&] { system.SetInput("out", 1); }), "out is not an input variable.");
    EXPECT_EQ(keyError([&] { system.GetInput("out"); }), "out is not an input variable.");
    // The valid name comes first on purpose: setting values one by one would already have changed
    // x to 9 before reaching the unknown name.
    const std::pair<std::string_view, float> some[] = {{"x", 9}, {"nope", 2}};
    EXPECT_EQ(keyError([&] { system.SetInputs(some); }), "nope is not an input variable.");
    EXPECT_EQ(system.GetInput("x"), 3) << "every name is checked before any is set";

    static constexpr std::string_view input[] = {"out", "x"};
    static constexpr std::string_view empty[] = {""};
    EXPECT_EQ(keyError([&] { system.Evaluate(input, 0); }), "x is not an output variable.");
    EXPECT_EQ(keyError([&] { system.Evaluate(empty, 0); }), " is not an output variable.");
    try {
        // An empty request is an argument error rather than a key error, hence the separate try
        // block. ADD_FAILURE is reached only when nothing was thrown.
        system.Evaluate({}, 0);
        ADD_FAILURE() << "no names";
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "variableNames");
    }

    EXPECT_EQ(keyError([&] { system.GetLinguisticVariable("nope"); }), "nope is not a variable.");
    EXPECT_EQ(system.GetLinguisticVariable("out").Name(), "out");
    // The two lookups treat a miss differently: GetInputVariable returns null, also for an output,
    // while GetLinguisticVariable searches inputs and outputs and throws.
    EXPECT_EQ(system.GetInputVariable("out"), nullptr);
    ASSERT_NE(system.GetInputVariable("x"), nullptr);
    EXPECT_EQ(system.GetInputVariable("x")->Labels().size(), 4u);
    // Names are unique across inputs and outputs together, so an output cannot reuse the name of
    // an input.
    EXPECT_EQ(ErrorOf([&] { system.AddOutputVariable(LinguisticVariable("x", 0, 1)); }),
              "The system already has a variable x.");
}

TEST_F(FuzzySystemTest, OutputsKeepTheirRequestAndCanServeAgain) {
    system.NewRule("low", "IF x IS Low THEN out IS Top");
    InferenceOutputs outputs(system);
    // The repeated name keeps its first position, so the order is other, then out.
    static constexpr std::string_view twice[] = {"other", "out", "other"};
    outputs.Request(twice);
    system.Evaluate(0.1f, outputs);
    ASSERT_EQ(outputs.Size(), 2u) << "a name given twice counts once";
    EXPECT_EQ(outputs.NameAt(0), "other");
    EXPECT_EQ(outputs.ValueAt(0), 0.1f);
    EXPECT_EQ(outputs.Find("out"), 1.4f);
    // Find gives no value for a name that was not requested, which keeps it apart from a requested
    // output that holds the default.
    EXPECT_EQ(outputs.Find("x"), std::nullopt);

    // The bad name comes second, so names have to be checked before the stored request is
    // replaced.
    static constexpr std::string_view bad[] = {"out", "nope"};
    EXPECT_THROW(outputs.Request(bad), KeyNotFoundException);
    EXPECT_EQ(outputs.Size(), 2u) << "a refused request changes nothing";

    static constexpr std::string_view one[] = {"out"};
    outputs.Request(one);
    // At 9, Low is 0 and the only rule stops firing. The old 1.4 must give way to the default when
    // the same object is filled again.
    system.SetInput("x", 9);
    system.Evaluate(0.1f, outputs);
    EXPECT_EQ(outputs.Find("other"), std::nullopt) << "no longer requested";
    EXPECT_EQ(outputs.Find("out"), 0.1f);
}

} // namespace
} // namespace Korvo3D
