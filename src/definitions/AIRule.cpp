/*
 * Turns authored rules into the text of fuzzy rules, "IF (tests) OR (tests) THEN output IS level".
 * AIRule::ToRules drives the work: it collects conclusions from the reactions, builds one premise
 * from the events, and joins the premise to each conclusion. Conditions within an event are joined
 * by AND, and events by OR. An empty string or list means "nothing to say" throughout, and callers
 * skip it, which is how disabled, null or unfiltered parts drop out. A move condition or reaction
 * without its classification throws instead.
 */
#include "definitions/AIRule.h"

#include "definitions/RecordSerialization.h"
#include "util/Exceptions.h"

#include <array>

namespace Korvo3D {

namespace {

constexpr std::string_view kTrue = "TRUE";

// " AND <variable> IS <label>".
void AppendAnd(std::string& text, std::string_view variable, std::string_view label) {
    // Begins with AND, so the text must already hold a first test.
    text.append(AIRule::Rule_AND).append(variable).append(AIRule::Rule_IS).append(label);
}

// "<variable> IS <label>", or "<variable> IS  NOT <label>" when negated.
std::string Test(std::string_view variable, std::string_view label, bool negated) {
    // For conditions made of a single test: the NOT follows IS and negates just this label, so no
    // parentheses are needed.
    std::string text(variable);
    text.append(AIRule::Rule_IS);
    if (negated) {
        text.append(AIRule::Rule_NOT);
    }
    return text.append(label);
}

// The tests of a move's classification that the filters of a condition ask for.
void AppendClassification(std::string& text, const AIFighterVariables& x, const MoveClassification& c) {
    // Attack, hit confirm and hit types carry a separate "any" flag, while speeds use their own
    // Any value. Each filter left at "any" adds no test. Gauge use and preferable distance are not
    // handled here; the Attacking case adds them after the damage.
    if (!c.anyAttackType) {
        AppendAnd(text, x.attackType, EnumLabel(c.attackType));
    }
    if (!c.anyHitConfirmType) {
        AppendAnd(text, x.hitConfirmType, EnumLabel(c.hitConfirmType));
    }
    if (c.startupSpeed != FrameSpeed::Any) {
        AppendAnd(text, x.startupSpeed, EnumLabel(c.startupSpeed));
    }
    if (c.recoverySpeed != FrameSpeed::Any) {
        AppendAnd(text, x.recoverySpeed, EnumLabel(c.recoverySpeed));
    }
    if (!c.anyHitType) {
        AppendAnd(text, x.hitType, EnumLabel(c.hitType));
    }
}

// Returns a reference into the shared record, valid while its owner keeps it. The name passed in
// starts the error message, so the author can tell a condition from a reaction.
const MoveClassification& RequiredClassification(const std::shared_ptr<MoveClassification>& classification,
                                                 std::string_view what) {
    if (!classification) {
        throw ArgumentException(std::string(what) + " needs a moveClassification.");
    }
    return *classification;
}

} // namespace

// Picks the variable names of the target fighter once, then writes the tests for the condition's
// type. An empty result means the condition tests nothing, and ConditionToString leaves it out.
std::string AICondition::ToClause() const {
    const AIFighterVariables& x = VariablesOf(targetCharacter);
    // For most types FALSE negates the clause; Stunned and Down use the boolean as the label to
    // compare with instead.
    const bool negated = boolean == AIBoolean::FALSE;
    // A negated group: " NOT  (" ... ") ".
    std::string text;
    // The group is written only when negated, because NOT has to cover the whole chain of ANDs. A
    // negated Idle becomes NOT (standing AND still), which holds as soon as either part fails.
    // Every case that calls open must also call close before it returns.
    const auto open = [&] {
        if (negated) {
            text.append(AIRule::Rule_NOT).append(AIRule::Rule_Open_Parenthesis);
        }
    };
    const auto close = [&] {
        if (negated) {
            text.append(AIRule::Rule_Close_Parenthesis);
        }
    };
    switch (conditionType) {
    case AIConditionType::Idle:
        open();
        text.append(x.verticalMovement).append(AIRule::Rule_IS).append(EnumLabel(AIVerticalMovement::Standing));
        AppendAnd(text, x.horizontalMovement, EnumLabel(AIHorizontalMovement::Still));
        close();
        return text;
    case AIConditionType::HorizontalMovement:
        open();
        text.append(x.horizontalMovement).append(AIRule::Rule_IS).append(EnumLabel(horizontalMovement));
        // A speed authored together with Still is ignored, since a fighter standing still has no
        // speed to grade.
        if (horizontalMovement != AIHorizontalMovement::Still && movementSpeed != AIMovementSpeed::Any) {
            AppendAnd(text, x.horizontalMovementSpeed, EnumLabel(movementSpeed));
        }
        close();
        return text;
    case AIConditionType::VerticalMovement:
        open();
        text.append(x.verticalMovement).append(AIRule::Rule_IS).append(EnumLabel(verticalMovement));
        // The arc matters only for Jumping; with another vertical movement an authored arc adds
        // nothing.
        if (verticalMovement == AIVerticalMovement::Jumping && jumping != JumpArc::Any && jumping != JumpArc::Other) {
            AppendAnd(text, x.jumpArc, EnumLabel(jumping));
        }
        close();
        return text;
    case AIConditionType::HealthStatus:
        return Test(x.health, EnumLabel(healthStatus), negated);
    case AIConditionType::GaugeStatus:
        return Test(x.gauge, EnumLabel(gaugeStatus), negated);
    case AIConditionType::Distance:
        // Dropped even when negated: "not Any" puts no limit on the distance instead of making a
        // test that can never hold.
        if (playerDistance == CharacterDistance::Any || playerDistance == CharacterDistance::Other) {
            return {};
        }
        return Test(x.distance, EnumLabel(playerDistance), negated);
    case AIConditionType::Attacking: {
        // Checked before any text is written, and needed even if every filter is at "any".
        const MoveClassification& c = RequiredClassification(moveClassification, "An Attacking condition");
        open();
        // The attacking test comes first and is always present, so each optional filter can simply
        // append itself with AND. When negated, the group also holds while the target is not
        // attacking at all, not only when it attacks with a different move.
        text.append(x.attacking).append(AIRule::Rule_IS).append(kTrue);
        if (moveFrameData != CurrentFrameData::Any) {
            AppendAnd(text, x.frameData, EnumLabel(moveFrameData));
        }
        AppendClassification(text, x, c);
        if (moveDamage != AIDamage::Any) {
            AppendAnd(text, x.damage, EnumLabel(moveDamage));
        }
        if (c.gaugeUsage != GaugeUsage::Any) {
            AppendAnd(text, x.gaugeUsage, EnumLabel(c.gaugeUsage));
        }
        if (c.preferableDistance != CharacterDistance::Any && c.preferableDistance != CharacterDistance::Other) {
            AppendAnd(text, x.preferableDistance, EnumLabel(c.preferableDistance));
        }
        close();
        return text;
    }
    case AIConditionType::Blocking:
        return Test(x.blocking, EnumLabel(blocking), negated);
    // Passes false for negated because the label already carries the answer: FALSE asks for "IS"
    // with the FALSE label. Negating as well would turn the test round twice.
    case AIConditionType::Stunned:
        return Test(x.stunned, EnumLabel(boolean), false);
    case AIConditionType::Down:
        return Test(x.down, EnumLabel(boolean), false);
    }
    // Reached only by a type number outside the listed ones; the condition then counts as testing
    // nothing.
    return {};
}

namespace {

// The name at the value's number in a list ordered by the enumeration; empty for a value the list
// leaves out (an empty entry) or does not reach.
template <class Enum, std::size_t N>
std::string_view ByValue(Enum value, const std::array<std::string_view, N>& names) {
    // A negative value wraps to a very large index and fails the same bound check as one past the
    // end. Since names are found by position, a value inserted into an enumeration must be
    // inserted at the same place in its list.
    const auto index = static_cast<std::size_t>(static_cast<int>(value));
    return index < N ? names[index] : std::string_view{};
}

using R = AIReaction;

} // namespace

// No empty entry here or in the hit type list: each number names a real type, which is why "any"
// needs a separate flag in the classification.
std::string_view AIReaction::Of(AttackType type) {
    static constexpr std::array names = {R::PlayMove_AttackType_Neutral,
                                         R::PlayMove_AttackType_NormalAttack,
                                         R::PlayMove_AttackType_ForwardLauncher,
                                         R::PlayMove_AttackType_BackLauncher,
                                         R::PlayMove_AttackType_Dive,
                                         R::PlayMove_AttackType_AntiAir,
                                         R::PlayMove_AttackType_Projectile};
    return ByValue(type, names);
}

std::string_view AIReaction::Of(HitType type) {
    static constexpr std::array names = {R::PlayMove_HitType_HighLow,       R::PlayMove_HitType_Low,
                                         R::PlayMove_HitType_Overhead,      R::PlayMove_HitType_Launcher,
                                         R::PlayMove_HitType_HighKnockdown, R::PlayMove_HitType_MidKnockdown,
                                         R::PlayMove_HitType_KnockBack,     R::PlayMove_HitType_Sweep};
    return ByValue(type, names);
}

// Startup and recovery share the FrameSpeed type, so they cannot be overloads of Of and have names
// of their own. The empty first entry makes an unset speed yield no output.
std::string_view AIReaction::StartupOf(FrameSpeed speed) {
    static constexpr std::array names = {std::string_view{},
                                         R::PlayMove_StartupSpeed_VerySlow,
                                         R::PlayMove_StartupSpeed_Slow,
                                         R::PlayMove_StartupSpeed_Normal,
                                         R::PlayMove_StartupSpeed_Fast,
                                         R::PlayMove_StartupSpeed_VeryFast};
    return ByValue(speed, names);
}

std::string_view AIReaction::RecoveryOf(FrameSpeed speed) {
    static constexpr std::array names = {std::string_view{},
                                         R::PlayMove_RecoverySpeed_VerySlow,
                                         R::PlayMove_RecoverySpeed_Slow,
                                         R::PlayMove_RecoverySpeed_Normal,
                                         R::PlayMove_RecoverySpeed_Fast,
                                         R::PlayMove_RecoverySpeed_VeryFast};
    return ByValue(speed, names);
}

// None is a real output, for moves that use no gauge; only the empty first entry stands for no
// preference.
std::string_view AIReaction::Of(GaugeUsage usage) {
    static constexpr std::array names = {
        std::string_view{},          R::PlayMove_GaugeUsage_None,          R::PlayMove_GaugeUsage_Quarter,
        R::PlayMove_GaugeUsage_Half, R::PlayMove_GaugeUsage_ThreeQuarters, R::PlayMove_GaugeUsage_All};
    return ByValue(usage, names);
}

// Empty at both ends, so neither Any nor Other yields an output.
std::string_view AIReaction::Of(CharacterDistance distance) {
    static constexpr std::array names = {std::string_view{},
                                         R::PlayMove_PreferableDistance_VeryClose,
                                         R::PlayMove_PreferableDistance_Close,
                                         R::PlayMove_PreferableDistance_Mid,
                                         R::PlayMove_PreferableDistance_Far,
                                         R::PlayMove_PreferableDistance_VeryFar,
                                         std::string_view{}};
    return ByValue(distance, names);
}

std::string_view AIReaction::Of(AIDamage damage) {
    static constexpr std::array names = {std::string_view{},        R::PlayMove_Damage_VeryWeak,
                                         R::PlayMove_Damage_Weak,   R::PlayMove_Damage_Medium,
                                         R::PlayMove_Damage_Strong, R::PlayMove_Damage_VeryStrong};
    return ByValue(damage, names);
}

// The first entry is a real output, unlike the lists that open with an empty one, so changing to
// Any still gives a conclusion.
std::string_view AIReaction::Of(AIBehavior behavior) {
    static constexpr std::array names = {R::ChangeBehaviour_Any,        R::ChangeBehaviour_VeryDefensive,
                                         R::ChangeBehaviour_Defensive,  R::ChangeBehaviour_Balanced,
                                         R::ChangeBehaviour_Aggressive, R::ChangeBehaviour_VeryAggressive};
    return ByValue(behavior, names);
}

// The output of each basic reaction type; JumpBlock has none: no rule rates an airborne block.
std::string_view AIReaction::Of(AIReactionType type) {
    static constexpr std::array names = {R::Idle,         R::MoveForward,    R::MoveBackward, R::Crouch,
                                         R::JumpStraight, R::JumpForward,    R::JumpBackward, R::CrouchBlock,
                                         R::StandBlock,   std::string_view{}};
    return ByValue(type, names);
}

// Gives one text per output the reaction rates, all with the same desirability. A PlayMove
// filtered by AntiAir and Strong damage yields two conclusions, one for the attack type and one
// for the damage, not a single one for moves that match both.
std::vector<std::string> AIReaction::ToConclusions() const {
    std::vector<std::string> outputs;
    // Dropping empty names here lets the calls below pass lookup results straight in, with no
    // check for "any" at each one.
    const auto add = [&outputs](std::string_view output) {
        if (!output.empty()) {
            outputs.emplace_back(output);
        }
    };
    switch (reactionType) {
    case AIReactionType::ChangeBehavior:
        add(Of(behavior));
        break;
    case AIReactionType::PlayMove: {
        const MoveClassification& c = RequiredClassification(moveClassification, "A PlayMove reaction");
        if (!c.anyAttackType) {
            add(Of(c.attackType));
        }
        if (!c.anyHitConfirmType) {
            // Anything other than Throw is rated as a Hit.
            add(c.hitConfirmType == HitConfirmType::Throw ? PlayMove_HitConfirmType_Throw
                                                          : PlayMove_HitConfirmType_Hit);
        }
        add(StartupOf(c.startupSpeed));
        add(RecoveryOf(c.recoverySpeed));
        if (!c.anyHitType) {
            add(Of(c.hitType));
        }
        add(Of(moveDamage));
        add(Of(c.gaugeUsage));
        add(Of(c.preferableDistance));
        // A move with no filter set would otherwise conclude nothing, and its rule would vanish;
        // the random attack output stands in for it.
        if (outputs.empty()) {
            add(PlayMove_RandomAttack);
        }
        break;
    }
    // The basic reactions share one lookup. JumpBlock finds an empty name, so its list stays empty
    // and it contributes no rule.
    default:
        add(Of(reactionType));
        break;
    }
    for (std::string& output : outputs) {
        output.append(AIRule::Rule_IS).append(EnumLabel(desirability));
    }
    return outputs;
}

// Two events, the first with conditions A and B and the second with C, give "IF (A AND B) OR (C)
// THEN". Conditions that are null, disabled or without a clause are skipped, and so is an event
// left with none.
std::string AIRule::ConditionToString() const {
    std::string premise;
    for (const auto& event : events) {
        if (!event || !event->enabled || event->conditions.empty()) {
            continue;
        }
        std::string tests;
        for (const auto& condition : event->conditions) {
            if (!condition || !condition->enabled) {
                continue;
            }
            const std::string clause = condition->ToClause();
            if (!clause.empty()) {
                // The opening parenthesis is written with the first real clause, so skipped
                // conditions leave neither a stray AND nor an empty group.
                tests.append(tests.empty() ? Rule_Open_Parenthesis : Rule_AND).append(clause);
            }
        }
        if (tests.empty()) {
            continue;
        }
        // The first event that tests something opens the premise, even when events before it
        // were skipped, so the text always starts with IF.
        premise.append(premise.empty() ? Rule_IF : Rule_OR);
        // Negates the event as a whole, on top of any negation inside its own conditions.
        if (event->boolean == AIBoolean::FALSE) {
            premise.append(Rule_NOT);
        }
        premise.append(tests).append(Rule_Close_Parenthesis);
    }
    // THEN is added only after a real premise, so an empty result stays empty and ToRules can
    // recognise it.
    if (!premise.empty()) {
        premise.append(Rule_THEN);
    }
    return premise;
}

std::vector<std::string> AIRule::ReactionToStrings() const {
    std::vector<std::string> texts;
    for (const auto& reaction : reactions) {
        if (!reaction) {
            continue;
        }
        // The loop keeps the returned list alive until it ends, so its strings can be moved out
        // instead of copied.
        for (std::string& text : reaction->ToConclusions()) {
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

std::vector<std::string> AIRule::ToRules() const {
    std::vector<std::string> rules;
    // Conclusions are built first: without any, the premise is never built, and a condition
    // lacking its classification does not throw.
    const std::vector<std::string> conclusions = ReactionToStrings();
    if (conclusions.empty()) {
        return rules;
    }
    const std::string premise = ConditionToString();
    if (premise.empty()) {
        return rules;
    }
    // The same premise is repeated for each conclusion, so three conclusions give three separate
    // rules.
    for (const std::string& conclusion : conclusions) {
        rules.push_back(premise + conclusion);
    }
    return rules;
}

// The four Clone methods pass the same arguments to CloneObject, so a change in how these records
// are copied has to be made in each of them.
AICondition AICondition::Clone() const {
    return CloneObject(*this, true);
}

AIEvent AIEvent::Clone() const {
    return CloneObject(*this, true);
}

AIReaction AIReaction::Clone() const {
    return CloneObject(*this, true);
}

AIRule AIRule::Clone() const {
    return CloneObject(*this, true);
}

} // namespace Korvo3D
