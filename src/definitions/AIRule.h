/*
 * Turns a tree of authored data into lines of fuzzy rule text. An AIRule owns events and reactions
 * through shared pointers, and each event holds its conditions the same way. A condition yields a
 * clause, the clauses make up one premise, each reaction yields conclusions, and ToRules pairs
 * that premise with every conclusion in turn. The names on both sides of THEN come from fixed
 * compile-time string tables, so the text and whatever reads it must agree on those exact
 * spellings. The field lists after each struct name its data members for the generic record code
 * and have to be kept in step with the struct by hand.
 */
#pragma once

// The hand-written rules of a fuzzy opponent's personality and the vocabulary of the rule text:
// the names of the fuzzy input variables that describe the two fighters and of the reactions
// (the fuzzy outputs). A rule reads "IF <events> THEN <reaction> IS <desirability>", where the
// events are alternatives (OR) and each event's conditions must all hold (AND).

#include "definitions/AIEnums.h"
#include "definitions/CharacterEnums.h"
#include "definitions/InputEnums.h"
#include "definitions/MoveClassification.h"
#include "definitions/MoveEnums.h"
#include "util/FieldList.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

// A forward declaration is enough because AIReaction only stores a pointer to a MoveInfo and never
// looks inside it here.
struct MoveInfo;

// The names of the input variables of one fighter, as a rule names them.
struct AIFighterVariables {
    // The order of these fields is a contract: SelfVariables and OpponentVariables fill them by
    // position. All are string_views, so inserting or swapping a field without changing both
    // tables still compiles but attaches names to the wrong variables.
    std::string_view attacking;
    std::string_view attackType;
    std::string_view damage;
    // What the current attack uses (006 and 007), as distinct from the gauge field below, which is
    // the fighter's own gauge status (026 and 027).
    std::string_view gaugeUsage;
    std::string_view hitType;
    std::string_view startupSpeed;
    std::string_view recoverySpeed;
    std::string_view hitConfirmType;
    std::string_view frameData;
    // Belongs to the attack (018 and 019). The plain distance field below is a separate variable
    // of the fighter (022 and 023), though both texts speak of distance.
    std::string_view preferableDistance;
    std::string_view blocking;
    std::string_view distance;
    std::string_view down;
    std::string_view gauge;
    std::string_view health;
    std::string_view horizontalMovement;
    std::string_view horizontalMovementSpeed;
    std::string_view jumpArc;
    std::string_view stunned;
    std::string_view verticalMovement;
};

// One test of a rule's event, on the opponent's own fighter or on its opponent.
struct AICondition {
    // The input variables. The numbers keep them in a fixed order; the names are part of every
    // authored rule and never change.
    static constexpr std::string_view Attacking_Self = "000_Attacking_Self";
    // Each quantity takes two neighbouring numbers, the even one for Self and the next odd one for
    // Opponent. A field at zero-based position k of AIFighterVariables therefore has the numbers
    // 2k and 2k + 1: frameData is at position 8, which gives 016 and 017.
    static constexpr std::string_view Attacking_Opponent = "001_AttackingOpponent";
    static constexpr std::string_view Attacking_AttackType_Self = "002_Attacking_AttackType_Self";
    static constexpr std::string_view Attacking_AttackType_Opponent = "003_Attacking_AttackType_Opponent";
    // The identifier and its text need not match: this one says Damage but holds AIDamage, and the
    // FrameData and PreferableDistance constants hold CurrentFrameData and CharacterDistance.
    // Refer to the constants rather than composing a name from its parts, or the variable will not
    // be found.
    static constexpr std::string_view Attacking_Damage_Self = "004_Attacking_AIDamage_Self";
    static constexpr std::string_view Attacking_Damage_Opponent = "005_Attacking_AIDamage_Opponent";
    static constexpr std::string_view Attacking_GaugeUsage_Self = "006_Attacking_GaugeUsage_Self";
    static constexpr std::string_view Attacking_GaugeUsage_Opponent = "007_Attacking_GaugeUsage_Opponent";
    static constexpr std::string_view Attacking_HitType_Self = "008_Attacking_HitType_Self";
    static constexpr std::string_view Attacking_HitType_Opponent = "009_Attacking_HitType_Opponent";
    static constexpr std::string_view Attacking_StartupSpeed_Self = "010_Attacking_StartupSpeed_Self";
    static constexpr std::string_view Attacking_StartupSpeed_Opponent = "011_Attacking_StartupSpeed_Opponent";
    static constexpr std::string_view Attacking_RecoverySpeed_Self = "012_Attacking_RecoverySpeed_Self";
    static constexpr std::string_view Attacking_RecoverySpeed_Opponent = "013_Attacking_RecoverySpeed_Opponent";
    static constexpr std::string_view Attacking_HitConfirmType_Self = "014_Attacking_HitConfirmType_Self";
    static constexpr std::string_view Attacking_HitConfirmType_Opponent = "015_Attacking_HitConfirmType_Opponent";
    static constexpr std::string_view Attacking_FrameData_Self = "016_Attacking_CurrentFrameData_Self";
    static constexpr std::string_view Attacking_FrameData_Opponent = "017_Attacking_CurrentFrameData_Opponent";
    static constexpr std::string_view Attacking_PreferableDistance_Self = "018_Attacking_CharacterDistance_Self";
    static constexpr std::string_view Attacking_PreferableDistance_Opponent =
        "019_Attacking_CharacterDistance_Opponent";
    // The numbers 000 to 019 describe an attack in progress; from here on the variables describe
    // the state of the fighter itself.
    static constexpr std::string_view Blocking_Self = "020_Blocking_Self";
    static constexpr std::string_view Blocking_Opponent = "021_Blocking_Opponent";
    static constexpr std::string_view Distance_Self = "022_Distance_Self";
    static constexpr std::string_view Distance_Opponent = "023_Distance_Opponent";
    static constexpr std::string_view Down_Self = "024_Down_Self";
    static constexpr std::string_view Down_Opponent = "025_Down_Opponent";
    static constexpr std::string_view Gauge_Self = "026_GaugeStatus_Self";
    static constexpr std::string_view Gauge_Opponent = "027_GaugeStatus_Opponent";
    static constexpr std::string_view Health_Self = "028_HealthStatus_Self";
    static constexpr std::string_view Health_Opponent = "029_HealthStatus_Opponent";
    static constexpr std::string_view HorizontalMovement_Self = "030_HorizontalMovement_Self";
    static constexpr std::string_view HorizontalMovement_Opponent = "031_HorizontalMovement_Opponent";
    static constexpr std::string_view HorizontalMovementSpeed_Self = "032_HorizontalMovementAIMovementSpeed_Self";
    static constexpr std::string_view HorizontalMovementSpeed_Opponent =
        "033_HorizontalMovementAIMovementSpeed_Opponent";
    static constexpr std::string_view JumpArc_Self = "034_VerticalMovementJumpArc_Self";
    static constexpr std::string_view JumpArc_Opponent = "035_VerticalMovementJumpArc_Opponent";
    static constexpr std::string_view Stunned_Self = "036_Stunned_Self";
    static constexpr std::string_view Stunned_Opponent = "037_Stunned_Opponent";
    static constexpr std::string_view VerticalMovement_Self = "038_VerticalMovement_Self";
    static constexpr std::string_view VerticalMovement_Opponent = "039_VerticalMovement_Opponent";

    // Filled by position, in the field order of AIFighterVariables. The entries are views of the
    // same literals as the constants above, so a name is spelled in one place only.
    static constexpr AIFighterVariables SelfVariables{Attacking_Self,
                                                      Attacking_AttackType_Self,
                                                      Attacking_Damage_Self,
                                                      Attacking_GaugeUsage_Self,
                                                      Attacking_HitType_Self,
                                                      Attacking_StartupSpeed_Self,
                                                      Attacking_RecoverySpeed_Self,
                                                      Attacking_HitConfirmType_Self,
                                                      Attacking_FrameData_Self,
                                                      Attacking_PreferableDistance_Self,
                                                      Blocking_Self,
                                                      Distance_Self,
                                                      Down_Self,
                                                      Gauge_Self,
                                                      Health_Self,
                                                      HorizontalMovement_Self,
                                                      HorizontalMovementSpeed_Self,
                                                      JumpArc_Self,
                                                      Stunned_Self,
                                                      VerticalMovement_Self};
    // Must list the same quantities in the same order as SelfVariables. The twelfth entry, for
    // example, is Distance_Self (022) there and Distance_Opponent (023) here, and both land in the
    // distance field.
    static constexpr AIFighterVariables OpponentVariables{Attacking_Opponent,
                                                          Attacking_AttackType_Opponent,
                                                          Attacking_Damage_Opponent,
                                                          Attacking_GaugeUsage_Opponent,
                                                          Attacking_HitType_Opponent,
                                                          Attacking_StartupSpeed_Opponent,
                                                          Attacking_RecoverySpeed_Opponent,
                                                          Attacking_HitConfirmType_Opponent,
                                                          Attacking_FrameData_Opponent,
                                                          Attacking_PreferableDistance_Opponent,
                                                          Blocking_Opponent,
                                                          Distance_Opponent,
                                                          Down_Opponent,
                                                          Gauge_Opponent,
                                                          Health_Opponent,
                                                          HorizontalMovement_Opponent,
                                                          HorizontalMovementSpeed_Opponent,
                                                          JumpArc_Opponent,
                                                          Stunned_Opponent,
                                                          VerticalMovement_Opponent};

    // Lets clause code be written once for both fighters: pick the table by target, then read the
    // field. For the distance field, Opponent gives 023_Distance_Opponent and Self gives
    // 022_Distance_Self. Every value other than Opponent falls back to Self. The returned
    // reference is to a static table, so it can be kept for as long as the program runs.
    static constexpr const AIFighterVariables& VariablesOf(TargetCharacter target) {
        return target == TargetCharacter::Opponent ? OpponentVariables : SelfVariables;
    }

    // A disabled condition takes no part in the AND of its event, so switching one off makes the
    // event easier to satisfy rather than impossible.
    bool enabled = true;
    // FALSE negates the clause; for Stunned and Down it is the value tested.
    AIBoolean boolean = AIBoolean::TRUE;
    // The sides are seen from the computer-controlled fighter: Self is the fighter this
    // personality plays, and Opponent is the one it faces.
    TargetCharacter targetCharacter = TargetCharacter::Self;
    // Says which kind of test this is. The fields below cover different kinds side by side, so a
    // value can be present in a field that has no bearing on the chosen type.
    AIConditionType conditionType = AIConditionType::Idle;
    AIHorizontalMovement horizontalMovement = AIHorizontalMovement::Still;
    AIVerticalMovement verticalMovement = AIVerticalMovement::Standing;
    AIMovementSpeed movementSpeed = AIMovementSpeed::Any;
    HealthStatus healthStatus = HealthStatus::Healthy;
    GaugeUsage gaugeStatus = GaugeUsage::Any;
    // The default is Mid, not Any, so a new distance condition does test something. Setting it to
    // Any empties the clause, and if that was the only test in the rule, the premise is empty too
    // and ToRules returns nothing: the rule vanishes instead of applying at all times.
    CharacterDistance playerDistance = CharacterDistance::Mid;
    JumpArc jumping = JumpArc::Any;
    AIBlocking blocking = AIBlocking::High;
    // Required by an Attacking condition.
    std::shared_ptr<MoveClassification> moveClassification;
    // Frame data and damage are kept here, beside the classification and not inside it. Their
    // input variables are 016 and 017 for frame data, 004 and 005 for damage.
    CurrentFrameData moveFrameData = CurrentFrameData::Any;
    AIDamage moveDamage = AIDamage::Any;

    // The clause of this condition in a rule's premise; empty when it tests nothing (a distance
    // of Any). An Attacking condition without a classification is an authoring error and throws
    // an ArgumentException.
    std::string ToClause() const;

    // A copy of everything reachable from the condition, through the serialisation copy.
    AICondition Clone() const;
};

KORVO_RECORD_TYPE(AICondition);
// Covers all the data members in declaration order. Nothing derives this list from the struct, so
// a member added above needs its own line here.
KORVO_FIELDS(AICondition) {
    KORVO_FIELD(enabled);
    KORVO_FIELD(boolean);
    KORVO_FIELD(targetCharacter);
    KORVO_FIELD(conditionType);
    KORVO_FIELD(horizontalMovement);
    KORVO_FIELD(verticalMovement);
    KORVO_FIELD(movementSpeed);
    KORVO_FIELD(healthStatus);
    KORVO_FIELD(gaugeStatus);
    KORVO_FIELD(playerDistance);
    KORVO_FIELD(jumping);
    KORVO_FIELD(blocking);
    KORVO_FIELD(moveClassification);
    KORVO_FIELD(moveFrameData);
    KORVO_FIELD(moveDamage);
}

// One alternative of a rule's premise: all its enabled conditions together.
struct AIEvent {
    // The event's own switch, separate from the enabled flag that each of its conditions carries.
    bool enabled = true;
    // FALSE negates the whole event.
    AIBoolean boolean = AIBoolean::TRUE;
    // Joined by AND before the event's own negation applies. Negating the event is not the same as
    // negating each condition: NOT (A AND B) already holds when one of the two fails, while NOT A
    // AND NOT B needs both to fail.
    std::vector<std::shared_ptr<AICondition>> conditions;
    bool conditionsToggle = false; // editor display state

    // Assigning one AIEvent to another copies only the shared pointers, so both would go on
    // pointing to the same conditions and an edit through one would show in the other. Use Clone
    // where a separate event is wanted.
    AIEvent Clone() const;
};

KORVO_RECORD_TYPE(AIEvent);
KORVO_FIELDS(AIEvent) {
    KORVO_FIELD(enabled);
    KORVO_FIELD(boolean);
    KORVO_FIELD(conditions);
    KORVO_FIELD(conditionsToggle);
}

// What a rule rates, and how desirable it makes it.
struct AIReaction {
    // The reactions: one fuzzy output each.
    static constexpr std::string_view Crouch = "000_Crouch";
    // In the reactions the tested or wanted value is part of the name, and what follows IS is the
    // desirability. Input variables work the other way round: the name is the quantity and the
    // value follows IS.
    static constexpr std::string_view CrouchBlock = "001_CrouchBlock";
    static constexpr std::string_view Idle = "002_Idle";
    static constexpr std::string_view JumpBackward = "003_JumpBack";
    static constexpr std::string_view JumpBlock = "004_JumpBlock";
    static constexpr std::string_view JumpForward = "005_JumpForward";
    static constexpr std::string_view JumpStraight = "006_JumpStraight";
    static constexpr std::string_view MoveForward = "007_MoveForward";
    static constexpr std::string_view MoveBackward = "008_MoveBack";
    static constexpr std::string_view StandBlock = "009_StandBlock";

    // The PlayMove outputs have one name per value of a move property, so a reaction that filters
    // on several properties rates several outputs. There is no group for frame data, which only
    // conditions can test.
    static constexpr std::string_view PlayMove_AttackType_AntiAir = "010_PlayMove_AttackType_AntiAir";
    static constexpr std::string_view PlayMove_AttackType_BackLauncher = "011_PlayMove_AttackType_BackLauncher";
    static constexpr std::string_view PlayMove_AttackType_Dive = "012_PlayMove_AttackType_Dive";
    static constexpr std::string_view PlayMove_AttackType_ForwardLauncher = "013_PlayMove_AttackType_ForwardLauncher";
    static constexpr std::string_view PlayMove_AttackType_Neutral = "014_PlayMove_AttackType_Neutral";
    static constexpr std::string_view PlayMove_AttackType_NormalAttack = "015_PlayMove_AttackType_NormalAttack";
    static constexpr std::string_view PlayMove_AttackType_Projectile = "016_PlayMove_AttackType_Projectile";

    // Each property group starts at a fresh ten, which leaves gaps in the numbers. The number is
    // therefore not an index into AllReactions: this entry is 020 but stands at zero-based
    // position 17, after ten basic reactions and seven attack types.
    static constexpr std::string_view PlayMove_Damage_VeryWeak = "020_PlayMove_AIDamage_VeryWeak";
    static constexpr std::string_view PlayMove_Damage_Weak = "021_PlayMove_AIDamage_Weak";
    static constexpr std::string_view PlayMove_Damage_Medium = "022_PlayMove_AIDamage_Medium";
    static constexpr std::string_view PlayMove_Damage_Strong = "023_PlayMove_AIDamage_Strong";
    static constexpr std::string_view PlayMove_Damage_VeryStrong = "024_PlayMove_AIDamage_VeryStrong";

    static constexpr std::string_view PlayMove_HitType_HighKnockdown = "030_PlayMove_HitType_HighKnockdown";
    // The text says Mid where the identifier says HighLow. Rule text contains the former, so
    // search authored rules for 031_PlayMove_HitType_Mid.
    static constexpr std::string_view PlayMove_HitType_HighLow = "031_PlayMove_HitType_Mid";
    static constexpr std::string_view PlayMove_HitType_KnockBack = "032_PlayMove_HitType_KnockBack";
    static constexpr std::string_view PlayMove_HitType_Launcher = "033_PlayMove_HitType_Launcher";
    static constexpr std::string_view PlayMove_HitType_Low = "034_PlayMove_HitType_Low";
    static constexpr std::string_view PlayMove_HitType_MidKnockdown = "035_PlayMove_HitType_MidKnockdown";
    static constexpr std::string_view PlayMove_HitType_Overhead = "036_PlayMove_HitType_Overhead";
    static constexpr std::string_view PlayMove_HitType_Sweep = "037_PlayMove_HitType_Sweep";

    static constexpr std::string_view PlayMove_StartupSpeed_VeryFast = "040_PlayMove_StartupSpeed_VeryFast";
    static constexpr std::string_view PlayMove_StartupSpeed_Fast = "041_PlayMove_StartupSpeed_Fast";
    static constexpr std::string_view PlayMove_StartupSpeed_Normal = "042_PlayMove_StartupSpeed_Normal";
    static constexpr std::string_view PlayMove_StartupSpeed_Slow = "043_PlayMove_StartupSpeed_Slow";
    static constexpr std::string_view PlayMove_StartupSpeed_VerySlow = "044_PlayMove_StartupSpeed_VerySlow";

    static constexpr std::string_view PlayMove_RecoverySpeed_VeryFast = "050_PlayMove_RecoverySpeed_VeryFast";
    static constexpr std::string_view PlayMove_RecoverySpeed_Fast = "051_PlayMove_RecoverySpeed_Fast";
    static constexpr std::string_view PlayMove_RecoverySpeed_Normal = "052_PlayMove_RecoverySpeed_Normal";
    static constexpr std::string_view PlayMove_RecoverySpeed_Slow = "053_PlayMove_RecoverySpeed_Slow";
    static constexpr std::string_view PlayMove_RecoverySpeed_VerySlow = "054_PlayMove_RecoverySpeed_VerySlow";

    static constexpr std::string_view PlayMove_HitConfirmType_Hit = "060_PlayMove_HitConfirmType_Hit";
    static constexpr std::string_view PlayMove_HitConfirmType_Throw = "061_PlayMove_HitConfirmType_Throw";

    // These are numbered alphabetically, not by amount: All is 070 and None is 072. Damage, the
    // two speeds and distance do run in order of size, so do not take the number as a measure
    // across groups.
    static constexpr std::string_view PlayMove_GaugeUsage_All = "070_PlayMove_GaugeUsage_All";
    static constexpr std::string_view PlayMove_GaugeUsage_Half = "071_PlayMove_GaugeUsage_Half";
    static constexpr std::string_view PlayMove_GaugeUsage_None = "072_PlayMove_GaugeUsage_None";
    static constexpr std::string_view PlayMove_GaugeUsage_Quarter = "073_PlayMove_GaugeUsage_Quarter";
    static constexpr std::string_view PlayMove_GaugeUsage_ThreeQuarters = "074_PlayMove_GaugeUsage_ThreeQuarters";

    static constexpr std::string_view PlayMove_PreferableDistance_VeryClose =
        "080_PlayMove_CharacterDistance_VeryClose";
    static constexpr std::string_view PlayMove_PreferableDistance_Close = "081_PlayMove_CharacterDistance_Close";
    static constexpr std::string_view PlayMove_PreferableDistance_Mid = "082_PlayMove_CharacterDistance_Mid";
    static constexpr std::string_view PlayMove_PreferableDistance_Far = "083_PlayMove_CharacterDistance_Far";
    static constexpr std::string_view PlayMove_PreferableDistance_VeryFar = "084_PlayMove_CharacterDistance_VeryFar";

    // The only PlayMove output that names no move property.
    static constexpr std::string_view PlayMove_RandomAttack = "090_PlayMove_Random";

    // The letter A sorts after every digit in a plain string comparison, which puts these outputs
    // behind all the numbered ones. Unlike damage and gauge usage, this group has an output for
    // Any.
    static constexpr std::string_view ChangeBehaviour_Aggressive = "A00_ChangeBehavior_Aggressive";
    static constexpr std::string_view ChangeBehaviour_Any = "A01_ChangeBehavior_Any";
    static constexpr std::string_view ChangeBehaviour_Balanced = "A02_ChangeBehavior_Balanced";
    static constexpr std::string_view ChangeBehaviour_Defensive = "A03_ChangeBehavior_Defensive";
    static constexpr std::string_view ChangeBehaviour_VeryAggressive = "A04_ChangeBehavior_VeryAggressive";
    static constexpr std::string_view ChangeBehaviour_VeryDefensive = "A105_ChangeBehavior_VeryDefensive";

    // Every reaction name, in the order above.
    static constexpr std::string_view AllReactions[] = {
        Crouch,
        CrouchBlock,
        Idle,
        JumpBackward,
        JumpBlock,
        JumpForward,
        JumpStraight,
        MoveForward,
        MoveBackward,
        StandBlock,
        PlayMove_AttackType_AntiAir,
        PlayMove_AttackType_BackLauncher,
        PlayMove_AttackType_Dive,
        PlayMove_AttackType_ForwardLauncher,
        PlayMove_AttackType_Neutral,
        PlayMove_AttackType_NormalAttack,
        PlayMove_AttackType_Projectile,
        PlayMove_Damage_VeryWeak,
        PlayMove_Damage_Weak,
        PlayMove_Damage_Medium,
        PlayMove_Damage_Strong,
        PlayMove_Damage_VeryStrong,
        PlayMove_HitType_HighKnockdown,
        PlayMove_HitType_HighLow,
        PlayMove_HitType_KnockBack,
        PlayMove_HitType_Launcher,
        PlayMove_HitType_Low,
        PlayMove_HitType_MidKnockdown,
        PlayMove_HitType_Overhead,
        PlayMove_HitType_Sweep,
        PlayMove_StartupSpeed_VeryFast,
        PlayMove_StartupSpeed_Fast,
        PlayMove_StartupSpeed_Normal,
        PlayMove_StartupSpeed_Slow,
        PlayMove_StartupSpeed_VerySlow,
        PlayMove_RecoverySpeed_VeryFast,
        PlayMove_RecoverySpeed_Fast,
        PlayMove_RecoverySpeed_Normal,
        PlayMove_RecoverySpeed_Slow,
        PlayMove_RecoverySpeed_VerySlow,
        PlayMove_HitConfirmType_Hit,
        PlayMove_HitConfirmType_Throw,
        PlayMove_GaugeUsage_All,
        PlayMove_GaugeUsage_Half,
        PlayMove_GaugeUsage_None,
        PlayMove_GaugeUsage_Quarter,
        PlayMove_GaugeUsage_ThreeQuarters,
        PlayMove_PreferableDistance_VeryClose,
        PlayMove_PreferableDistance_Close,
        PlayMove_PreferableDistance_Mid,
        PlayMove_PreferableDistance_Far,
        PlayMove_PreferableDistance_VeryFar,
        PlayMove_RandomAttack,
        ChangeBehaviour_Aggressive,
        ChangeBehaviour_Any,
        ChangeBehaviour_Balanced,
        ChangeBehaviour_Defensive,
        ChangeBehaviour_VeryAggressive,
        ChangeBehaviour_VeryDefensive,
    };

    // The reaction of each attack type, hit type, speed, gauge use and preferable distance
    // (empty for Any and Other).
    static std::string_view Of(AttackType type);
    static std::string_view Of(HitType type);
    // Startup and recovery are both given as a FrameSpeed, so an overload of Of could not tell
    // them apart; hence two named functions, for the 040 and 050 groups.
    static std::string_view StartupOf(FrameSpeed speed);
    static std::string_view RecoveryOf(FrameSpeed speed);
    static std::string_view Of(GaugeUsage usage);
    static std::string_view Of(CharacterDistance distance);
    // The views returned by this family may be empty, and an empty name must not reach a
    // conclusion: the text would then start at IS with nothing to rate.
    static std::string_view Of(AIDamage damage);
    static std::string_view Of(AIBehavior behavior);
    // Covers the outputs 000 to 009. A PlayMove or ChangeBehavior reaction gets its names from its
    // classification, damage or behaviour instead.
    static std::string_view Of(AIReactionType type); // the basic movements and blocks

    AIReactionType reactionType = AIReactionType::Idle;
    // Required by a PlayMove reaction.
    std::shared_ptr<MoveClassification> moveClassification;
    // Separate from the classification, just as in AICondition.
    AIDamage moveDamage = AIDamage::Any;
    // A plain pointer that this struct never frees, so the move must be kept alive elsewhere. It
    // has to be null for Clone to succeed.
    MoveInfo* specificMove = nullptr;               // authored; no rule reads it
    ButtonPress buttonPress = ButtonPress::Button1; // authored; no rule reads it
    AIBehavior behavior = AIBehavior::Any;          // for ChangeBehavior
    // The word after IS in every conclusion of this reaction. A PlayMove with three filters gives
    // three conclusions that all share this one rating.
    AIDesirability desirability = AIDesirability::NotBad;

    // The conclusions of this reaction ("007_MoveForward IS Desirable"); a PlayMove gives one per
    // filter of its classification. A PlayMove without a classification throws an
    // ArgumentException.
    std::vector<std::string> ToConclusions() const;

    // A copy of everything reachable from the reaction, through the serialisation copy; a
    // reaction that refers to a move cannot be copied so and throws a SerializationException.
    AIReaction Clone() const;
};

KORVO_RECORD_TYPE(AIReaction);
// The list includes specificMove, a pointer to a move, alongside the plain values. As with the
// other records, a new member must be added here by hand.
KORVO_FIELDS(AIReaction) {
    KORVO_FIELD(reactionType);
    KORVO_FIELD(moveClassification);
    KORVO_FIELD(moveDamage);
    KORVO_FIELD(specificMove);
    KORVO_FIELD(buttonPress);
    KORVO_FIELD(behavior);
    KORVO_FIELD(desirability);
}

// A hand-written rule: its events (alternatives) and the reactions it rates.
struct AIRule {
    // The pieces every rule text is made of. The parser splits on white space and parentheses,
    // so doubled blanks where two pieces meet are harmless.
    static constexpr std::string_view Rule_IF = "IF ";
    // Joins conditions within an event, whereas Rule_OR joins events. Since both can occur in one
    // premise, the parentheses are what keep each event's conditions together.
    static constexpr std::string_view Rule_AND = " AND ";
    static constexpr std::string_view Rule_OR = " OR ";
    static constexpr std::string_view Rule_IS = " IS ";
    static constexpr std::string_view Rule_NOT = " NOT ";
    static constexpr std::string_view Rule_Open_Parenthesis = " (";
    static constexpr std::string_view Rule_Close_Parenthesis = ") ";
    // Ends with a blank so that a conclusion can be appended directly to the premise.
    static constexpr std::string_view Rule_THEN = " THEN ";

    std::string ruleName; // a rule without a name is ignored
    // Alternatives: one event that holds is enough. With no events there is no premise, and the
    // rule produces no text.
    std::vector<std::shared_ptr<AIEvent>> events;
    // Reactions are not combined into one text. A rule with a MoveForward and a PlayMove of three
    // filters gives 1 + 3 = 4 texts, each repeating the whole premise.
    std::vector<std::shared_ptr<AIReaction>> reactions;
    bool debugToggle = false; // editor display state
    bool eventsToggle = false;
    bool reactionsToggle = false;

    // The complete rule texts: the premise followed by each conclusion. Empty when the rule has
    // no premise or no conclusion.
    std::vector<std::string> ToRules() const;
    // "IF ... THEN ", or empty when no event tests anything.
    std::string ConditionToString() const;
    // The part after THEN, the counterpart of ConditionToString. If it is empty, ToRules has
    // nothing to append to the premise and returns an empty list.
    std::vector<std::string> ReactionToStrings() const;

    // A plain copy of an AIRule duplicates the name and flags but shares the events and reactions
    // through their pointers. Use Clone before changing a copy that must not affect its source.
    AIRule Clone() const;
};

KORVO_RECORD_TYPE(AIRule);
KORVO_FIELDS(AIRule) {
    KORVO_FIELD(ruleName);
    KORVO_FIELD(events);
    KORVO_FIELD(reactions);
    // The display flags are listed along with the rule's content, so they belong to the record
    // although they have no effect on the rule's meaning.
    KORVO_FIELD(debugToggle);
    KORVO_FIELD(eventsToggle);
    KORVO_FIELD(reactionsToggle);
}

} // namespace Korvo3D
