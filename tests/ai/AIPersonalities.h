/*
 * Builds small AI records for tests out of shared pointers: Condition and Reaction make the
 * leaves, Event groups conditions, Rule wraps one event with its reactions, and LargestPersonality
 * assembles several rules and generator switches into one AIInfo. The builders set the fields they
 * are given and leave the rest at the record's defaults, so callers set further fields through the
 * returned pointer. Leaves are held by pointer, so a leaf placed in two rules is one object, and a
 * later change to it shows in both.
 */
#pragma once

// Personalities for the fuzzy opponent's tests and benchmarks.

#include "definitions/AIInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D::AITesting {

// A classification that sets every filter.
inline std::shared_ptr<MoveClassification> Classified(AttackType attackType, HitConfirmType hitConfirmType,
                                                      FrameSpeed startupSpeed, FrameSpeed recoverySpeed,
                                                      HitType hitType, GaugeUsage gaugeUsage,
                                                      CharacterDistance preferableDistance) {
    auto c = std::make_shared<MoveClassification>();
    // These flags must be cleared, or the values set below them would not count as filters. The
    // other four settings have no flag here; for distance the value itself decides, since
    // CharacterDistance::Other leaves the distance filter out.
    c->anyAttackType = c->anyHitConfirmType = c->anyHitType = false;
    c->attackType = attackType;
    c->hitConfirmType = hitConfirmType;
    c->startupSpeed = startupSpeed;
    c->recoverySpeed = recoverySpeed;
    c->hitType = hitType;
    c->gaugeUsage = gaugeUsage;
    c->preferableDistance = preferableDistance;
    return c;
}

inline std::shared_ptr<AICondition> Condition(AIConditionType type, TargetCharacter target = TargetCharacter::Self,
                                              AIBoolean boolean = AIBoolean::TRUE) {
    auto condition = std::make_shared<AICondition>();
    condition->conditionType = type;
    condition->targetCharacter = target;
    condition->boolean = boolean;
    // Rendering an Attacking condition throws when it has no classification, so a default one is
    // attached. Its defaults add no filter clauses of their own.
    if (type == AIConditionType::Attacking) {
        condition->moveClassification = std::make_shared<MoveClassification>();
    }
    return condition;
}

inline std::shared_ptr<AIReaction> Reaction(AIReactionType type,
                                            AIDesirability desirability = AIDesirability::Desirable) {
    auto reaction = std::make_shared<AIReaction>();
    reaction->reactionType = type;
    reaction->desirability = desirability;
    // A PlayMove reaction also needs a classification to be rendered. The default one filters
    // nothing and reads as a random move until the caller narrows it.
    if (type == AIReactionType::PlayMove) {
        reaction->moveClassification = std::make_shared<MoveClassification>();
    }
    return reaction;
}

// The conditions are joined with AND. FALSE negates the joined group as a whole, not the
// conditions one by one.
inline std::shared_ptr<AIEvent> Event(std::vector<std::shared_ptr<AICondition>> conditions,
                                      AIBoolean boolean = AIBoolean::TRUE) {
    auto event = std::make_shared<AIEvent>();
    event->conditions = std::move(conditions);
    event->boolean = boolean;
    return event;
}

// A rule of one event (all its conditions) and its reactions.
inline std::shared_ptr<AIRule> Rule(std::string name, std::vector<std::shared_ptr<AICondition>> conditions,
                                    std::vector<std::shared_ptr<AIReaction>> reactions) {
    auto rule = std::make_shared<AIRule>();
    rule->ruleName = std::move(name);
    rule->events = {Event(std::move(conditions))};
    rule->reactions = std::move(reactions);
    return rule;
}

// The largest personality the generator makes (every switch on, attacks rated per distance),
// with a boxer's hand-written rules on top: press a hurt opponent, back off when hurt, punish
// recovery, keep the gauge for a finisher.
inline AIInfo LargestPersonality() {
    AIInfo info;
    info.instructionsName = "largest";
    // A default AIInfo already holds a generator, so it is filled in place rather than allocated.
    AIRulesGenerator& g = *info.rulesGenerator;
    g.preferableCombatDistance = CharacterDistance::Close;
    g.autoMove = g.autoJump = g.autoAttack = g.obeyPreferableDistances = g.autoBlock = true;

    using C = AIConditionType;
    using R = AIReactionType;
    const auto opponent = TargetCharacter::Opponent;
    // This leaf goes into both "press" and "finish"; close and heavy below are shared between two
    // rules in the same way. Tuning one of them for a single rule would change the other rule too.
    auto almostDead = Condition(C::HealthStatus, opponent);
    almostDead->healthStatus = HealthStatus::AlmostDead;
    auto hurt = Condition(C::HealthStatus);
    hurt->healthStatus = HealthStatus::SeriouslyWounded;
    auto close = Condition(C::Distance);
    close->playerDistance = CharacterDistance::Close;
    auto recovering = Condition(C::Attacking, opponent);
    recovering->moveFrameData = CurrentFrameData::RecoveryFrames;
    auto fullGauge = Condition(C::GaugeStatus);
    fullGauge->gaugeStatus = GaugeUsage::All;
    auto walkingIn = Condition(C::HorizontalMovement, opponent);
    walkingIn->horizontalMovement = AIHorizontalMovement::MovingForward;
    walkingIn->movementSpeed = AIMovementSpeed::Fast;
    auto finisher = Reaction(R::PlayMove, AIDesirability::TheBestOption);
    finisher->moveClassification->gaugeUsage = GaugeUsage::All;
    finisher->moveClassification->preferableDistance = CharacterDistance::Close;
    auto heavy = Reaction(R::PlayMove, AIDesirability::VeryDesirable);
    heavy->moveDamage = AIDamage::Strong;
    // Without this the KnockBack set next would be ignored, because the default classification
    // accepts any hit type.
    heavy->moveClassification->anyHitType = false;
    heavy->moveClassification->hitType = HitType::KnockBack;

    info.aiRules = {
        Rule("press", {almostDead, Condition(C::Stunned, opponent)}, {Reaction(R::MoveForward), heavy}),
        Rule("back off", {hurt, close},
             {Reaction(R::MoveBack, AIDesirability::VeryDesirable),
              Reaction(R::ChangeBehavior, AIDesirability::NotBad)}),
        Rule("punish", {recovering, close}, {heavy, Reaction(R::StandBlock, AIDesirability::TheWorstOption)}),
        Rule("finish", {fullGauge, almostDead}, {finisher}),
        Rule("meet", {walkingIn, Condition(C::Idle)},
             {Reaction(R::Crouch, AIDesirability::NotBad), Reaction(R::JumpBack, AIDesirability::Undesirable)}),
        Rule("down", {Condition(C::Down, opponent)}, {Reaction(R::Idle, AIDesirability::VeryDesirable)}),
    };
    // Index 5 is the "down" rule, so this line depends on the order of the list above. Events are
    // alternatives: the rule now holds when the opponent is down, or when it is not the case that
    // the opponent blocks while this fighter is stunned.
    info.aiRules[5]->events.push_back(
        Event({Condition(C::Blocking, opponent), Condition(C::Stunned)}, AIBoolean::FALSE));
    return info;
}

} // namespace Korvo3D::AITesting
