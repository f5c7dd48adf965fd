/*
 * Builds the fuzzy inference system of one AI personality: input variables for the fighter and its
 * opponent, one output variable per reaction, then the rules. GenerateInferenceSystem drives it,
 * walking the kInputs table and calling the AIFuzzyVariables method each row names. Enumerations
 * become singletons at their numbers, while measured quantities become overlapping bands, most of
 * them peaking at thresholds from the personality's aiDefinitions. Missing definitions or a
 * missing rules generator raise an ArgumentException, which gains the rule's or personality's name
 * on its way out.
 */
#include "ai/AIInferenceSystem.h"

#include "util/Exceptions.h"

#include <array>

namespace Korvo3D {

namespace {

using Shape = MembershipFunction;

// One singleton per named value of the enumeration, at its number plus offset; Any (the zero
// value of the enumerations that have it) is skipped when asked.
template <class Enum>
LinguisticVariable Singletons(std::string name, float start, float end, bool skipAny = false, int offset = 0) {
    LinguisticVariable variable(std::move(name), start, end);
    for (const auto& [value, label] : EnumNames(Enum{})) {
        if (skipAny && static_cast<int>(value) == 0) {
            continue;
        }
        // The label sits at the enumerator's number plus offset: with an offset of -1, the value
        // numbered 1 lands on 0. Whoever feeds the variable has to apply the same shift.
        variable.AddLabel(std::string(label), Shape::Singleton(static_cast<float>(static_cast<int>(value) + offset)));
    }
    return variable;
}

// Labels between their neighbours' peaks: label i is the triangle (t[i-1], t[i], t[i+1]), for
// every label but the first and the last.
template <std::size_t N>
void AddInnerTriangles(LinguisticVariable& variable, const std::array<std::string_view, N>& labels,
                       const std::array<float, N>& t) {
    // Expects t in rising order. Neighbours overlap fully, so with peaks at 0.2, 0.4 and 0.6 an
    // input of 0.5 belongs half to the second label and half to the third.
    for (std::size_t i = 1; i + 1 < N; ++i) {
        variable.AddLabel(std::string(labels[i]), Shape::Triangle(t[i - 1], t[i], t[i + 1]));
    }
}

// Five bands over a widened range: a shoulder from below the start, three triangles and a
// shoulder past the end, peaking at the thresholds.
LinguisticVariable FiveBands(std::string name, float start, float end, const std::array<std::string_view, 5>& labels,
                             const std::array<float, 5>& t) {
    // The extra unit on each side gives the outer slopes room beyond the real range. For 0 to 1
    // the variable spans -1 to 2, and the first label is already full at 0 instead of starting to
    // rise there.
    LinguisticVariable variable(std::move(name), start - 1, end + 1);
    variable.AddLabel(std::string(labels[0]), Shape::Trapezoid(start - 1, start, t[0], t[1]));
    AddInnerTriangles(variable, labels, t);
    // Mirrors the first shoulder: it rises from t[3] to t[4], stays full up to end and falls only
    // beyond it.
    variable.AddLabel(std::string(labels[4]), Shape::Trapezoid(t[3], t[4], end, end + 1));
    return variable;
}

using Definer = LinguisticVariable (AIFuzzyVariables::*)(std::string, float, float) const;

// One row of kInputs. The name is reached through a pointer to member, so the same row serves both
// the fighter's own names and the opponent's.
struct InputDefinition {
    std::string_view AIFighterVariables::*variable;
    Definer define;
    // The range handed to define. The definers for damage, distance, speed, health and jump arc
    // widen it by one on each side; the gauge and the enumerations use it unchanged.
    float start;
    float end;
};

// The inputs of one fighter, in the order they are added.
constexpr InputDefinition kInputs[] = {
    {&AIFighterVariables::attacking, &AIFuzzyVariables::DefineBooleanVariable, -1, 1},
    {&AIFighterVariables::attackType, &AIFuzzyVariables::DefineAttackTypeVariable, -1, 6},
    {&AIFighterVariables::damage, &AIFuzzyVariables::DefineDamageVariable, 0, 1},
    {&AIFighterVariables::gaugeUsage, &AIFuzzyVariables::DefineGaugeVariable, -1, 4},
    {&AIFighterVariables::hitConfirmType, &AIFuzzyVariables::DefineHitConfirmTypeVariable, -1, 1},
    {&AIFighterVariables::startupSpeed, &AIFuzzyVariables::DefineFrameSpeedVariable, -1, 4},
    {&AIFighterVariables::recoverySpeed, &AIFuzzyVariables::DefineFrameSpeedVariable, -1, 4},
    {&AIFighterVariables::hitType, &AIFuzzyVariables::DefineHitTypeVariable, -1, 7},
    {&AIFighterVariables::frameData, &AIFuzzyVariables::DefineFrameDataVariable, -1, 3},
    {&AIFighterVariables::preferableDistance, &AIFuzzyVariables::DefineDistanceVariable, 0, 1},
    {&AIFighterVariables::blocking, &AIFuzzyVariables::DefineBlockingVariable, -1, 2},
    {&AIFighterVariables::distance, &AIFuzzyVariables::DefineDistanceVariable, 0, 1},
    {&AIFighterVariables::down, &AIFuzzyVariables::DefineBooleanVariable, -1, 1},
    {&AIFighterVariables::gauge, &AIFuzzyVariables::DefineGaugeVariable, -1, 4},
    {&AIFighterVariables::health, &AIFuzzyVariables::DefineHealthVariable, 0, 1},
    {&AIFighterVariables::horizontalMovement, &AIFuzzyVariables::DefineHorizontalMovementVariable, -1, 2},
    {&AIFighterVariables::horizontalMovementSpeed, &AIFuzzyVariables::DefineMovementSpeedVariable, 0, 100},
    {&AIFighterVariables::jumpArc, &AIFuzzyVariables::DefineJumpArcVariable, 0, 1},
    {&AIFighterVariables::stunned, &AIFuzzyVariables::DefineBooleanVariable, -1, 1},
    {&AIFighterVariables::verticalMovement, &AIFuzzyVariables::DefineVerticalMovementVariable, 0, 2},
};

// Adds the generated rules first, then the personality's own, under different name prefixes so the
// two sets cannot share a name.
void AddRules(const AIInfo& info, InferenceSystem& system) {
    int generated = 0;
    if (!info.rulesGenerator) {
        throw ArgumentException("it has no rulesGenerator.");
    }
    for (std::string& text : info.rulesGenerator->GenerateRules()) {
        if (!text.empty()) {
            // The counter moves only for texts that are kept, so the numbers have no gaps: "a", ""
            // and "b" give rules 1 and 2.
            system.NewRule("Generated Rule: " + std::to_string(++generated), std::move(text));
        }
    }
    for (const auto& rule : info.aiRules) {
        // Null entries and rules without a name are passed over silently, not reported as errors.
        if (!rule || rule->ruleName.empty()) {
            continue;
        }
        const std::string name = "User Rule: " + rule->ruleName;
        std::vector<std::string> texts;
        try {
            texts = rule->ToRules();
        } catch (const ArgumentException& e) {
            // Adds the rule's name to the reason; GenerateInferenceSystem then puts the
            // personality in front of it.
            throw ArgumentException("Rule \"" + name + "\": " + e.what());
        }
        // A rule that yields a single text keeps its plain name; several texts get numbered
        // suffixes.
        if (texts.size() == 1) {
            system.NewRule(name, std::move(texts[0]));
            continue;
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (!texts[i].empty()) {
                // Here the suffix is the text's position, so an empty text leaves a gap: with the
                // second of three empty, the names end in _1 and _3.
                system.NewRule(name + "_" + std::to_string(i + 1), std::move(texts[i]));
            }
        }
    }
}

} // namespace

// With skipAny and offset left at their defaults, a value numbered zero keeps its label and each
// label sits at its own number.
LinguisticVariable AIFuzzyVariables::DefineBooleanVariable(std::string name, float start, float end) const {
    return Singletons<AIBoolean>(std::move(name), start, end);
}

LinguisticVariable AIFuzzyVariables::DefineAttackTypeVariable(std::string name, float start, float end) const {
    return Singletons<AttackType>(std::move(name), start, end);
}

LinguisticVariable AIFuzzyVariables::DefineGaugeVariable(std::string name, float start, float end) const {
    LinguisticVariable variable(std::move(name), start, end);
    // Each quarter starts at full strength while the one below fades out over 0.02 around the
    // boundary. A gauge of 0.255 is fully Quarter and still about 0.25 None.
    variable.AddLabel("None", Shape::Trapezoid(start, 0, 0.24f, 0.26f));
    variable.AddLabel("Quarter", Shape::Trapezoid(0.25f, 0.25f, 0.49f, 0.51f));
    variable.AddLabel("Half", Shape::Trapezoid(0.5f, 0.5f, 0.74f, 0.76f));
    variable.AddLabel("ThreeQuarters", Shape::Trapezoid(0.75f, 0.75f, 0.99f, 1.01f));
    // Peaks at a gauge of 1 and fades towards end; with the end of 4 from kInputs, 2.5 would count
    // as half All.
    variable.AddLabel("All", Shape::Triangle(1, 1, end));
    return variable;
}

LinguisticVariable AIFuzzyVariables::DefineHitConfirmTypeVariable(std::string name, float start, float end) const {
    return Singletons<HitConfirmType>(std::move(name), start, end);
}

LinguisticVariable AIFuzzyVariables::DefineFrameSpeedVariable(std::string name, float start, float end) const {
    // Drops the zero value and moves the rest down by one, so the first real speed sits at 0.
    return Singletons<FrameSpeed>(std::move(name), start, end, true, -1);
}

LinguisticVariable AIFuzzyVariables::DefineHitTypeVariable(std::string name, float start, float end) const {
    return Singletons<HitType>(std::move(name), start, end);
}

LinguisticVariable AIFuzzyVariables::DefineFrameDataVariable(std::string name, float start, float end) const {
    // Drops the zero value too, but without an offset, so the other values keep their own numbers.
    return Singletons<CurrentFrameData>(std::move(name), start, end, true);
}

LinguisticVariable AIFuzzyVariables::DefineBlockingVariable(std::string name, float start, float end) const {
    return Singletons<AIBlocking>(std::move(name), start, end);
}

LinguisticVariable AIFuzzyVariables::DefineHorizontalMovementVariable(std::string name, float start, float end) const {
    return Singletons<AIHorizontalMovement>(std::move(name), start, end);
}

LinguisticVariable AIFuzzyVariables::DefineJumpArcVariable(std::string name, float start, float end) const {
    // The breakpoints are fixed here and not taken from aiDefinitions. Neighbouring labels share
    // their slopes, so an input of 0.35 is half TakeOff and half Jumping.
    LinguisticVariable variable(std::move(name), start - 1, end + 1);
    variable.AddLabel("TakeOff", Shape::Trapezoid(start - 1, start, 0.3f, 0.4f));
    variable.AddLabel("Jumping", Shape::Trapezoid(0.3f, 0.4f, 0.55f, 0.65f));
    variable.AddLabel("Top", Shape::Triangle(0.55f, 0.65f, 0.75f));
    variable.AddLabel("Falling", Shape::Trapezoid(0.65f, 0.75f, 0.85f, 0.95f));
    variable.AddLabel("Landing", Shape::Trapezoid(0.85f, 0.95f, end, end + 1));
    return variable;
}

LinguisticVariable AIFuzzyVariables::DefineVerticalMovementVariable(std::string name, float start, float end) const {
    return Singletons<AIVerticalMovement>(std::move(name), start, end);
}

template <class Record>
const Record& AIFuzzyVariables::Thresholds(std::shared_ptr<Record> AIDefinitions::*field, const char* fieldName) const {
    // The aiDefinitions pointer is tested first because the member lookup dereferences it. The
    // message starts with "it" since GenerateInferenceSystem puts the personality's name before
    // it.
    if (!info_.aiDefinitions || !(info_.aiDefinitions.get()->*field)) {
        throw ArgumentException(std::string("it has no aiDefinitions.") + fieldName + ".");
    }
    return *(info_.aiDefinitions.get()->*field);
}

LinguisticVariable AIFuzzyVariables::DefineDamageVariable(std::string name, float start, float end) const {
    const DamageDefinitions& d = Thresholds(&AIDefinitions::damage, "damage");
    // Labels and thresholds are matched by position, so both lists must keep the same order,
    // lowest first.
    return FiveBands(std::move(name), start, end, {"VeryWeak", "Weak", "Medium", "Strong", "VeryStrong"},
                     {d.veryWeak, d.weak, d.medium, d.strong, d.veryStrong});
}

LinguisticVariable AIFuzzyVariables::DefineDistanceVariable(std::string name, float start, float end) const {
    // Both the distance and preferableDistance inputs come through here, so "Close" means the same
    // span in each.
    const DistanceDefinitions& d = Thresholds(&AIDefinitions::distance, "distance");
    return FiveBands(std::move(name), start, end, {"VeryClose", "Close", "Mid", "Far", "VeryFar"},
                     {d.veryClose, d.close, d.mid, d.far, d.veryFar});
}

LinguisticVariable AIFuzzyVariables::DefineMovementSpeedVariable(std::string name, float start, float end) const {
    const SpeedDefinitions& d = Thresholds(&AIDefinitions::speed, "speed");
    return FiveBands(std::move(name), start, end, {"VerySlow", "Slow", "Normal", "Fast", "VeryFast"},
                     {d.verySlow, d.slow, d.normal, d.fast, d.veryFast});
}

LinguisticVariable AIFuzzyVariables::DefineHealthVariable(std::string name, float start, float end) const {
    const HealthDefinitions& h = Thresholds(&AIDefinitions::health, "health");
    // From the lowest band up.
    const std::array<std::string_view, 8> labels = {
        "Dead",      "AlmostDead", "CriticallyWounded", "SeriouslyWounded", "ModeratelyWounded", "LightlyWounded",
        "Scratched", "Healthy"};
    // Must follow the order of labels above, because AddInnerTriangles pairs the two arrays by
    // index.
    const std::array<float, 8> t = {
        h.dead,      h.almostDead, h.criticallyWounded, h.seriouslyWounded, h.moderatelyWounded, h.lightlyWounded,
        h.scratched, h.healthy};
    LinguisticVariable variable(std::move(name), start - 1, end + 1);
    variable.AddLabel("Dead", h.healthy <= start ? Shape::Singleton(start)
                                                 : Shape::Trapezoid(start - 1, start, h.dead, h.almostDead));
    // Covers the six labels from AlmostDead to Scratched; the two ends are added separately.
    AddInnerTriangles(variable, labels, t);
    // When the healthy threshold reaches end, only an input of exactly end is Healthy, so with
    // both at 1 a health of 0.99 is not. With a threshold of 0.9, the label is full from 0.9 up to
    // end.
    variable.AddLabel("Healthy", h.healthy >= end ? Shape::Singleton(end)
                                                  : Shape::Trapezoid(h.scratched, h.healthy, end, end + 1));
    return variable;
}

LinguisticVariable AIFuzzyVariables::DefineOutputVariable(std::string name) const {
    const DesirabilityDefinitions& d = Thresholds(&AIDefinitions::desirability, "desirability");
    const std::array<std::string_view, 7> labels = {"TheWorstOption", "VeryUndesirable", "Undesirable",  "NotBad",
                                                    "Desirable",      "VeryDesirable",   "TheBestOption"};
    const std::array<float, 7> t = {d.theWorstOption, d.veryUndesirable, d.undesirable,  d.notBad,
                                    d.desirable,      d.veryDesirable,   d.theBestOption};
    // The range is fixed, as no row of kInputs describes outputs: desirability runs from 0 to 1,
    // with one unit on each side for the outer slopes.
    LinguisticVariable variable(std::move(name), -1, 2);
    variable.AddLabel("TheWorstOption", Shape::Trapezoid(-1, 0, t[0], t[1]));
    AddInnerTriangles(variable, labels, t);
    variable.AddLabel("TheBestOption", Shape::Trapezoid(t[5], t[6], 1, 2));
    return variable;
}

std::shared_ptr<InferenceSystem> GenerateInferenceSystem(const AIInfo& info) {
    auto system = std::make_shared<InferenceSystem>(DefuzzificationMethod::Average);
    try {
        const AIFuzzyVariables definer(info);
        // Each row of kInputs is used twice, so its 20 rows give 40 input variables, the fighter's
        // own first.
        for (const AIFighterVariables* fighter : {&AICondition::SelfVariables, &AICondition::OpponentVariables}) {
            for (const InputDefinition& input : kInputs) {
                system->AddInputVariable(
                    (definer.*input.define)(std::string(fighter->*input.variable), input.start, input.end));
            }
        }
        for (std::string_view reaction : AIReaction::AllReactions) {
            // Every reaction gets the same labels and thresholds, which puts their desirabilities
            // on one scale.
            system->AddOutputVariable(definer.DefineOutputVariable(std::string(reaction)));
        }
        // Comes last, so that all input and output variables are in place before any rule text is
        // handed over.
        AddRules(info, *system);
    } catch (const ArgumentException& e) {
        // Names the personality in the error, or falls back to "The personality" when
        // instructionsName is empty. The half-built system is released as the exception leaves.
        const std::string personality =
            info.instructionsName.empty() ? "The personality" : "Personality \"" + info.instructionsName + "\"";
        throw ArgumentException(personality + ": " + e.what());
    }
    return system;
}

} // namespace Korvo3D
