/*
 * Pins down the exact text of fuzzy rules, which comes from two sources: AIRulesGenerator turns
 * switches and frequencies into rules, and AIRule renders hand-built events and reactions. In
 * both, a premise of distance, attack or state clauses leads to a conclusion that rates one action
 * with a desirability level. The tests compare whole strings, so the numeric prefixes, the order
 * of clauses and even the doubled spaces around NOT and brackets are part of what is checked.
 * Where many rules differ mainly in level, Slice and Levels cut the output down to the level
 * words.
 */
#include "ai/AIPersonalities.h"
#include "definitions/AIInfo.h"
#include "util/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using namespace AITesting;

// The level word at the end of each rule ("... IS NotBad" -> "NotBad").
std::vector<std::string> Levels(const std::vector<std::string>& rules) {
    // If a string holds no space, rfind gives npos, and adding 1 wraps to 0, so the whole string
    // is returned.
    std::vector<std::string> levels;
    for (const std::string& rule : rules) {
        levels.push_back(rule.substr(rule.rfind(' ') + 1));
    }
    return levels;
}

// The range is not checked: from + count must not exceed rules.size(). The callers assert the size
// first, which stops the test before an iterator could run past the end.
std::vector<std::string> Slice(const std::vector<std::string>& rules, std::size_t from, std::size_t count) {
    return {rules.begin() + static_cast<std::ptrdiff_t>(from),
            rules.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

TEST(AIRulesGenerator, DefaultSwitchesGenerateNothing) {
    EXPECT_TRUE(AIRulesGenerator{}.GenerateRules().empty());
}

TEST(AIRulesGenerator, WalkingHoldsThePreferableDistance) {
    AIRulesGenerator generator;
    generator.autoMove = true;
    generator.preferableCombatDistance = CharacterDistance::Mid;
    generator.moveFrequency = 4;
    // The order is one resting rule, five for walking forward from VeryClose to VeryFar, then five
    // for walking back.
    const auto rules = generator.GenerateRules();
    ASSERT_EQ(rules.size(), 11u);
    EXPECT_EQ(rules[0], "IF 022_Distance_Self IS Mid THEN 002_Idle IS Desirable");
    EXPECT_EQ(rules[1], "IF 022_Distance_Self IS VeryClose THEN 007_MoveForward IS Undesirable");
    // Levels run from 0, TheWorstOption, to 6, TheBestOption. With frequency 4 and centre Mid,
    // walking forward gets 4-2=2, 4-1=3, then 4-3=1 at the centre, where walking is unwanted, then
    // 4+1=5 and 4+2=6. Walking back mirrors this.
    EXPECT_EQ(Levels(Slice(rules, 1, 5)),
              (std::vector<std::string>{"Undesirable", "NotBad", "VeryUndesirable", "VeryDesirable", "TheBestOption"}));
    EXPECT_EQ(rules[10], "IF 022_Distance_Self IS VeryFar THEN 008_MoveBack IS Undesirable");
    EXPECT_EQ(Levels(Slice(rules, 6, 5)),
              (std::vector<std::string>{"TheBestOption", "VeryDesirable", "VeryUndesirable", "NotBad", "Undesirable"}));

    generator.restOnLocation = false;
    generator.autoJump = true;
    generator.autoAttack = true;
    // Without the resting rule walking fills 0 to 9. Jumping adds 11 rules: straight up at 10,
    // forward at 11 to 15 and back at 16 to 20. Attacks take 21 to 25.
    const auto more = generator.GenerateRules();
    ASSERT_EQ(more.size(), 10u + 11u + 5u);
    EXPECT_EQ(more[10], "IF 022_Distance_Self IS Mid THEN 006_JumpStraight IS Undesirable");
    EXPECT_NE(more[11].find("005_JumpForward"), std::string::npos);
    EXPECT_NE(more[16].find("003_JumpBack"), std::string::npos);
    EXPECT_EQ(Levels(Slice(more, 21, 5)),
              (std::vector<std::string>{"NotBad", "Desirable", "VeryDesirable", "Desirable", "NotBad"}))
        << "attacks peak at the preferable distance";
}

TEST(AIRulesGenerator, SystematicLevels) {
    struct Case {
        CharacterDistance centre;
        int multiplier;
        int frequency;
        bool parabola;
        std::vector<int> levels; // VeryClose ... VeryFar
    };
    // With parabola off, the expected levels are the frequency plus multiplier times steps from
    // the centre, held within 0 to 6, and the centre itself gets frequency minus 3. For Close, -1
    // and 3 this gives 3+1=4, then 0 at the centre, then 2, 1 and 0. With parabola on, the level
    // peaks at the centre and loses one per step, 5, 4, 3, 2, but is 0 rather than 1 at four
    // steps. Any and Other give no centre, yet still produce five rules at level 0.
    const Case cases[] = {
        {CharacterDistance::VeryClose, 1, 5, true, {5, 4, 3, 2, 0}},
        {CharacterDistance::VeryFar, 1, 5, true, {0, 2, 3, 4, 5}},
        {CharacterDistance::VeryClose, 1, 2, false, {0, 3, 4, 5, 6}},
        {CharacterDistance::Close, -1, 3, false, {4, 0, 2, 1, 0}},
        {CharacterDistance::Any, 1, 5, false, {0, 0, 0, 0, 0}},
        {CharacterDistance::Other, 1, 5, true, {0, 0, 0, 0, 0}},
        {CharacterDistance::Mid, 1, 2147483647, false, {6, 6, 6, 6, 6}},
        {CharacterDistance::Mid, 2147483647, -2147483647 - 1, true, {0, 0, 0, 0, 0}},
    };
    // The last two rows push the sums beyond the range of int, and the results must stop at 6 and
    // 0 instead of wrapping. The smallest int is spelled as a subtraction because 2147483648 does
    // not fit in an int.
    for (const Case& c : cases) {
        std::vector<std::string> rules;
        AIRulesGenerator::addSystematicRules(rules, c.centre, "007_MoveForward", c.multiplier, c.frequency, c.parabola);
        std::vector<std::string> expected;
        for (int level : c.levels) {
            expected.emplace_back(EnumLabel(static_cast<AIDesirability>(level)));
        }
        EXPECT_EQ(Levels(rules), expected) << "centre " << static_cast<int>(c.centre) << ", f " << c.frequency;
    }
    // The function appends to the caller's vector and returns that same vector. Zero is special:
    // it adds no rules, whereas the negative frequency in the table above still adds five at the
    // lowest level.
    std::vector<std::string> rules = {"kept"};
    EXPECT_EQ(&AIRulesGenerator::addSystematicRules(rules, CharacterDistance::Mid, "007_MoveForward", 1, 0), &rules);
    EXPECT_EQ(rules, std::vector<std::string>{"kept"}) << "frequency 0 adds nothing";
}

TEST(AIRulesGenerator, AttackingAndJumpingWithoutWalking) {
    AIRulesGenerator generator;
    generator.autoAttack = true;
    // Above the top level of 6, so the rule must come out as TheBestOption.
    generator.attackFrequency = 9;
    generator.autoJump = true;
    generator.jumpBackFrequency = 0;
    // With walking off these rules do not depend on distance, so they use a premise about the
    // fighter not being dead. The back jump is absent because its frequency is 0.
    EXPECT_EQ(generator.GenerateRules(),
              (std::vector<std::string>{
                  "IF 028_HealthStatus_Self IS  NOT Dead THEN 006_JumpStraight IS Undesirable",
                  "IF 028_HealthStatus_Self IS  NOT Dead THEN 005_JumpForward IS NotBad",
                  "IF 028_HealthStatus_Self IS  NOT Dead THEN 090_PlayMove_Random IS TheBestOption",
              }));

    generator.autoJump = false;
    generator.obeyPreferableDistances = true;
    generator.attackFrequency = 5;
    // Obeying distances gives five groups, one per preferable distance of the moves, each with
    // five rules for the actual distance. Index 5*group + distance finds a rule: 5 is Close moves
    // at VeryClose, and 24 is VeryFar moves at VeryFar. Each group peaks where the two distances
    // match.
    const auto rules = generator.GenerateRules();
    ASSERT_EQ(rules.size(), 25u);
    EXPECT_EQ(rules[0],
              "IF 022_Distance_Self IS VeryClose THEN 080_PlayMove_CharacterDistance_VeryClose IS VeryDesirable");
    EXPECT_EQ(rules[24],
              "IF 022_Distance_Self IS VeryFar THEN 084_PlayMove_CharacterDistance_VeryFar IS VeryDesirable");
    EXPECT_EQ(rules[5], "IF 022_Distance_Self IS VeryClose THEN 081_PlayMove_CharacterDistance_Close IS Desirable");
    EXPECT_EQ(Levels(Slice(rules, 5, 5)),
              (std::vector<std::string>{"Desirable", "VeryDesirable", "Desirable", "NotBad", "Undesirable"}));
}

TEST(AIRulesGenerator, BlockingRules) {
    AIRulesGenerator generator;
    generator.autoBlock = true;
    // Standing is rated for hits that are neither Low nor Sweep, crouching for those that are
    // neither Overhead nor HighKnockdown, both while the attack is starting or active. The last
    // two rules rate both blocks worst during recovery, when holding a block would waste the
    // opening.
    const std::vector<std::string> obeying = {
        "IF 001_AttackingOpponent IS TRUE AND  (009_Attacking_HitType_Opponent IS  NOT Low AND "
        "009_Attacking_HitType_Opponent IS  NOT Sweep)  AND  (017_Attacking_CurrentFrameData_Opponent IS StartupFrames "
        "OR 017_Attacking_CurrentFrameData_Opponent IS ActiveFrames)  THEN 009_StandBlock IS TheBestOption",
        "IF 001_AttackingOpponent IS TRUE AND  (009_Attacking_HitType_Opponent IS  NOT Overhead AND "
        "009_Attacking_HitType_Opponent IS  NOT HighKnockdown)  AND  (017_Attacking_CurrentFrameData_Opponent IS "
        "StartupFrames OR 017_Attacking_CurrentFrameData_Opponent IS ActiveFrames)  THEN 001_CrouchBlock IS "
        "TheBestOption",
        "IF 001_AttackingOpponent IS TRUE AND 017_Attacking_CurrentFrameData_Opponent IS RecoveryFrames THEN "
        "009_StandBlock IS TheWorstOption",
        "IF 001_AttackingOpponent IS TRUE AND 017_Attacking_CurrentFrameData_Opponent IS RecoveryFrames THEN "
        "001_CrouchBlock IS TheWorstOption",
    };
    EXPECT_EQ(generator.GenerateRules(), obeying);

    // Ignoring hit types drops that bracket but keeps the one on frame data. Index 1 is the
    // crouching rule, and accuracy 2 maps straight to level 2, Undesirable.
    generator.obeyHitType = false;
    generator.crouchBlockAccuracy = 2;
    EXPECT_EQ(generator.GenerateRules()[1],
              "IF 001_AttackingOpponent IS TRUE AND  (017_Attacking_CurrentFrameData_Opponent IS StartupFrames OR "
              "017_Attacking_CurrentFrameData_Opponent IS ActiveFrames)  THEN 001_CrouchBlock IS Undesirable");
}

TEST(AIRulesGenerator, DesirabilityLevels) {
    // The int overload takes a level and clamps it at both ends.
    const std::pair<int, AIDesirability> levels[] = {{-3, AIDesirability::TheWorstOption},
                                                     {0, AIDesirability::TheWorstOption},
                                                     {4, AIDesirability::Desirable},
                                                     {6, AIDesirability::TheBestOption},
                                                     {60, AIDesirability::TheBestOption}};
    for (auto [level, expected] : levels) {
        EXPECT_EQ(AIRulesGenerator::GetDesirabilityValue(level), expected) << level;
    }
    // The float overload uses another scale, where 1 is already the best. A score falls to the
    // highest level whose threshold it reaches, so 0.15 is still VeryUndesirable while 0.1499 is
    // not. The pair must hold a float, or the int overload would be chosen.
    const std::pair<float, AIDesirability> scores[] = {
        {1.5f, AIDesirability::TheBestOption},    {1, AIDesirability::TheBestOption},
        {0.99f, AIDesirability::VeryDesirable},   {0.6f, AIDesirability::Desirable},
        {0.45f, AIDesirability::NotBad},          {0.3f, AIDesirability::Undesirable},
        {0.15f, AIDesirability::VeryUndesirable}, {0.1499f, AIDesirability::TheWorstOption},
        {-2, AIDesirability::TheWorstOption},
    };
    for (auto [score, expected] : scores) {
        EXPECT_EQ(AIRulesGenerator::GetDesirabilityValue(score), expected) << score;
    }

    // GetDesirabilityScore goes the other way and reads this personality's own thresholds, unlike
    // the static functions above.
    AIInfo info;
    info.aiDefinitions->desirability->notBad = 0.4f;
    EXPECT_EQ(info.GetDesirabilityScore(AIDesirability::NotBad), 0.4f);
    EXPECT_EQ(info.GetDesirabilityScore(AIDesirability::TheBestOption), 1);
    // A value outside the enum scores 0 instead of reading past the thresholds.
    EXPECT_EQ(info.GetDesirabilityScore(static_cast<AIDesirability>(9)), 0);
    info.aiDefinitions->desirability.reset();
    EXPECT_EQ(info.GetDesirabilityScore(AIDesirability::TheBestOption), 0) << "missing thresholds";
}

TEST(AIRuleText, TwoEventsTheSecondNegated) {
    auto distance = Condition(AIConditionType::Distance, TargetCharacter::Opponent);
    distance->playerDistance = CharacterDistance::Close;
    auto attacking = Condition(AIConditionType::Attacking);
    attacking->moveFrameData = CurrentFrameData::ActiveFrames;
    AIRule rule;
    rule.ruleName = "press";
    // Events are joined with OR and the conditions inside one with AND. The idle condition expands
    // into two clauses, standing and still, and the second event's NOT stands before its whole
    // bracket.
    rule.events = {Event({Condition(AIConditionType::Idle), distance}), Event({attacking}, AIBoolean::FALSE)};
    // Three reactions give one rule: the null entry is skipped and JumpBlock has no conclusion
    // text.
    rule.reactions = {Reaction(AIReactionType::MoveForward), nullptr, Reaction(AIReactionType::JumpBlock)};
    EXPECT_EQ(rule.ToRules(),
              std::vector<std::string>{
                  "IF  (038_VerticalMovement_Self IS Standing AND 030_HorizontalMovement_Self IS Still AND "
                  "023_Distance_Opponent IS Close)  OR  NOT  (000_Attacking_Self IS TRUE AND "
                  "016_Attacking_CurrentFrameData_Self IS ActiveFrames)  THEN 007_MoveForward IS Desirable"});
}

TEST(AIRuleText, EachConditionsClause) {
    // Generic in its last parameter because each lambda passed in has its own type. The callback
    // changes the condition before it is rendered.
    const auto with = [](AIConditionType type, TargetCharacter target, AIBoolean boolean, auto set) {
        auto condition = Condition(type, target, boolean);
        set(*condition);
        return condition->ToClause();
    };
    const auto self = TargetCharacter::Self, opponent = TargetCharacter::Opponent;
    const auto yes = AIBoolean::TRUE, no = AIBoolean::FALSE;
    const auto nothing = [](AICondition&) {};
    struct Case {
        std::string clause;
        std::string expected;
    };
    // Negation takes three forms: a clause made of several parts is bracketed behind NOT, a single
    // named value gets NOT before the value, and a yes-or-no variable becomes FALSE. The clauses
    // are rendered while this array is built, so an exception would end the test before any
    // comparison.
    const Case cases[] = {
        {with(AIConditionType::Idle, opponent, no, nothing),
         " NOT  (039_VerticalMovement_Opponent IS Standing AND 031_HorizontalMovement_Opponent IS Still) "},
        {with(AIConditionType::HorizontalMovement, opponent, no,
              [](AICondition& c) {
                  // Speed is written only alongside a direction. The next case sets Fast but
                  // leaves the fighter still, and the speed clause disappears.
                  c.horizontalMovement = AIHorizontalMovement::MovingForward;
                  c.movementSpeed = AIMovementSpeed::Fast;
              }),
         " NOT  (031_HorizontalMovement_Opponent IS MovingForward AND "
         "033_HorizontalMovementAIMovementSpeed_Opponent IS Fast) "},
        {with(AIConditionType::HorizontalMovement, self, yes,
              [](AICondition& c) { c.movementSpeed = AIMovementSpeed::Fast; }),
         "030_HorizontalMovement_Self IS Still"},
        {with(AIConditionType::VerticalMovement, self, yes,
              [](AICondition& c) {
                  c.verticalMovement = AIVerticalMovement::Jumping;
                  c.jumping = JumpArc::Top;
              }),
         "038_VerticalMovement_Self IS Jumping AND 034_VerticalMovementJumpArc_Self IS Top"},
        {with(AIConditionType::VerticalMovement, self, yes,
              [](AICondition& c) {
                  c.verticalMovement = AIVerticalMovement::Jumping;
                  // Other stands for no particular arc, so just the jumping clause remains.
                  c.jumping = JumpArc::Other;
              }),
         "038_VerticalMovement_Self IS Jumping"},
        {with(AIConditionType::HealthStatus, opponent, no, nothing), "029_HealthStatus_Opponent IS  NOT Healthy"},
        {with(AIConditionType::GaugeStatus, self, yes,
              [](AICondition& c) { c.gaugeStatus = GaugeUsage::ThreeQuarters; }),
         "026_GaugeStatus_Self IS ThreeQuarters"},
        {with(AIConditionType::GaugeStatus, self, yes, nothing), "026_GaugeStatus_Self IS Any"},
        {with(AIConditionType::Distance, self, no, nothing), "022_Distance_Self IS  NOT Mid"},
        {with(AIConditionType::Distance, self, yes,
              [](AICondition& c) { c.playerDistance = CharacterDistance::Other; }),
         ""},
        {with(AIConditionType::Blocking, opponent, yes, [](AICondition& c) { c.blocking = AIBlocking::Low; }),
         "021_Blocking_Opponent IS Low"},
        {with(AIConditionType::Stunned, opponent, no, nothing), "037_Stunned_Opponent IS FALSE"},
        {with(AIConditionType::Down, self, yes, nothing), "024_Down_Self IS TRUE"},
        {with(AIConditionType::Attacking, opponent, yes,
              [](AICondition& c) {
                  // With all filters set, this case fixes their order. The damage comes from the
                  // condition itself, not the classification, yet its clause sits between hit type
                  // and gauge usage.
                  c.moveClassification =
                      Classified(AttackType::AntiAir, HitConfirmType::Throw, FrameSpeed::VeryFast, FrameSpeed::Slow,
                                 HitType::Sweep, GaugeUsage::Half, CharacterDistance::Far);
                  c.moveFrameData = CurrentFrameData::StartupFrames;
                  c.moveDamage = AIDamage::Strong;
              }),
         "001_AttackingOpponent IS TRUE AND 017_Attacking_CurrentFrameData_Opponent IS StartupFrames AND "
         "003_Attacking_AttackType_Opponent IS AntiAir AND 015_Attacking_HitConfirmType_Opponent IS Throw AND "
         "011_Attacking_StartupSpeed_Opponent IS VeryFast AND 013_Attacking_RecoverySpeed_Opponent IS Slow AND "
         "009_Attacking_HitType_Opponent IS Sweep AND 005_Attacking_AIDamage_Opponent IS Strong AND "
         "007_Attacking_GaugeUsage_Opponent IS Half AND 019_Attacking_CharacterDistance_Opponent IS Far"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.clause, c.expected);
    }
}

TEST(AIRuleText, PlayMoveRatesEachFilterOfItsClassification) {
    auto play = Reaction(AIReactionType::PlayMove, AIDesirability::VeryDesirable);
    AIRule rule;
    // The rule shares this pointer, so the changes made to play below reach the rule without
    // adding it again.
    rule.reactions = {play};
    EXPECT_EQ(rule.ReactionToStrings(), std::vector<std::string>{"090_PlayMove_Random IS VeryDesirable"})
        << "every filter any";

    // Each active filter yields its own conclusion, and all carry the reaction's one desirability.
    // CharacterDistance::Other contributes none, which leaves six from the classification and one
    // from the damage.
    play->moveClassification =
        Classified(AttackType::Dive, HitConfirmType::Hit, FrameSpeed::Normal, FrameSpeed::VerySlow, HitType::Mid,
                   GaugeUsage::None, CharacterDistance::Other);
    play->moveDamage = AIDamage::Weak;
    auto change = Reaction(AIReactionType::ChangeBehavior, AIDesirability::TheWorstOption);
    change->behavior = AIBehavior::VeryDefensive;
    rule.reactions.push_back(change);
    EXPECT_EQ(rule.ReactionToStrings(), (std::vector<std::string>{
                                            "012_PlayMove_AttackType_Dive IS VeryDesirable",
                                            "060_PlayMove_HitConfirmType_Hit IS VeryDesirable",
                                            "042_PlayMove_StartupSpeed_Normal IS VeryDesirable",
                                            "054_PlayMove_RecoverySpeed_VerySlow IS VeryDesirable",
                                            "031_PlayMove_HitType_Mid IS VeryDesirable",
                                            "021_PlayMove_AIDamage_Weak IS VeryDesirable",
                                            "072_PlayMove_GaugeUsage_None IS VeryDesirable",
                                            "A105_ChangeBehavior_VeryDefensive IS TheWorstOption",
                                        }));
}

TEST(AIRuleText, RulesWithoutPremiseOrConclusionYieldNothing) {
    // The premise is valid here, but without any conclusion there is nothing to emit.
    AIRule onlyJumpBlock;
    onlyJumpBlock.events = {Event({Condition(AIConditionType::Idle)})};
    onlyJumpBlock.reactions = {Reaction(AIReactionType::JumpBlock)};
    EXPECT_TRUE(onlyJumpBlock.ToRules().empty());

    AIRule untested;
    auto disabledCondition = Condition(AIConditionType::Idle);
    disabledCondition->enabled = false;
    auto disabledEvent = Event({Condition(AIConditionType::Idle)});
    disabledEvent->enabled = false;
    auto anyDistance = Condition(AIConditionType::Distance);
    anyDistance->playerDistance = CharacterDistance::Any;
    // Each of these four events tests nothing, for a different reason: null, disabled, no
    // conditions, or conditions that are disabled, null or satisfied by any distance. An empty
    // premise must suppress the rule, not make it hold everywhere.
    untested.events = {nullptr, disabledEvent, Event({}), Event({disabledCondition, nullptr, anyDistance})};
    untested.reactions = {Reaction(AIReactionType::Idle)};
    EXPECT_EQ(untested.ConditionToString(), "");
    EXPECT_TRUE(untested.ToRules().empty());

    // The usable event comes fifth. IF must be tied to the first event that produces text and not
    // to index 0, or the premise would open with a stray OR.
    untested.events.push_back(Event({Condition(AIConditionType::Down)}, AIBoolean::FALSE));
    EXPECT_EQ(untested.ToRules(),
              std::vector<std::string>{"IF  NOT  (024_Down_Self IS TRUE)  THEN 002_Idle IS Desirable"})
        << "the first event that tests something opens with IF";
}

TEST(AIRuleText, AttacksNeedAClassification) {
    auto attacking = Rule("attacking", {Condition(AIConditionType::Attacking)}, {Reaction(AIReactionType::Idle)});
    // The helper attached a classification, so it has to be removed again to reach the error.
    attacking->events[0]->conditions[0]->moveClassification.reset();
    EXPECT_THROW(attacking->ToRules(), ArgumentException);

    // The idle premise is complete, so the exception can come only from the reaction. It is caught
    // by hand to compare the message.
    auto playing = Rule("playing", {Condition(AIConditionType::Idle)}, {Reaction(AIReactionType::PlayMove)});
    playing->reactions[0]->moveClassification.reset();
    try {
        playing->ToRules();
        ADD_FAILURE() << "a PlayMove without a classification";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "A PlayMove reaction needs a moveClassification.");
    }
}

} // namespace
} // namespace Korvo3D
