/*
 * Builds fuzzy inference systems from AI personalities and pins down what comes out: variable
 * names and order, label shapes, rule texts and names, error messages and evaluated scores. The
 * tests share one path: make an AIInfo, adjust its definitions, generator switches or hand-written
 * rules, pass it to GenerateInferenceSystem, then query the system returned. Expected numbers rest
 * on the default definitions unless a test changes them, so a new default there means new numbers
 * here. VocabularyRules supplies a broad set of hand-written rules for the parse test.
 */
#include "ai/AIInferenceSystem.h"
#include "ai/AIPersonalities.h"
#include "util/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using namespace AITesting;

// The prefix numbers are part of the names and do not give the order: 014 stands before 010, and
// 008 follows 012. The inputs of Self (even numbers) come first, then those of Opponent (odd
// numbers) in the same sequence of kinds.
TEST(AIInferenceSystem, TheFortyInputsInTheirOrder) {
    const auto system = GenerateInferenceSystem(AIInfo{});
    const std::vector<std::string> expected = {
        "000_Attacking_Self",
        "002_Attacking_AttackType_Self",
        "004_Attacking_AIDamage_Self",
        "006_Attacking_GaugeUsage_Self",
        "014_Attacking_HitConfirmType_Self",
        "010_Attacking_StartupSpeed_Self",
        "012_Attacking_RecoverySpeed_Self",
        "008_Attacking_HitType_Self",
        "016_Attacking_CurrentFrameData_Self",
        "018_Attacking_CharacterDistance_Self",
        "020_Blocking_Self",
        "022_Distance_Self",
        "024_Down_Self",
        "026_GaugeStatus_Self",
        "028_HealthStatus_Self",
        "030_HorizontalMovement_Self",
        "032_HorizontalMovementAIMovementSpeed_Self",
        "034_VerticalMovementJumpArc_Self",
        "036_Stunned_Self",
        "038_VerticalMovement_Self",
        "001_AttackingOpponent",
        "003_Attacking_AttackType_Opponent",
        "005_Attacking_AIDamage_Opponent",
        "007_Attacking_GaugeUsage_Opponent",
        "015_Attacking_HitConfirmType_Opponent",
        "011_Attacking_StartupSpeed_Opponent",
        "013_Attacking_RecoverySpeed_Opponent",
        "009_Attacking_HitType_Opponent",
        "017_Attacking_CurrentFrameData_Opponent",
        "019_Attacking_CharacterDistance_Opponent",
        "021_Blocking_Opponent",
        "023_Distance_Opponent",
        "025_Down_Opponent",
        "027_GaugeStatus_Opponent",
        "029_HealthStatus_Opponent",
        "031_HorizontalMovement_Opponent",
        "033_HorizontalMovementAIMovementSpeed_Opponent",
        "035_VerticalMovementJumpArc_Opponent",
        "037_Stunned_Opponent",
        "039_VerticalMovement_Opponent",
    };
    // Comparing the whole vectors checks count, spelling and position at once, so a renamed, added
    // or moved input fails here.
    EXPECT_EQ(system->InputVariables(), expected);

    const auto& outputs = system->OutputVariables();
    // The set collapses repeated names, so 59 counts distinct reactions, whatever the length of
    // the list itself.
    EXPECT_EQ(std::set<std::string>(outputs.begin(), outputs.end()).size(), 59u) << "59 distinct reactions";
    // Only the presence of these names is checked, not their position; one of them begins with a
    // letter rather than a digit.
    for (const char* odd : {"031_PlayMove_HitType_Mid", "A105_ChangeBehavior_VeryDefensive", "003_JumpBack",
                            "008_MoveBack", "090_PlayMove_Random"}) {
        EXPECT_NE(std::find(outputs.begin(), outputs.end(), odd), outputs.end()) << odd;
    }
}

TEST(AIInferenceSystem, RangesAndLabelShapesOfEachKind) {
    const auto system = GenerateInferenceSystem(AIInfo{});
    struct Range {
        const char* variable;
        float start, end;
    };
    // The bounds are whole numbers, which a float holds exactly, so the comparison below needs no
    // tolerance. VerticalMovement is the one range listed here that starts at 0 instead of -1.
    const Range ranges[] = {
        {"000_Attacking_Self", -1, 1},
        {"003_Attacking_AttackType_Opponent", -1, 6},
        {"004_Attacking_AIDamage_Self", -1, 2},
        {"006_Attacking_GaugeUsage_Self", -1, 4},
        {"011_Attacking_StartupSpeed_Opponent", -1, 4},
        {"008_Attacking_HitType_Self", -1, 7},
        {"016_Attacking_CurrentFrameData_Self", -1, 3},
        {"019_Attacking_CharacterDistance_Opponent", -1, 2},
        {"028_HealthStatus_Self", -1, 2},
        {"033_HorizontalMovementAIMovementSpeed_Opponent", -1, 101},
        {"034_VerticalMovementJumpArc_Self", -1, 2},
        {"038_VerticalMovement_Self", 0, 2},
    };
    for (const Range& r : ranges) {
        const LinguisticVariable& v = system->GetLinguisticVariable(r.variable);
        EXPECT_EQ(v.Start(), r.start) << r.variable;
        EXPECT_EQ(v.End(), r.end) << r.variable;
    }

    struct Case {
        const char* variable;
        const char* label;
        float value;
        float expected;
    };
    // Enumerated inputs have a label that holds fully at a whole number: TRUE at 0, FALSE at 1.
    // Measured inputs overlap, so 0.075 damage is half VeryWeak and half Weak. Outer labels fade
    // towards the ends of the range: VeryStrong is 1 at 1 and reaches 0 at the end, 2, so 1.5
    // gives (2 - 1.5) / (2 - 1) = 0.5.
    const Case cases[] = {
        {"000_Attacking_Self", "TRUE", 0, 1},
        {"000_Attacking_Self", "TRUE", 1, 0},
        {"036_Stunned_Self", "FALSE", 1, 1},
        {"002_Attacking_AttackType_Self", "Projectile", 6, 1},
        {"009_Attacking_HitType_Opponent", "Sweep", 7, 1},
        {"015_Attacking_HitConfirmType_Opponent", "Throw", 1, 1},
        {"010_Attacking_StartupSpeed_Self", "VerySlow", 0, 1},
        {"012_Attacking_RecoverySpeed_Self", "VeryFast", 4, 1},
        {"017_Attacking_CurrentFrameData_Opponent", "RecoveryFrames", 3, 1},
        {"021_Blocking_Opponent", "Air", 0, 1},
        {"031_HorizontalMovement_Opponent", "MovingBack", 2, 1},
        {"039_VerticalMovement_Opponent", "Crouching", 0, 1},
        {"004_Attacking_AIDamage_Self", "VeryWeak", 0.075f, 0.5f},
        {"004_Attacking_AIDamage_Self", "Weak", 0.075f, 0.5f},
        {"004_Attacking_AIDamage_Self", "VeryStrong", 1, 1},
        {"004_Attacking_AIDamage_Self", "VeryStrong", 1.5f, 0.5f},
        {"026_GaugeStatus_Self", "Quarter", 0.25f, 1},
        {"026_GaugeStatus_Self", "None", 0.25f, 0.5f},
        {"026_GaugeStatus_Self", "None", -0.5f, 0.5f},
        {"007_Attacking_GaugeUsage_Opponent", "All", 1, 1},
        {"007_Attacking_GaugeUsage_Opponent", "All", 2.5f, 0.5f},
        {"022_Distance_Self", "VeryClose", 0, 1},
        {"022_Distance_Self", "Close", 0.15f, 0.5f},
        {"023_Distance_Opponent", "Mid", 0.5f, 1},
        {"018_Attacking_CharacterDistance_Self", "VeryFar", 0.85f, 0.5f},
        {"018_Attacking_CharacterDistance_Self", "VeryFar", 1, 1},
        {"028_HealthStatus_Self", "Dead", 0, 1},
        {"028_HealthStatus_Self", "Dead", 0.05f, 0.5f},
        {"028_HealthStatus_Self", "AlmostDead", 0.05f, 0.5f},
        {"029_HealthStatus_Opponent", "ModeratelyWounded", 0.7f, 0.5f},
        {"029_HealthStatus_Opponent", "Healthy", 1, 1},
        {"029_HealthStatus_Opponent", "Healthy", 0.95f, 0},
        {"029_HealthStatus_Opponent", "Scratched", 0.95f, 0.5f},
        {"032_HorizontalMovementAIMovementSpeed_Self", "VerySlow", 0.75f, 0.5f},
        {"032_HorizontalMovementAIMovementSpeed_Self", "Normal", 4, 0.5f},
        {"032_HorizontalMovementAIMovementSpeed_Self", "VeryFast", 100.5f, 0.5f},
        {"034_VerticalMovementJumpArc_Self", "TakeOff", 0, 1},
        {"034_VerticalMovementJumpArc_Self", "Top", 0.65f, 1},
        {"035_VerticalMovementJumpArc_Opponent", "Landing", 0.9f, 0.5f},
    };
    for (const Case& c : cases) {
        // The tolerance absorbs float rounding: values such as 0.075 or 0.15 have no exact binary
        // form, so a halfway point may miss 0.5 by a tiny amount.
        EXPECT_NEAR(system->GetLinguisticVariable(c.variable).Membership(c.label, c.value), c.expected, 1e-5f)
            << c.variable << " " << c.label << " at " << c.value;
    }
    // FindLabel answers null for a label the variable lacks, so the absence of Any can be tested
    // without an exception.
    for (const char* speed : {"010_Attacking_StartupSpeed_Self", "016_Attacking_CurrentFrameData_Self"}) {
        EXPECT_EQ(system->GetLinguisticVariable(speed).FindLabel("Any"), nullptr) << speed;
    }
    // This absence is what makes a GaugeStatus condition left at Any an authoring error, as the
    // "gauge" case of the error test expects.
    EXPECT_EQ(system->GetLinguisticVariable("026_GaugeStatus_Self").FindLabel("Any"), nullptr);
}

TEST(AIInferenceSystem, HealthEndsAreSingletonsOrShoulders) {
    AIInfo info;
    // A reference into the record that info holds, so each change through h is seen by the next
    // GenerateInferenceSystem(info).
    HealthDefinitions& h = *info.aiDefinitions->health;
    h.healthy = 0.95f; // below the end: a shoulder up to it
    auto system = GenerateInferenceSystem(info);
    const LinguisticVariable& health = system->GetLinguisticVariable("028_HealthStatus_Self");
    // The rising edge now runs from 0.9 to 0.95, and 0.925 lies halfway up it. With the default
    // definitions Healthy is still 0 at 0.95.
    EXPECT_NEAR(health.Membership("Healthy", 0.925f), 0.5f, 1e-5f);
    // The label stays at 1 up to 1 and then falls to 0 at the end of the range, 2, which gives 0.5
    // at 1.5. A fall starting at 0.95 would give about 0.476 instead.
    EXPECT_FLOAT_EQ(health.Membership("Healthy", 1.5f), 0.5f);

    // Puts back the defaults in place before the thresholds below are set to 0, so nothing of the
    // first half of the test carries over.
    h = HealthDefinitions{};
    h.healthy = h.scratched = h.lightlyWounded = h.moderatelyWounded = 0;
    h.seriouslyWounded = h.criticallyWounded = h.almostDead = 0;
    // Replacing the system can release the first one, so the health reference must not be used
    // after this line; flat is taken from the new system.
    system = GenerateInferenceSystem(info);
    const LinguisticVariable& flat = system->GetLinguisticVariable("028_HealthStatus_Self");
    EXPECT_EQ(flat.Membership("Dead", 0), 1);
    // Compare None of GaugeStatus, which still holds by half at -0.5 under the default
    // definitions.
    EXPECT_EQ(flat.Membership("Dead", -0.5f), 0) << "a singleton at the start";
}

TEST(AIInferenceSystem, DesirabilityLabelsAndTheirCentres) {
    const auto system = GenerateInferenceSystem(AIInfo{});
    const LinguisticVariable& idle = system->GetLinguisticVariable("002_Idle");
    EXPECT_EQ(idle.Start(), -1);
    EXPECT_EQ(idle.End(), 2);
    // The centres follow from the thresholds and the range -1 to 2: TheWorstOption is the middle
    // of -1 and 0.15, (-1 + 0.15) / 2 = -0.425, and TheBestOption the middle of 0.8 and 2, 1.4.
    // The walking test at the end averages these same centres, so the two change together.
    const std::pair<const char*, float> centres[] = {
        {"TheWorstOption", -0.425f}, {"VeryUndesirable", 0.15f}, {"Undesirable", 0.3f},   {"NotBad", 0.45f},
        {"Desirable", 0.625f},       {"VeryDesirable", 0.8f},    {"TheBestOption", 1.4f},
    };
    // An ASSERT, because the loop indexes Labels() by position and would read past the end of a
    // shorter list.
    ASSERT_EQ(idle.Labels().size(), std::size(centres));
    for (std::size_t i = 0; i < std::size(centres); ++i) {
        EXPECT_EQ(idle.Labels()[i].name, centres[i].first);
        EXPECT_FLOAT_EQ(idle.Labels()[i].shape.Centre(), centres[i].second) << centres[i].first;
    }
}

// Hand-written rules over the whole vocabulary: every condition with every value it can test,
// for both fighters and both truth values, and every kind of reaction.
std::vector<std::shared_ptr<AIRule>> VocabularyRules() {
    std::vector<std::shared_ptr<AICondition>> conditions;
    // Makes four separate conditions per call, one for each pairing of fighter and truth value.
    // The setter runs on each of them after the common fields are filled in, and has finished by
    // the time add returns.
    const auto add = [&conditions](AIConditionType type, const std::function<void(AICondition&)>& set) {
        for (TargetCharacter target : {TargetCharacter::Self, TargetCharacter::Opponent}) {
            for (AIBoolean boolean : {AIBoolean::TRUE, AIBoolean::FALSE}) {
                auto condition = std::make_shared<AICondition>();
                condition->conditionType = type;
                condition->targetCharacter = target;
                condition->boolean = boolean;
                set(*condition);
                conditions.push_back(condition);
            }
        }
    };
    // The sample only selects the enumeration by its type; its value is not used. The values come
    // from EnumNames, so one added to the KORVO_ENUM_NAMES list is covered here without further
    // work, and one left out of it is not visited.
    const auto each = [](auto sample, const auto& apply) {
        for (const auto& [value, name] : EnumNames(sample)) {
            apply(value);
        }
    };
    add(AIConditionType::Idle, [](AICondition&) {});
    each(AIHorizontalMovement{}, [&](AIHorizontalMovement movement) {
        // Movement and speed are crossed because one condition carries both fields; each pair
        // yields four conditions through add.
        each(AIMovementSpeed{}, [&](AIMovementSpeed speed) {
            add(AIConditionType::HorizontalMovement, [=](AICondition& c) {
                c.horizontalMovement = movement;
                c.movementSpeed = speed;
            });
        });
    });
    each(AIVerticalMovement{}, [&](AIVerticalMovement movement) {
        each(JumpArc{}, [&](JumpArc arc) {
            add(AIConditionType::VerticalMovement, [=](AICondition& c) {
                c.verticalMovement = movement;
                c.jumping = arc;
            });
        });
    });
    each(HealthStatus{},
         [&](HealthStatus s) { add(AIConditionType::HealthStatus, [=](AICondition& c) { c.healthStatus = s; }); });
    each(GaugeUsage{}, [&](GaugeUsage g) {
        if (g != GaugeUsage::Any) { // no such label: an authoring error of its own
            add(AIConditionType::GaugeStatus, [=](AICondition& c) { c.gaugeStatus = g; });
        }
    });
    each(CharacterDistance{},
         [&](CharacterDistance d) { add(AIConditionType::Distance, [=](AICondition& c) { c.playerDistance = d; }); });
    each(AIBlocking{}, [&](AIBlocking b) { add(AIConditionType::Blocking, [=](AICondition& c) { c.blocking = b; }); });
    add(AIConditionType::Stunned, [](AICondition&) {});
    add(AIConditionType::Down, [](AICondition&) {});

    // Attacking: each filter value once, the others left open.
    std::vector<std::function<void(AICondition&)>> attacks;
    // These setters are stored and run later, after the callback has returned, so they must
    // capture the value by copy.
    each(CurrentFrameData{},
         [&](CurrentFrameData f) { attacks.push_back([=](AICondition& c) { c.moveFrameData = f; }); });
    each(AIDamage{}, [&](AIDamage d) { attacks.push_back([=](AICondition& c) { c.moveDamage = d; }); });
    // Adapts a setter for a MoveClassification to one for an AICondition. It dereferences
    // c.moveClassification, so whoever runs a stored setter must attach a classification first, as
    // both loops over attacks do.
    const auto classified = [&attacks](const std::function<void(MoveClassification&)>& set) {
        attacks.push_back([set](AICondition& c) { set(*c.moveClassification); });
    };
    // The any flag is cleared together with setting the value, so that this one filter is set
    // while the others keep their defaults.
    each(AttackType{},
         [&](AttackType t) { classified([=](MoveClassification& m) { m.anyAttackType = false, m.attackType = t; }); });
    each(HitType{},
         [&](HitType t) { classified([=](MoveClassification& m) { m.anyHitType = false, m.hitType = t; }); });
    each(HitConfirmType{}, [&](HitConfirmType t) {
        classified([=](MoveClassification& m) { m.anyHitConfirmType = false, m.hitConfirmType = t; });
    });
    each(FrameSpeed{},
         [&](FrameSpeed s) { classified([=](MoveClassification& m) { m.startupSpeed = m.recoverySpeed = s; }); });
    // Any is kept here, unlike for GaugeStatus above: the parse test expects these filters to
    // build with it.
    each(GaugeUsage{}, [&](GaugeUsage g) { classified([=](MoveClassification& m) { m.gaugeUsage = g; }); });
    each(CharacterDistance{},
         [&](CharacterDistance d) { classified([=](MoveClassification& m) { m.preferableDistance = d; }); });
    for (const auto& set : attacks) {
        add(AIConditionType::Attacking, [&set](AICondition& c) {
            // Each condition gets a classification of its own before the setter runs. Without it
            // the classified setters would follow a null pointer, and sharing one would let the
            // filters of different setters pile up.
            c.moveClassification = std::make_shared<MoveClassification>();
            set(c);
        });
    }

    std::vector<std::shared_ptr<AIReaction>> reactions;
    each(AIReactionType{}, [&](AIReactionType type) {
        each(AIDesirability{}, [&](AIDesirability desirability) {
            auto reaction = std::make_shared<AIReaction>();
            reaction->reactionType = type;
            reaction->desirability = desirability;
            // A PlayMove reaction without a classification is an authoring error, so every type
            // gets a default one here rather than singling out PlayMove.
            reaction->moveClassification = std::make_shared<MoveClassification>();
            reactions.push_back(reaction);
        });
    });
    // Nothing above sets behavior, so its values are walked separately, with desirability left at
    // its default.
    each(AIBehavior{}, [&](AIBehavior behavior) {
        auto reaction = std::make_shared<AIReaction>();
        reaction->reactionType = AIReactionType::ChangeBehavior;
        reaction->behavior = behavior;
        reactions.push_back(reaction);
    });
    for (const auto& set : attacks) {
        // The stored setters work on conditions, so a throwaway one receives the filter, and its
        // classification and damage are then handed to the reaction. Frame data has no counterpart
        // copied here, so those setters leave the reaction at its defaults.
        auto probe = std::make_shared<AICondition>();
        probe->moveClassification = std::make_shared<MoveClassification>();
        set(*probe);
        auto reaction = std::make_shared<AIReaction>();
        reaction->reactionType = AIReactionType::PlayMove;
        reaction->moveClassification = probe->moveClassification;
        reaction->moveDamage = probe->moveDamage;
        reactions.push_back(reaction);
    }

    std::vector<std::shared_ptr<AIRule>> rules;
    for (const auto& condition : conditions) {
        auto rule = std::make_shared<AIRule>();
        // The running number keeps the names distinct, which matters because a system refuses a
        // second rule of the same name.
        rule->ruleName = "condition " + std::to_string(rules.size());
        auto event = std::make_shared<AIEvent>();
        event->conditions = {condition};
        rule->events = {event};
        rule->reactions = {reactions.front()};
        rules.push_back(rule);
    }
    // One rule holds all the reactions, so they need not be repeated for each condition. Its two
    // events, borrowed from the first and last rules, also cover a rule with more than one event.
    auto all = std::make_shared<AIRule>();
    all->ruleName = "every reaction";
    all->events = {rules.front()->events.front(), rules.back()->events.front()};
    all->reactions = reactions;
    rules.push_back(all);
    return rules;
}

TEST(AIInferenceSystem, EveryHandWrittenRuleParses) {
    AIInfo info;
    info.aiRules = VocabularyRules();
    std::vector<std::string> texts;
    for (const auto& rule : info.aiRules) {
        // One authored rule can yield several texts, one for each reaction that has an output, so
        // the expected texts are gathered in a flat list.
        for (std::string& text : rule->ToRules()) {
            texts.push_back(std::move(text));
        }
    }
    std::shared_ptr<InferenceSystem> system;
    ASSERT_NO_THROW(system = GenerateInferenceSystem(info));
    // Equal counts show that no rule was dropped and that the default generator added none; they
    // also make the indexing below valid.
    ASSERT_EQ(system->Rules().size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(system->Rules()[i].Text(), texts[i]);
    }
}

TEST(AIInferenceSystem, EveryGeneratedRuleParses) {
    AIInfo info;
    // Each of the seven low bits is one switch, so 0 to 127 covers every combination: 5, for
    // example, turns on autoMove and autoJump. With five distances this builds 640 systems.
    for (int switches = 0; switches < 128; ++switches) {
        // The distances are listed by hand without Any: autoMove with the default distance asks
        // for a label Any that the distance input lacks, as the error test shows.
        for (CharacterDistance band : {CharacterDistance::VeryClose, CharacterDistance::Close, CharacterDistance::Mid,
                                       CharacterDistance::Far, CharacterDistance::VeryFar}) {
            AIRulesGenerator& g = *info.rulesGenerator;
            g.preferableCombatDistance = band;
            // A masked bit converts to bool as nonzero, so 64 counts as true just as 1 does. All
            // seven switches are written on each pass, so none keeps a value from the pass before.
            g.autoMove = switches & 1, g.restOnLocation = switches & 2, g.autoJump = switches & 4;
            g.autoAttack = switches & 8, g.obeyPreferableDistances = switches & 16, g.autoBlock = switches & 32;
            g.obeyHitType = switches & 64;
            // Asks the generator directly for its texts; the built system must hold the same ones
            // in the same order, so generation has to be repeatable.
            const std::vector<std::string> generated = g.GenerateRules();
            std::shared_ptr<InferenceSystem> system;
            ASSERT_NO_THROW(system = GenerateInferenceSystem(info)) << "switches " << switches;
            ASSERT_EQ(system->Rules().size(), generated.size());
            for (std::size_t i = 0; i < generated.size(); ++i) {
                EXPECT_EQ(system->Rules()[i].Text(), generated[i]);
            }
        }
    }
}

TEST(AIInferenceSystem, RuleNames) {
    AIInfo info;
    info.rulesGenerator->autoJump = true;
    info.rulesGenerator->jumpStraightFrequency = 0; // two rules: back and forward
    const auto rule = [](std::string name, std::vector<AIReactionType> types) {
        std::vector<std::shared_ptr<AIReaction>> reactions;
        for (AIReactionType type : types) {
            reactions.push_back(Reaction(type));
        }
        return Rule(std::move(name), {Condition(AIConditionType::Idle)}, reactions);
    };
    // Covers the entries that yield nothing: a null rule, a rule without a name, and one whose
    // only reaction, JumpBlock, has no rule to give. In "multi" JumpBlock is skipped too and takes
    // no number, so its other three reactions become _1, _2 and _3 without a gap.
    info.aiRules = {rule("single", {AIReactionType::Crouch}), nullptr, rule("", {AIReactionType::Idle}),
                    rule("multi", {AIReactionType::Idle, AIReactionType::JumpBlock, AIReactionType::MoveBack,
                                   AIReactionType::StandBlock}),
                    rule("silent", {AIReactionType::JumpBlock})};
    const auto system = GenerateInferenceSystem(info);
    std::vector<std::string> names;
    for (const FuzzyRule& r : system->Rules()) {
        names.push_back(r.Name());
    }
    // Generated rules come before user rules, and a rule that yields a single text gets no
    // numbered suffix.
    EXPECT_EQ(names, (std::vector<std::string>{"Generated Rule: 1", "Generated Rule: 2", "User Rule: single",
                                               "User Rule: multi_1", "User Rule: multi_2", "User Rule: multi_3"}));
    // Index 4 follows two generated rules, "single" and "multi_1", so it is "multi_2", whose
    // reaction is MoveBack: the suffix counts the rules made, not the position of the reaction.
    EXPECT_EQ(system->Rules()[4].OutputVariable(), "008_MoveBack");
}

TEST(AIInferenceSystem, AuthoringErrorsNameThePersonalityAndTheFault) {
    // Returns a shared pointer to the rule just added, so a case can go on to damage that same
    // rule inside info.
    const auto withRule = [](AIInfo& info, const char* name, AIConditionType type, AIReactionType reaction) {
        info.aiRules.push_back(Rule(name, {Condition(type)}, {Reaction(reaction)}));
        return info.aiRules.back();
    };
    struct Case {
        std::function<void(AIInfo&)> author;
        std::string error;
    };
    // Each case breaks one thing in an otherwise default personality. An unnamed personality is
    // reported as "The personality"; a named one is quoted. Losing the whole aiDefinitions gives
    // the same message as losing only its damage.
    const Case cases[] = {
        {[&](AIInfo& i) { withRule(i, "gauge", AIConditionType::GaugeStatus, AIReactionType::Idle); },
         "The personality: Rule \"User Rule: gauge\": 026_GaugeStatus_Self has no label Any."},
        {[](AIInfo& i) { i.rulesGenerator->autoMove = true; },
         "The personality: Rule \"Generated Rule: 1\": 022_Distance_Self has no label Any."},
        {[&](AIInfo& i) {
             // The two rules differ in condition and reaction, so the clash comes from the name
             // alone.
             withRule(i, "twin", AIConditionType::Idle, AIReactionType::Idle);
             withRule(i, "twin", AIConditionType::Down, AIReactionType::Crouch);
         },
         "The personality: Rule \"User Rule: twin\": the system already has a rule of that name."},
        {[&](AIInfo& i) {
             withRule(i, "play", AIConditionType::Idle, AIReactionType::PlayMove)
                 ->reactions[0]
                 ->moveClassification.reset();
         },
         "The personality: Rule \"User Rule: play\": A PlayMove reaction needs a moveClassification."},
        {[&](AIInfo& i) {
             withRule(i, "attack", AIConditionType::Attacking, AIReactionType::Idle)
                 ->events[0]
                 ->conditions[0]
                 ->moveClassification.reset();
         },
         "The personality: Rule \"User Rule: attack\": An Attacking condition needs a moveClassification."},
        {[](AIInfo& i) { i.aiDefinitions->damage.reset(); }, "The personality: it has no aiDefinitions.damage."},
        {[](AIInfo& i) { i.aiDefinitions.reset(); }, "The personality: it has no aiDefinitions.damage."},
        {[](AIInfo& i) { i.aiDefinitions->desirability.reset(); },
         "The personality: it has no aiDefinitions.desirability."},
        {[](AIInfo& i) { i.rulesGenerator.reset(); }, "The personality: it has no rulesGenerator."},
        {[](AIInfo& i) {
             i.instructionsName = "Bruno, calm";
             // Mid peaks at 0.5, so moving close to 0.6 puts the corners of Close out of order.
             // The message names input 018 because it comes before 022 and 023 in the input order.
             i.aiDefinitions->distance->close = 0.6f;
         },
         "Personality \"Bruno, calm\": Variable 018_Attacking_CharacterDistance_Self, label Close: the corners of "
         "its shape are out of order."},
        {[](AIInfo& i) { i.aiDefinitions->desirability->theBestOption = 1.2f; },
         "The personality: Variable 000_Crouch, label TheBestOption: the corners of its shape are out of order."},
    };
    for (const Case& c : cases) {
        // A fresh AIInfo for each case, so that one fault cannot hide the next.
        AIInfo info;
        c.author(info);
        try {
            GenerateInferenceSystem(info);
            // Reached only when nothing was thrown. An exception that is not an ArgumentException
            // leaves the loop and fails the whole test.
            ADD_FAILURE() << "built: " << c.error;
        } catch (const ArgumentException& e) {
            // The full text is compared. ArgumentException appends a parameter name when it is
            // given one, so these errors must be thrown without it.
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST(AIInferenceSystem, WalkingRulesRateTheDistance) {
    AIInfo info;
    info.rulesGenerator->autoMove = true;
    info.rulesGenerator->preferableCombatDistance = CharacterDistance::Mid;
    const auto system = GenerateInferenceSystem(info);
    static constexpr std::string_view names[] = {"002_Idle", "007_MoveForward", "008_MoveBack", "000_Crouch"};

    system->SetInput("022_Distance_Self", 0.75f); // Far, fully
    // The second argument is the score of an output for which no rule fired. The lookups use at(),
    // which throws for a missing key, so Evaluate must return an entry for such outputs as well.
    auto values = system->Evaluate(names, -0.5f);
    EXPECT_FLOAT_EQ(values.at("007_MoveForward"), 0.8f) << "VeryDesirable";
    EXPECT_FLOAT_EQ(values.at("008_MoveBack"), 0.45f) << "NotBad";
    EXPECT_EQ(values.at("002_Idle"), -0.5f) << "Mid does not hold at all: no rule fired";
    EXPECT_EQ(values.at("000_Crouch"), -0.5f) << "no rule";

    // 0.625 lies midway between the peaks of Mid, 0.5, and Far, 0.75, so the rules for both fire
    // at strength 0.5.
    system->SetInput("022_Distance_Self", 0.625f); // half Mid, half Far
    values = system->Evaluate(names, -0.5f);
    // The score is the average of the label centres weighted by rule strength: (0.5 * 0.15 + 0.5 *
    // 0.8) / (0.5 + 0.5) = 0.475, from VeryUndesirable and VeryDesirable.
    EXPECT_FLOAT_EQ(values.at("007_MoveForward"), (0.15f + 0.8f) / 2);
    EXPECT_FLOAT_EQ(values.at("008_MoveBack"), (0.15f + 0.45f) / 2);
    // Dividing by the total strength cancels it when one label is involved: 0.5 * 0.625 / 0.5 =
    // 0.625, the centre of Desirable.
    EXPECT_FLOAT_EQ(values.at("002_Idle"), 0.625f) << "one label: its centre, whatever the strength";
}

} // namespace
} // namespace Korvo3D
