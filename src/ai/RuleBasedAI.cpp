/*
 * Plays a fighter by measuring both sides as fuzzy inputs, inferring how desirable each reaction
 * is, and drawing one reaction by weight to play as frames of buttons. SetAIInformation sets up
 * the inference for a personality. Each DoFixedUpdate then takes a finished result, requests a new
 * one when it is due, advances the frame buffer, and chooses again once the queued frames have run
 * out. In _buffer, index 0 is the previous step and index 1 the current one, which inputs() and
 * ReadInput return. Without an active engine, sampling falls back to RandomAI.
 */
#include "ai/RuleBasedAI.h"

#include "ai/AIInferenceSystem.h"
#include "definitions/AIInfo.h"
#include "definitions/AIOptions.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/Hit.h"
#include "definitions/MoveInfo.h"
#include "definitions/MoveSetData.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"
#include "fighter/MoveSetScript.h"
#include "fighter/PhysicsScript.h"
#include "fighter/PlayingMove.h"
#include "host/Log.h"
#include "host/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

using Reaction = AIReaction;

// The host's approximate float comparison.
bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger value, so 1000 and 1000.0005 count as equal.
    // Against 0 that relative part cannot help, and only values under 8 denormal steps count as 0.
    return std::fabs(a - b) <
           std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
}

bool IsAirborne(PossibleStates state) {
    return state == PossibleStates::NeutralJump || state == PossibleStates::ForwardJump ||
           state == PossibleStates::BackJump;
}

// The basic reactions in the order they are requested, with their reaction types.
constexpr std::pair<std::string_view, AIReactionType> kRequestedBasics[] = {
    {Reaction::Crouch, AIReactionType::Crouch},
    {Reaction::CrouchBlock, AIReactionType::CrouchBlock},
    {Reaction::Idle, AIReactionType::Idle},
    {Reaction::JumpBackward, AIReactionType::JumpBack},
    {Reaction::JumpBlock, AIReactionType::JumpBlock},
    {Reaction::JumpForward, AIReactionType::JumpForward},
    {Reaction::JumpStraight, AIReactionType::JumpStraight},
    {Reaction::MoveBackward, AIReactionType::MoveBack},
    {Reaction::MoveForward, AIReactionType::MoveForward},
    {Reaction::StandBlock, AIReactionType::StandBlock},
};

constexpr std::string_view kAttackTypes[] = {
    Reaction::PlayMove_AttackType_AntiAir,   Reaction::PlayMove_AttackType_BackLauncher,
    Reaction::PlayMove_AttackType_Dive,      Reaction::PlayMove_AttackType_ForwardLauncher,
    Reaction::PlayMove_AttackType_Neutral,   Reaction::PlayMove_AttackType_NormalAttack,
    Reaction::PlayMove_AttackType_Projectile};
constexpr std::string_view kDamages[] = {Reaction::PlayMove_Damage_VeryWeak, Reaction::PlayMove_Damage_Weak,
                                         Reaction::PlayMove_Damage_Medium, Reaction::PlayMove_Damage_Strong,
                                         Reaction::PlayMove_Damage_VeryStrong};
// Parallel to kDamages: ScoreMove multiplies output i by the membership in label i, so both arrays
// need the same order and length.
constexpr std::string_view kDamageLabels[] = {"VeryWeak", "Weak", "Medium", "Strong", "VeryStrong"};
constexpr std::string_view kGauges[] = {Reaction::PlayMove_GaugeUsage_None, Reaction::PlayMove_GaugeUsage_Quarter,
                                        Reaction::PlayMove_GaugeUsage_Half, Reaction::PlayMove_GaugeUsage_ThreeQuarters,
                                        Reaction::PlayMove_GaugeUsage_All};
// Parallel to kGauges in the same way, with the labels looked up in _gaugeVar.
constexpr std::string_view kGaugeLabels[] = {"None", "Quarter", "Half", "ThreeQuarters", "All"};
constexpr std::string_view kHitConfirms[] = {Reaction::PlayMove_HitConfirmType_Hit,
                                             Reaction::PlayMove_HitConfirmType_Throw};
constexpr std::string_view kStartups[] = {Reaction::PlayMove_StartupSpeed_VeryFast,
                                          Reaction::PlayMove_StartupSpeed_Fast, Reaction::PlayMove_StartupSpeed_Normal,
                                          Reaction::PlayMove_StartupSpeed_Slow,
                                          Reaction::PlayMove_StartupSpeed_VerySlow};
constexpr std::string_view kRecoveries[] = {
    Reaction::PlayMove_RecoverySpeed_VeryFast, Reaction::PlayMove_RecoverySpeed_Fast,
    Reaction::PlayMove_RecoverySpeed_Normal, Reaction::PlayMove_RecoverySpeed_Slow,
    Reaction::PlayMove_RecoverySpeed_VerySlow};
constexpr std::string_view kHitTypes[] = {
    Reaction::PlayMove_HitType_HighKnockdown, Reaction::PlayMove_HitType_HighLow,
    Reaction::PlayMove_HitType_KnockBack,     Reaction::PlayMove_HitType_Launcher,
    Reaction::PlayMove_HitType_Low,           Reaction::PlayMove_HitType_MidKnockdown,
    Reaction::PlayMove_HitType_Overhead,      Reaction::PlayMove_HitType_Sweep};
constexpr std::string_view kDistances[] = {
    Reaction::PlayMove_PreferableDistance_VeryClose, Reaction::PlayMove_PreferableDistance_Close,
    Reaction::PlayMove_PreferableDistance_Mid, Reaction::PlayMove_PreferableDistance_Far,
    Reaction::PlayMove_PreferableDistance_VeryFar};
constexpr std::string_view kBehaviourChanges[] = {
    Reaction::ChangeBehaviour_Aggressive,     Reaction::ChangeBehaviour_Any,
    Reaction::ChangeBehaviour_Balanced,       Reaction::ChangeBehaviour_Defensive,
    Reaction::ChangeBehaviour_VeryAggressive, Reaction::ChangeBehaviour_VeryDefensive};
// Parallel to kBehaviourChanges: ChangeBehaviour finds a reaction's index there and reads the
// personality type here.
constexpr AIBehavior kBehaviours[] = {AIBehavior::Aggressive,     AIBehavior::Any,
                                      AIBehavior::Balanced,       AIBehavior::Defensive,
                                      AIBehavior::VeryAggressive, AIBehavior::VeryDefensive};

// A whole of zero or less gives no value instead of a division by zero.
float Ratio(Fix64 part, Fix64 whole) {
    return whole > Fix64::Zero ? (part / whole).AsFloat() : kNoFuzzyValue;
}

// The life points of the fighter a move is aimed at.
float DamageFraction(const MoveInfo& move, const CharacterInfo* target) {
    // Adds up the hits, skipping null ones: two hits of 50 against a target with 1000 life points
    // give 0.1.
    Fix64 damage;
    for (const auto& hit : move.hits) {
        if (hit) {
            damage += hit->_damageOnHit;
        }
    }
    return target != nullptr ? Ratio(damage, Fix64(target->lifePoints)) : kNoFuzzyValue;
}

// A band of distance as a value of the distance variables: the band's own threshold.
float BandValue(CharacterDistance band, const AIInfo* info) {
    // The personality, its definitions and the distance block may each be absent; the variable
    // then gets no value.
    const DistanceDefinitions* d =
        info != nullptr && info->aiDefinitions ? info->aiDefinitions->distance.get() : nullptr;
    if (d == nullptr) {
        return kNoFuzzyValue;
    }
    switch (band) {
    case CharacterDistance::VeryClose:
        return d->veryClose;
    case CharacterDistance::Close:
        return d->close;
    case CharacterDistance::Mid:
        return d->mid;
    case CharacterDistance::Far:
        return d->far;
    case CharacterDistance::VeryFar:
        return d->veryFar;
    default:
        return kNoFuzzyValue;
    }
}

// The measured values of one fighter, in the order of the inputs.
std::array<float, 20> MeasureFighter(const ControlsScript& f, const ControlsScript& other, float velocityX,
                                     const AIInfo* info) {
    constexpr float none = kNoFuzzyValue;
    const PlayingMove* playing = f.GetCurrentMove();
    const MoveInfo* move = playing != nullptr ? playing->move : nullptr;
    const MoveClassification* c = move != nullptr ? move->moveClassification.get() : nullptr;
    const CharacterInfo& me = *f.myInfo;
    const float maxGauge = static_cast<float>(me.maxGaugePoints);
    // The argument is read from c before this lambda can test c, so the uses below test it
    // themselves first.
    const auto number = [&](auto value) { return c != nullptr ? static_cast<float>(static_cast<int>(value)) : none; };

    std::array<float, 20> v{};
    // Yes is 0 and no is 1, here and for down and stunned below.
    v[0] = move != nullptr ? 0.0f : 1.0f;
    v[1] = c != nullptr ? number(c->attackType) : none;
    v[2] = move != nullptr ? DamageFraction(*move, other.myInfo) : none;
    v[3] = move != nullptr && maxGauge > 0 ? move->_gaugeUsage.AsFloat() / maxGauge : none;
    v[4] = c != nullptr ? number(c->hitType) : none;
    // The speeds are shifted down by one, so an enumerator of 1 is measured as 0.
    v[5] = c != nullptr ? number(c->startupSpeed) - 1 : none;
    v[6] = c != nullptr ? number(c->recoverySpeed) - 1 : none;
    v[7] = c != nullptr ? number(c->hitConfirmType) : none;
    v[8] = playing != nullptr ? static_cast<float>(static_cast<int>(playing->currentFrameData)) : none;
    v[9] = c != nullptr ? BandValue(c->preferableDistance, info) : none;
    // Which guard is up while blocking: in the air, standing (high) or crouching (low).
    v[10] = f.currentSubState != SubStates::Blocking   ? none
            : IsAirborne(f.currentState)               ? static_cast<float>(AIBlocking::Air)
            : f.currentState == PossibleStates::Crouch ? static_cast<float>(AIBlocking::Low)
                                                       : static_cast<float>(AIBlocking::High);
    v[11] = f.normalizedDistance.AsFloat();
    v[12] = f.currentState == PossibleStates::Down ? 0.0f : 1.0f;
    // Without a maximum the gauge and health read 0, whereas the gauge usage of a move above reads
    // as no value.
    v[13] = maxGauge > 0 ? f.currentGaugePoints.AsFloat() / maxGauge : 0.0f;
    v[14] = me.lifePoints > 0 ? f.currentLifePoints.AsFloat() / static_cast<float>(me.lifePoints) : 0.0f;
    const bool still = Approximately(velocityX, 0);
    // 0 for a positive velocity, 1 at rest and 2 for a negative one; Measure has already turned
    // the sign according to the side on which the opponent stands.
    v[15] = still ? 1.0f : velocityX > 0 ? 0.0f : 2.0f;
    v[16] = still ? 0.0f : std::fabs(velocityX);
    v[17] = f.normalizedJumpArc.AsFloat();
    v[18] = f.currentSubState == SubStates::Stunned ? 0.0f : 1.0f;
    // Whatever is neither crouching nor airborne counts as 1, which includes lying down.
    v[19] = f.currentState == PossibleStates::Crouch ? 0.0f : IsAirborne(f.currentState) ? 2.0f : 1.0f;
    return v;
}

// Entry i names the variable that receives v[i] of MeasureFighter. The compiler cannot notice a
// mismatch: moving an entry in only one of the two places feeds a measurement to the wrong
// variable.
constexpr std::string_view AIFighterVariables::*kFighterVariables[20] = {
    &AIFighterVariables::attacking,
    &AIFighterVariables::attackType,
    &AIFighterVariables::damage,
    &AIFighterVariables::gaugeUsage,
    &AIFighterVariables::hitType,
    &AIFighterVariables::startupSpeed,
    &AIFighterVariables::recoverySpeed,
    &AIFighterVariables::hitConfirmType,
    &AIFighterVariables::frameData,
    &AIFighterVariables::preferableDistance,
    &AIFighterVariables::blocking,
    &AIFighterVariables::distance,
    &AIFighterVariables::down,
    &AIFighterVariables::gauge,
    &AIFighterVariables::health,
    &AIFighterVariables::horizontalMovement,
    &AIFighterVariables::horizontalMovementSpeed,
    &AIFighterVariables::jumpArc,
    &AIFighterVariables::stunned,
    &AIFighterVariables::verticalMovement,
};

std::array<float, 3> PositionOf(const ControlsScript& fighter) {
    const auto& p = fighter.sceneObject().position;
    return {p.x, p.y, p.z};
}

} // namespace

// No source of fighters is passed on, so the random fallback stays neutral until SetFighters
// supplies one.
RuleBasedAI::RuleBasedAI(const RealTimeClock& clock, int seed, InferenceMode mode, OptionsSource options)
    : RandomAI(clock, seed, std::move(options)), _mode(mode) {}

RuleBasedAI::~RuleBasedAI() {
    // The events are static and hold delegates bound to this object, so they must let go of it
    // before it is gone.
    if (_subscribed) {
        Korvo::OnRoundBegins.Remove(Delegate<void(int)>::Of<&RuleBasedAI::OnRoundBegins>(this));
        Korvo::OnGameBegin.Remove(
            Delegate<void(CharacterInfo*, CharacterInfo*, StageOptions*)>::Of<&RuleBasedAI::OnGameBegin>(this));
    }
}

// The engine exists only after SetAIInformation has built one. The options are read on each call,
// so changing the engine there switches between fuzzy and random play without further setup.
bool RuleBasedAI::Active() const {
    const AIOptions* options = Options();
    return _engine != nullptr && options != nullptr && options->engine == AIEngine::FuzzyAI;
}

InputEventsMap& RuleBasedAI::inputs() {
    // With fewer than two frames there is no current one, and the map of RandomAI is returned
    // instead.
    return Active() && _buffer.size() >= 2 ? _buffer[1] : RandomAI::inputs();
}

const InputEventsMap& RuleBasedAI::inputs() const {
    return Active() && _buffer.size() >= 2 ? _buffer[1] : RandomAI::inputs();
}

// ChargeFrames reads this to learn which direction was held. It is called after DoFixedUpdate has
// advanced the buffer, when index 0 is the frame just played.
const InputEventsMap& RuleBasedAI::previousInputs() const {
    return _buffer.empty() ? _neutral : _buffer[0];
}

InputEventsMap RuleBasedAI::NeutralMap() const {
    InputEventsMap map;
    for (const std::shared_ptr<InputReferences>& reference : inputReferences()) {
        map.Set(reference.get(), InputEvents::Default);
    }
    return map;
}

void RuleBasedAI::Initialize(std::span<const std::shared_ptr<InputReferences>> references) {
    // SetAIInformation calls Initialize again for each new personality, so the flag keeps the
    // handlers from being added twice.
    if (!_subscribed) {
        _subscribed = true;
        Korvo::OnRoundBegins.Add(Delegate<void(int)>::Of<&RuleBasedAI::OnRoundBegins>(this));
        Korvo::OnGameBegin.Add(
            Delegate<void(CharacterInfo*, CharacterInfo*, StageOptions*)>::Of<&RuleBasedAI::OnGameBegin>(this));
    }
    RandomAI::Initialize(references);
    _neutral = NeutralMap();
    // Drops any queued frames and leaves a neutral previous and current frame, so that index 1 can
    // be read before the first step.
    _buffer.assign(2, _neutral);
}

void RuleBasedAI::SetAIInformation(const AIInfo* info) {
    ai = info;
    _engine.reset(); // waits for an inference still running on the old system
    // The old result was inferred from another personality's rules and must not steer the next
    // choice.
    _aiOutput.reset();
    _gaugeVar = _damageVar = nullptr;
    if (info != nullptr) {
        try {
            // Systems are kept per personality, so switching back does not build one again. The
            // lookup creates an empty entry at once, which the handler below removes if building
            // throws.
            std::shared_ptr<InferenceSystem>& system = _systems[info];
            if (!system) {
                system = GenerateInferenceSystem(*info);
            }
            // This becomes the value of an output that no rule fires; without advanced options it
            // is 0.
            const float defaultValue =
                info->advancedOptions ? info->GetDesirabilityScore(info->advancedOptions->defaultDesirability) : 0.0f;
            _engine = std::make_unique<InferenceSystemThread>(system, defaultValue);
            // Both point into the system's own variables and are null when it has no such input,
            // in which case ScoreMove rates that part 0.
            _gaugeVar = _engine->GetInputVariable(AICondition::Attacking_GaugeUsage_Self);
            _damageVar = _engine->GetInputVariable(AICondition::Attacking_Damage_Self);
        } catch (const std::exception& e) {
            // A later call can then try to build the system again. With no engine made, Active()
            // is false and RandomAI takes over.
            _systems.erase(info);
            Log::Error(std::string("The opponent plays at random: ") + e.what());
        }
    }
    // The next step measures at once.
    _stepsSinceDecision = std::numeric_limits<int>::max() / 2;
    // Initialize empties the frame buffer, so moves queued under the old personality are not
    // played out.
    if (hasReferences()) {
        Initialize(inputReferences());
    }
}

void RuleBasedAI::OnRoundBegins(int round) {
    const AIOptions* options = Options();
    // From the second round on, a personality adopted during play gives way to the first one,
    // unless the options keep it. Missing options count as not keeping it.
    if (round >= 2 && initialAI != nullptr && (options == nullptr || !options->persistentBehavior)) {
        SetAIInformation(initialAI);
    }
}

void RuleBasedAI::OnGameBegin(CharacterInfo*, CharacterInfo*, StageOptions*) {
    const ControlsScript* self = Korvo::GetControlsScript(player());
    if (self == nullptr || self->myInfo == nullptr) {
        // A null marker differs from any real character, so DoFixedUpdate prepares the sequences
        // once a fighter is there.
        _preparedFor = nullptr;
        return;
    }
    if (ai == nullptr) {
        // A person plays this side: the opponent was never given a personality, and needs none.
        if (!Korvo::GetCPU(player())) {
            _preparedFor = nullptr;
            return;
        }
        Log::Error("AI Instruction file for character '" + self->myInfo->characterName + "' not found!");
        return;
    }
    PrepareSequences(*self);
}

RuleBasedAI::FrameSequence RuleBasedAI::Repeat(const Frame& frame, int frames) {
    // A negative count must not reach the cast, where it would become a huge size; ChargeFrames
    // can return one.
    return frames > 0 ? FrameSequence(static_cast<std::size_t>(frames), frame) : FrameSequence();
}

void RuleBasedAI::PrepareSequences(const ControlsScript& self) {
    // DoFixedUpdate compares these three pointers and prepares again when the character, the
    // personality or the difficulty is a different object.
    _preparedFor = self.myInfo;
    _preparedWith = ai;
    _preparedAt = Difficulty();
    // Declared first because the reference below may bind to it and is used to the end of the
    // method.
    const AIAdvancedOptions defaults;
    const AIAdvancedOptions& advanced = ai != nullptr && ai->advancedOptions ? *ai->advancedOptions : defaults;
    const float fps = static_cast<float>(Korvo::fps);
    // Durations are in seconds and are floored to whole frames: 0.25 at 60 frames per second gives
    // 15.
    const int m = static_cast<int>(std::floor(advanced.movementDuration * fps));
    const int a = static_cast<int>(
        std::floor(Setting(&AIDifficultySettings::timeBetweenActions, &AIDifficultySettings::overrideTimeBetweenActions,
                           advanced.timeBetweenActions) *
                   fps));
    const int plinking = Korvo::config != nullptr ? Korvo::config->plinkingDelay : 1;
    // The released frames after a directional jump. An execution timing of 0.25 at 60 frames per
    // second gives 15 + 1 = 16; a timing of 0 with a plinking delay of 1 gives max(2, 1) = 2.
    const int j =
        std::max(plinking + 1, static_cast<int>(std::floor(self.myInfo->_executionTiming.AsFloat() * fps)) + 1);
    const Frame none;
    const auto then = [](FrameSequence sequence, const FrameSequence& more) {
        sequence.insert(sequence.end(), more.begin(), more.end());
        return sequence;
    };
    // The direction comes one frame before up. The released tail also holds back the next choice,
    // because ChooseMovement is not called while frames are queued.
    _jumpBackward = then({{ButtonPress::Back}, {ButtonPress::Up}}, Repeat(none, j));
    _jumpForward = then({{ButtonPress::Forward}, {ButtonPress::Up}}, Repeat(none, j));
    // Without a tail this lasts a single frame, so the next step already chooses again.
    _jumpStraight = {{ButtonPress::Up}};
    _crouch = Repeat({ButtonPress::Down}, m);
    _idle = Repeat(none, m);
    _moveForward = Repeat({ButtonPress::Forward}, m);
    _moveBackward = Repeat({ButtonPress::Back}, m);

    const BlockType blockType = Korvo::config != nullptr && Korvo::config->blockOptions
                                    ? Korvo::config->blockOptions->blockType
                                    : BlockType::None;
    std::optional<ButtonPress> block;
    if (blockType == BlockType::HoldBack) {
        block = ButtonPress::Back;
    } else if (blockType >= BlockType::HoldButton1 && blockType <= BlockType::HoldButton12) {
        // HoldButton3 lies two after HoldButton1 and so gives Button3, provided both enums number
        // their buttons in the same unbroken order.
        block = static_cast<ButtonPress>(static_cast<int>(ButtonPress::Button1) + static_cast<int>(blockType) -
                                         static_cast<int>(BlockType::HoldButton1));
    }
    if (block) {
        _crouchBlock = Repeat({ButtonPress::Down, *block}, m);
        // Standing and air block press the same button; the fighter's state decides which guard
        // results, and only the crouching one adds down.
        _jumpBlock = _standBlock = Repeat({*block}, m);
    } else if (blockType == BlockType::None) {
        _crouchBlock = Repeat({ButtonPress::Down, ButtonPress::Back}, m);
        _jumpBlock = _standBlock = Repeat({ButtonPress::Back}, m);
    } else {
        // These block types name no button to hold, so the crouch block is a plain crouch and the
        // other two release everything.
        _crouchBlock = Repeat({ButtonPress::Down}, m);
        _jumpBlock = _standBlock = Repeat(none, m);
    }

    // Each move's own buttons: the sequence with released frames between its buttons, then the
    // execution (from a crouch when the move starts crouched), then the pause after an action.
    _moveSequences.clear();
    for (const auto& set : self.myInfo->loadedMoves) {
        // A null set gives an empty vector. The conditional yields a temporary, which the loop
        // keeps alive as its range.
        for (const MoveInfo* move : set ? set->attackMoves : std::vector<MoveInfo*>()) {
            if (move == nullptr || !move->defaultInputs) {
                continue;
            }
            FrameSequence sequence;
            for (ButtonPress button : move->defaultInputs->buttonSequence) {
                sequence.push_back({button});
                // With an interval of 2, the buttons A and B become A, none, none, B, none, none,
                // and the execution follows. A negative interval counts as 0.
                sequence.insert(sequence.end(), static_cast<std::size_t>(std::max(0, advanced.buttonSequenceInterval)),
                                none);
            }
            // Binding to a const reference keeps the temporary of this conditional alive until the
            // end of the loop body.
            const auto& states = move->selfConditions ? move->selfConditions->possibleMoveStates
                                                      : std::vector<std::shared_ptr<PossibleMoveStates>>();
            Frame execution = move->defaultInputs->buttonExecution;
            // Applies only when crouching is the single allowed state; a move that may also start
            // standing is entered without the crouch.
            if (states.size() == 1 && states[0] && states[0]->possibleState == PossibleStates::Crouch) {
                // The crouch is held for m frames first, and down is added to the execution frame
                // so that the fighter is still crouching when the buttons arrive.
                sequence = then(std::move(sequence), _crouch);
                execution.push_back(ButtonPress::Down);
            }
            sequence.push_back(std::move(execution));
            // The trailing pause is part of the sequence, so nothing new is chosen during it: a
            // timeBetweenActions of 0.5 at 60 frames per second adds 30 released frames.
            _moveSequences[move] = then(std::move(sequence), Repeat(none, a));
        }
    }
}

const RuleBasedAI::FrameSequence* RuleBasedAI::SequenceOf(const MoveInfo* move) const {
    const auto found = _moveSequences.find(move);
    // Null also covers moves without default inputs, which PrepareSequences leaves out.
    // AddValidMoves relies on this before it reads defaultInputs.
    return found != _moveSequences.end() ? &found->second : nullptr;
}

const AIDifficultySettings* RuleBasedAI::Difficulty() const {
    // A difficulty set on this opponent wins over the one selected in the options.
    if (_difficulty != nullptr) {
        return _difficulty.get();
    }
    const AIOptions* options = Options();
    return options != nullptr ? options->selectedDifficulty.get() : nullptr;
}

float RuleBasedAI::Setting(float AIDifficultySettings::*value, bool AIDifficultySettings::*overrides, float own) const {
    const AIDifficultySettings* difficulty = Difficulty();
    // Each value has its own switch: with a personality value of 0.5 and a difficulty value of
    // 0.9, the result is 0.9 when the switch is on and 0.5 when it is off.
    return difficulty != nullptr && difficulty->*overrides ? difficulty->*value : own;
}

std::optional<std::pair<ControlsScript*, ControlsScript*>> RuleBasedAI::Fighters() const {
    ControlsScript* self = Korvo::GetControlsScript(player());
    // Later steps dereference both fighters and their myInfo without testing them, so anything
    // missing stops the step here.
    if (self == nullptr || self->opControlsScript == nullptr || !self->IsStarted() ||
        !self->opControlsScript->IsStarted() || self->myInfo == nullptr || self->opControlsScript->myInfo == nullptr) {
        return std::nullopt;
    }
    return std::make_pair(self, self->opControlsScript);
}

void RuleBasedAI::DoUpdate() {
    // The fuzzy opponent is driven by DoFixedUpdate, so a rendered frame adds nothing while it is
    // active.
    if (!Active()) {
        RandomAI::DoUpdate();
    }
}

bool RuleBasedAI::TakeResult() {
    if (_engine == nullptr || !_engine->Done()) {
        return false;
    }
    std::shared_ptr<const InferenceOutputs> output = _engine->Output();
    // Until the next inference the runner keeps returning the same buffer, and the comparison
    // stops it from counting as new. A failed inference gives null, so the last good result stays
    // in use.
    if (output == nullptr || output == _aiOutput) {
        return false;
    }
    // Holding the result also keeps its buffer occupied, so the runner writes the next inference
    // into another one.
    _aiOutput = std::move(output);
    return true;
}

void RuleBasedAI::DoFixedUpdate() {
    // Remembers the first personality for OnRoundBegins to restore, before any behaviour change
    // below can replace it.
    if (initialAI == nullptr && ai != nullptr) {
        initialAI = ai;
    }
    if (!Active() || !hasReferences()) {
        return;
    }
    const auto fighters = Fighters();
    if (!fighters) {
        return;
    }
    auto [self, opponent] = *fighters;
    if (_preparedFor != self->myInfo || _preparedWith != ai || _preparedAt != Difficulty()) {
        PrepareSequences(*self);
    }
    const float step = 1.0f / static_cast<float>(Korvo::fps);
    // Taken before the choice further down, so a result that the worker finished since the last
    // step already counts in this one.
    TakeResult();
    // SetAIInformation sets the counter to half of the largest int: enough to pass any ordinary
    // limit at once, with room left for this increment.
    ++_stepsSinceDecision;
    const float elapsed = static_cast<float>(_stepsSinceDecision) * step;
    const float limit =
        Setting(&AIDifficultySettings::timeBetweenDecisions, &AIDifficultySettings::overrideTimeBetweenDecisions,
                ai->advancedOptions ? ai->advancedOptions->timeBetweenDecisions : 0.0f);
    // A worker that is still busy postpones the request, since setting inputs then would throw.
    // The comparison is strict, so a limit of 0 allows a request on each step.
    if (_engine->Done() && elapsed > limit) {
        // The first measurement has no earlier position: its velocities are 0 whatever dt is.
        RequestAIUpdate(*self, *opponent, std::min(elapsed, 1.0f));
        _stepsSinceDecision = 0;
    }

    // Moves on by one frame: the current frame of the last step becomes the previous one at index
    // 0.
    if (_buffer.empty()) {
        _buffer.push_back(_neutral);
    } else if (_buffer.size() >= 2) {
        _buffer.pop_front();
    }
    // Frames of the last choice are still queued and are played out first.
    if (_buffer.size() > 1) {
        return;
    }
    const std::optional<MovementInfo> movement = ChooseMovement(*self, *opponent, step);
    // Covers no choice at all, a behaviour change without input, and a sequence of zero length.
    // One neutral frame is still needed so that index 1 exists.
    if (!movement || !movement->simulatedInput || movement->simulatedInput->empty()) {
        _buffer.push_back(_neutral);
        return;
    }
    // Forward means towards the opponent: +1 when the opponent stands to the right or at the same
    // x, -1 when to the left.
    const float dx = opponent->sceneObject().position.x - self->sceneObject().position.x;
    Enqueue(*movement->simulatedInput, dx >= 0 ? 1 : -1);
}

void RuleBasedAI::Enqueue(const FrameSequence& sequence, int direction) {
    const Fix64 forward(direction);
    for (const Frame& frame : sequence) {
        // Starts from neutral, so only what the frame presses has to be set and anything held in
        // the frame before is released.
        InputEventsMap map = _neutral;
        for (ButtonPress button : frame) {
            for (const std::shared_ptr<InputReferences>& reference : inputReferences()) {
                const InputReferences* key = reference.get();
                if (key->inputType == InputType::HorizontalAxis) {
                    // Diagonals act on both axes: with a direction of -1, DownForward sets the
                    // horizontal axis to -1 here and the vertical axis to -1 below. If two buttons
                    // of a frame claim the same axis, the later one wins.
                    if (button == ButtonPress::Forward || button == ButtonPress::DownForward ||
                        button == ButtonPress::UpForward) {
                        map.Set(key, InputEvents(forward));
                    } else if (button == ButtonPress::Back || button == ButtonPress::DownBack ||
                               button == ButtonPress::UpBack) {
                        map.Set(key, InputEvents(-forward));
                    }
                } else if (key->inputType == InputType::VerticalAxis) {
                    if (button == ButtonPress::Down || button == ButtonPress::DownBack ||
                        button == ButtonPress::DownForward) {
                        map.Set(key, InputEvents(Fix64(-1)));
                    } else if (button == ButtonPress::Up || button == ButtonPress::UpForward ||
                               button == ButtonPress::UpBack) {
                        map.Set(key, InputEvents(Fix64(1)));
                    }
                } else if (key->engineRelatedButton == button) {
                    map.Set(key, InputEvents(true));
                }
            }
        }
        _buffer.push_back(std::move(map));
    }
}

InputEvents RuleBasedAI::ReadInput(const InputReferences* reference) {
    if (!Active()) {
        return RandomAI::ReadInput(reference);
    }
    if (reference == nullptr || !hasReferences() || _buffer.size() < 2) {
        return InputEvents::Default;
    }
    const InputEvents* value = _buffer[1].Find(reference);
    return value != nullptr ? *value : InputEvents::Default;
}

RuleBasedAI::Measurements RuleBasedAI::Measure(const ControlsScript& self, const ControlsScript& opponent, float dt) {
    const std::array<float, 3> ps = PositionOf(self);
    const std::array<float, 3> po = PositionOf(opponent);
    // Falls back to the present position on the first measurement, which makes the difference 0.
    const std::array<float, 3> previousSelf = _previousPositionSelf.value_or(ps);
    const std::array<float, 3> previousOpponent = _previousPositionOpponent.value_or(po);
    float vs = dt > 0 ? (ps[0] - previousSelf[0]) / dt : 0.0f;
    float vo = dt > 0 ? (po[0] - previousOpponent[0]) / dt : 0.0f;
    // Turns both velocities so that positive runs from this fighter towards the opponent. At x = 5
    // with the opponent at 2, a step from 5.5 to 5 in 0.5 seconds is -1 and becomes 1.
    if (po[0] < ps[0]) {
        vs = -vs;
        vo = -vo;
    }
    // The next call's dt has to be the time since this point, which is why DoFixedUpdate passes
    // the time since the last request.
    _previousPositionSelf = ps;
    _previousPositionOpponent = po;

    const std::array<float, 20> own = MeasureFighter(self, opponent, vs, ai);
    const std::array<float, 20> their = MeasureFighter(opponent, self, vo, ai);
    Measurements values;
    for (std::size_t i = 0; i < 20; ++i) {
        // This fighter's values fill the first 20 places and the opponent's the next 20: for i = 3
        // the gauge usages go to 3 and 23.
        values[i] = {AICondition::SelfVariables.*kFighterVariables[i], own[i]};
        values[20 + i] = {AICondition::OpponentVariables.*kFighterVariables[i], their[i]};
    }
    return values;
}

void RuleBasedAI::RequestAIUpdate(ControlsScript& self, ControlsScript& opponent, float dt) {
    const Measurements values = Measure(self, opponent, dt);
    _engine->SetInputs(values);

    // The runner resolves the names before its call returns, so this list can be refilled while a
    // worker is still evaluating the previous request.
    _requested.clear();
    for (const auto& [name, type] : kRequestedBasics) {
        // A reaction that is impossible now is not requested, and HasOutput later keeps it from
        // becoming a candidate.
        if (ValidateReaction(type, self, opponent)) {
            _requested.push_back(name);
        }
    }
    const AIReactionParameters* filters = ai->advancedOptions ? ai->advancedOptions->reactionParameters.get() : nullptr;
    if (ValidateReaction(AIReactionType::PlayMove, self, opponent)) {
        _requested.push_back(Reaction::PlayMove_RandomAttack);
        const auto add = [this](bool enabled, std::span<const std::string_view> names) {
            if (enabled) {
                _requested.insert(_requested.end(), names.begin(), names.end());
            }
        };
        // These switches match the ones ScoreMove tests, so the outputs of a disabled filter are
        // neither inferred nor scored. One switch covers both startup and recovery speed.
        if (filters != nullptr) {
            add(filters->enableAttackTypeFilter, kAttackTypes);
            add(filters->enableDamageFilter, kDamages);
            add(filters->enableGaugeFilter, kGauges);
            add(filters->enableHitConfirmTypeFilter, kHitConfirms);
            add(filters->enableAttackSpeedFilter, kStartups);
            add(filters->enableAttackSpeedFilter, kRecoveries);
            add(filters->enableHitTypeFilter, kHitTypes);
            add(filters->enableDistanceFilter, kDistances);
        }
    }
    _requested.insert(_requested.end(), std::begin(kBehaviourChanges), std::end(kBehaviourChanges));

    const AIOptions* options = Options();
    // On the worker the result is ready for a later step at the earliest; evaluated here, it
    // already serves the choice made in this step.
    if (_mode == InferenceMode::Worker && options != nullptr && options->multiCoreSupport) {
        _engine->AsyncCalculateOutputs(_requested);
    } else {
        _engine->SyncCalculateOutputs(_requested);
        TakeResult();
    }
}

bool RuleBasedAI::HasOutput(std::string_view name) const {
    return _aiOutput != nullptr && _aiOutput->Find(name).has_value();
}

float RuleBasedAI::Output(std::string_view name, float otherwise) const {
    const std::optional<float> value = _aiOutput != nullptr ? _aiOutput->Find(name) : std::nullopt;
    // An output that was not requested reads like a missing result, so the sums in ScoreMove need
    // no test of their own.
    return value.value_or(otherwise);
}

bool RuleBasedAI::ValidateReaction(AIReactionType type, const ControlsScript& self,
                                   const ControlsScript& opponent) const {
    // Passes before the other tests, so doing nothing can be requested in any state of the
    // fighter.
    if (type == AIReactionType::Idle) {
        return true;
    }
    // Taking off blocks the remaining reactions, behaviour changes included.
    if (self.myPhysicsScript != nullptr && self.myPhysicsScript->isTakingOff) {
        return false;
    }
    if (type == AIReactionType::ChangeBehavior) {
        return true;
    }
    const AIReactionParameters defaults;
    const AIReactionParameters& p = ai != nullptr && ai->advancedOptions && ai->advancedOptions->reactionParameters
                                        ? *ai->advancedOptions->reactionParameters
                                        : defaults;
    const GlobalInfo* config = Korvo::config;
    // These flags are true when a state forbids input; the matching parameter of the personality
    // lifts the ban. The check runs at the request and again at the choice, because the fighters
    // may have changed state in between.
    const bool stunned = self.currentSubState == SubStates::Stunned && !p.inputWhenStunned;
    const bool down = self.currentState == PossibleStates::Down && !p.inputWhenDown;
    const bool blocking = self.currentSubState == SubStates::Blocking && !p.inputWhenBlocking;
    // Locked inputs do not hold back movement when the round options allow it at the start; a
    // missing configuration counts as not locked.
    const bool locked = Korvo::simulated.lockInputs && config != nullptr && config->roundOptions &&
                        !config->roundOptions->allowMovementStart;
    const bool busy = self.GetCurrentMove() != nullptr || self.GetStoredMove() != nullptr;
    const bool airborne = IsAirborne(self.currentState);
    const bool opponentStunnedRule =
        opponent.currentSubState != SubStates::Stunned || !p.stopBlockingWhenEnemyIsStunned;
    const bool free = !stunned && !locked && !down;
    switch (type) {
    case AIReactionType::MoveForward:
    case AIReactionType::MoveBack:
    case AIReactionType::Crouch:
        return free && !airborne && !busy;
    case AIReactionType::JumpStraight:
    case AIReactionType::JumpForward:
    case AIReactionType::JumpBack:
        // Being airborne is no obstacle here, only the jump count is: with multiJumps at 2, a
        // currentAirJumps of 1 still allows a jump and 2 does not.
        return free && !busy && self.myPhysicsScript != nullptr && self.myInfo->physics &&
               self.myPhysicsScript->currentAirJumps < self.myInfo->physics->multiJumps;
    case AIReactionType::CrouchBlock:
    case AIReactionType::StandBlock:
        return free && !busy && !airborne && opponentStunnedRule;
    case AIReactionType::JumpBlock:
        return config != nullptr && config->blockOptions && config->blockOptions->allowAirBlock && free && airborne &&
               !busy && opponentStunnedRule;
    case AIReactionType::PlayMove: {
        const AIOptions* options = Options();
        const bool attackWhenDown = options != nullptr && options->attackWhenEnemyIsDown;
        // A move in progress does not rule out another one; AddValidMoves leaves that to
        // ValidateMoveExecution, which is given the current move.
        return !Korvo::simulated.lockMovements && free && !blocking &&
               !(opponent.currentState == PossibleStates::Down && !attackWhenDown) &&
               (opponent.currentSubState != SubStates::Blocking || p.attackWhenEnemyIsBlocking);
    }
    default:
        return false;
    }
}

void RuleBasedAI::AddBasicCandidates(ControlsScript& self, ControlsScript& opponent, float aggressiveness,
                                     int jumpDelay) {
    struct Basic {
        std::string_view name;
        AIReactionType type;
        const FrameSequence* sequence;
        bool jump;
    };
    // The order matters: equal weights keep it through the stable sort, and it decides which
    // candidate a given draw hits.
    const Basic basics[] = {
        {Reaction::Crouch, AIReactionType::Crouch, &_crouch, false},
        {Reaction::Idle, AIReactionType::Idle, &_idle, false},
        {Reaction::JumpBackward, AIReactionType::JumpBack, &_jumpBackward, true},
        {Reaction::JumpForward, AIReactionType::JumpForward, &_jumpForward, true},
        {Reaction::JumpStraight, AIReactionType::JumpStraight, &_jumpStraight, true},
        {Reaction::MoveBackward, AIReactionType::MoveBack, &_moveBackward, false},
        {Reaction::MoveForward, AIReactionType::MoveForward, &_moveForward, false},
        {Reaction::CrouchBlock, AIReactionType::CrouchBlock, &_crouchBlock, false},
        {Reaction::JumpBlock, AIReactionType::JumpBlock, &_jumpBlock, false},
        {Reaction::StandBlock, AIReactionType::StandBlock, &_standBlock, false},
    };
    // A jump while still walking waits for the walk to be let go.
    const InputEvents* lastHorizontal =
        horizontalAxis() != nullptr && !_buffer.empty() ? _buffer.back().Find(horizontalAxis()) : nullptr;
    // At this point the buffer ends with the frame just played, so this tells whether that frame
    // was still pushing sideways.
    const bool walking = lastHorizontal != nullptr && !Approximately(lastHorizontal->axisRaw.AsFloat(), 0);
    for (const Basic& basic : basics) {
        if (!HasOutput(basic.name) || !ValidateReaction(basic.type, self, opponent)) {
            continue;
        }
        // A copy, because the delay inserted below must not end up in the prepared sequence.
        FrameSequence sequence = *basic.sequence;
        if (basic.jump && walking) {
            sequence.insert(sequence.begin(), static_cast<std::size_t>(jumpDelay), Frame());
        }
        // Aggressiveness takes weight away from the basic reactions: at 0.75, an output of 0.8
        // weighs 0.25 * 0.8 = 0.2.
        _movements.push_back(
            {std::string(basic.name), std::move(sequence), (1 - aggressiveness) * Output(basic.name, 0)});
    }
}

std::optional<RuleBasedAI::MovementInfo> RuleBasedAI::ChooseMovement(ControlsScript& self, ControlsScript& opponent,
                                                                     float dt) {
    // Without a result or advanced options there is nothing to weigh, and DoFixedUpdate plays a
    // neutral frame.
    if (_aiOutput == nullptr || ai == nullptr || !ai->advancedOptions) {
        return std::nullopt;
    }
    const AIAdvancedOptions& advanced = *ai->advancedOptions;
    const float compliance = Setting(&AIDifficultySettings::ruleCompliance,
                                     &AIDifficultySettings::overrideRuleCompliance, advanced.ruleCompliance);
    // A single draw settles whether this choice follows the rules strictly; both AddValidMoves and
    // the filter below compare the same value, so they cannot disagree.
    const float r = Draw();
    _movements.clear();
    float aggressiveness = Setting(&AIDifficultySettings::aggressiveness, &AIDifficultySettings::overrideAggressiveness,
                                   advanced.aggressiveness);
    // During a combo the weight comes from comboEfficiency, halved: 0.8 gives 0.4, so the basic
    // reactions keep 0.6 of their outputs.
    if (self.GetCurrentMove() != nullptr && opponent.currentSubState == SubStates::Stunned) {
        aggressiveness = Setting(&AIDifficultySettings::comboEfficiency, &AIDifficultySettings::overrideComboEfficiency,
                                 advanced.comboEfficiency) *
                         0.5f;
    }
    const float decisions = Setting(&AIDifficultySettings::timeBetweenDecisions,
                                    &AIDifficultySettings::overrideTimeBetweenDecisions, advanced.timeBetweenDecisions);
    const int idleFrames = dt > 0 ? static_cast<int>(std::floor(decisions / dt)) : 0;
    const int plinking = Korvo::config != nullptr ? Korvo::config->plinkingDelay : 1;
    const int jumpDelay = std::max(
        plinking + 1, dt > 0 ? static_cast<int>(std::floor(self.myInfo->_executionTiming.AsFloat() / dt)) + 1 : 1);

    AddBasicCandidates(self, opponent, aggressiveness, jumpDelay);
    for (std::string_view change : kBehaviourChanges) {
        if (HasOutput(change)) {
            // Has no input sequence, which is how DrawCandidate tells a behaviour change from
            // something to play. Its weight is the plain output, not scaled by aggressiveness.
            _movements.push_back({std::string(change), std::nullopt, Output(change, 0)});
        }
    }
    if (HasOutput(Reaction::PlayMove_RandomAttack) && ValidateReaction(AIReactionType::PlayMove, self, opponent)) {
        AddValidMoves(self, opponent, r < compliance);
    }
    if (_movements.empty()) {
        return std::nullopt;
    }
    // Stable, so that equal weights keep their order and a seed repeats on every library.
    std::stable_sort(_movements.begin(), _movements.end(),
                     [](const MovementInfo& a, const MovementInfo& b) { return a.weight > b.weight; });
    if (r < compliance) {
        // The list is sorted, so the first entry with input is the best playable one; behaviour
        // changes may rank above it.
        const auto best = std::find_if(_movements.begin(), _movements.end(),
                                       [](const MovementInfo& m) { return m.simulatedInput.has_value(); });
        const float bestWeight = best != _movements.end() ? best->weight : 0.0f;
        // Runs from the back so that erasing does not shift entries still to be visited, and keeps
        // index 0, the heaviest. A behaviour change at 0.9 with moves at 0.6, 0.6 and 0.2 loses
        // only the 0.2. The list is not empty here, so size() - 1 does not wrap.
        for (std::size_t i = _movements.size() - 1; i >= 1; --i) {
            if (_movements[i].weight < bestWeight && !Approximately(_movements[i].weight, bestWeight)) {
                _movements.erase(_movements.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    return DrawCandidate(idleFrames, self);
}

std::optional<RuleBasedAI::MovementInfo> RuleBasedAI::DrawCandidate(int idleFrames, const ControlsScript& self) {
    std::optional<MovementInfo> drawnBefore;
    std::vector<MovementInfo> candidates = _movements;
    for (;;) {
        float total = 0;
        for (const MovementInfo& candidate : candidates) {
            total += candidate.weight;
        }
        // Reached when the candidates run out or weigh nothing. A behaviour change drawn earlier
        // is returned without input; otherwise the fighter idles for at least one frame.
        if (candidates.empty() || total <= 0) {
            if (drawnBefore) {
                return drawnBefore;
            }
            return MovementInfo{std::string(Reaction::Idle), Repeat(Frame(), idleFrames + 1), 1};
        }
        // With weights 0.5, 0.3 and 0.2 and a draw of 0.6, x is 0.6; the running sums are 0.5 and
        // 0.8, so the second candidate is taken.
        const float x = RandomAI::Draw() * total;
        // The last candidate is the default and the loop stops before it, so a sum that rounding
        // leaves short of x still draws something.
        std::size_t drawn = candidates.size() - 1;
        float sum = 0;
        for (std::size_t i = 0; i + 1 < candidates.size(); ++i) {
            sum += std::max(0.0f, candidates[i].weight);
            if (sum > x) {
                drawn = i;
                break;
            }
        }
        MovementInfo chosen = candidates[drawn];
        // Each pass removes one candidate, so the loop ends even if only behaviour changes are
        // drawn.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(drawn));
        if (chosen.simulatedInput) {
            return chosen;
        }
        // The change takes effect at once, but drawing goes on among the candidates weighed under
        // the old personality, so this step can still produce a move.
        ChangeBehaviour(chosen.name, self);
        drawnBefore = std::move(chosen);
    }
}

bool RuleBasedAI::ChangeBehaviour(std::string_view reaction, const ControlsScript& self) {
    const auto index =
        std::find(std::begin(kBehaviourChanges), std::end(kBehaviourChanges), reaction) - std::begin(kBehaviourChanges);
    if (index >= static_cast<std::ptrdiff_t>(std::size(kBehaviourChanges))) {
        return false;
    }
    const AIBehavior behaviour = kBehaviours[index];
    const auto& sets = self.myInfo->aiInstructionsSet;
    const AIInfo* found = nullptr;
    if (behaviour == AIBehavior::Any) {
        std::vector<std::size_t> left(sets.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            left[i] = i;
        }
        // Draws sets without putting them back, so a set that lacks a personality costs one more
        // draw and the search ends after at most sets.size() tries.
        while (!left.empty() && found == nullptr) {
            const auto pick = static_cast<std::size_t>(Random().Next(0, static_cast<int>(left.size())));
            const auto& set = sets[left[pick]];
            found = set ? set->aiInfo : nullptr;
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    } else {
        for (const auto& set : sets) {
            if (set && set->behavior == behaviour && set->aiInfo != nullptr) {
                found = set->aiInfo;
                break;
            }
        }
    }
    // Setting the same personality again would discard the current result and the queued frames
    // for nothing.
    if (found == nullptr || found == ai) {
        return false;
    }
    SetAIInformation(found);
    return true;
}

int RuleBasedAI::ChargeFrames(const MoveInfo& move, const ControlsScript& self) const {
    const MoveInputs& inputs = *move.defaultInputs;
    if (!inputs.chargeMove || inputs.buttonSequence.empty()) {
        // A move that needs no charge, or has no first button to hold, gets no charging frames.
        return 0;
    }
    const ButtonPress c = inputs.buttonSequence.front();
    const InputEventsMap& previous = previousInputs();
    const auto axis = [&](const InputReferences* reference, int sign) {
        const InputEvents* value = reference != nullptr ? previous.Find(reference) : nullptr;
        // The held time counts only if the previous frame pushed the axis in the wanted direction;
        // otherwise the charge starts from zero.
        const bool held = value != nullptr && (sign < 0 ? value->axisRaw < Fix64::Zero : value->axisRaw > Fix64::Zero);
        return held ? self.inputHeldDown[static_cast<std::size_t>(reference->engineRelatedButton)] : Fix64::Zero;
    };
    Fix64 held;
    if (c == ButtonPress::Back || c == ButtonPress::Forward) {
        held = axis(horizontalAxis(), c == ButtonPress::Back ? -1 : 1);
    } else if (c == ButtonPress::Up || c == ButtonPress::Down) {
        held = axis(verticalAxis(), c == ButtonPress::Down ? -1 : 1);
    } else if (GetInputReference(c) != nullptr) {
        held = self.inputHeldDown[static_cast<std::size_t>(c)];
    }
    // What is left to charge, in whole frames: 1.0 second required and 0.5 already held gives 30
    // at 60 frames per second. Holding longer than required gives a negative number, which Repeat
    // treats as none.
    return static_cast<int>(std::floor((inputs._chargeTiming - held).AsFloat() * static_cast<float>(Korvo::fps)));
}

float RuleBasedAI::ScoreMove(const MoveInfo& move, const ControlsScript& self, const ControlsScript& opponent) const {
    // Dereferenced without a test: AddValidMoves returns early when the parameters are missing.
    const AIReactionParameters& p = *ai->advancedOptions->reactionParameters;
    const MoveClassification defaults;
    const MoveClassification& c = move.moveClassification ? *move.moveClassification : defaults;
    const auto average = [this](std::span<const std::string_view> names) {
        float sum = 0;
        for (std::string_view name : names) {
            sum += Output(name, 0);
        }
        return names.empty() ? 0.0f : sum / static_cast<float>(names.size());
    };
    const auto pick = [&](std::span<const std::string_view> names, std::string_view name) {
        // An empty name stands for no particular class, so the move gets the mean of the whole
        // group instead of one output.
        return name.empty() ? average(names) : Output(name, 0);
    };
    const auto graded = [this](std::span<const std::string_view> names, std::span<const std::string_view> labels,
                               const LinguisticVariable* variable, float value) {
        float sum = 0;
        for (std::size_t i = 0; variable != nullptr && i < names.size(); ++i) {
            // Weighs each label's output by how well the value fits it: memberships of 0.25 and
            // 0.75 with outputs of 0.4 and 0.8 give 0.1 + 0.6 = 0.7. Without the variable the sum
            // stays 0.
            sum += Output(names[i], 0) * variable->Membership(labels[i], value);
        }
        return sum;
    };
    const bool hits = !move.hits.empty();
    // Stands for a filter that is off when looking for the smallest score, since it cannot lower a
    // minimum.
    constexpr float kOff = std::numeric_limits<float>::infinity();
    struct ScorePart {
        bool counted;
        float value;
    };
    const float maxGauge = static_cast<float>(self.myInfo->maxGaugePoints);
    const float gauge = maxGauge > 0 ? move._gaugeUsage.AsFloat() / maxGauge : 0.0f;
    // The order is fixed by the loop below, which leaves the last entry out of the minimum. The
    // hit-related filters still count for a move without hits, with a value of 0, which pulls down
    // its average.
    const ScorePart components[] = {
        {p.enableAttackTypeFilter, p.enableAttackTypeFilter ? pick(kAttackTypes, Reaction::Of(c.attackType)) : 0},
        {p.enableGaugeFilter, p.enableGaugeFilter ? graded(kGauges, kGaugeLabels, _gaugeVar, gauge) : 0},
        {p.enableDistanceFilter, p.enableDistanceFilter ? pick(kDistances, Reaction::Of(c.preferableDistance)) : 0},
        {p.enableHitConfirmTypeFilter,
         p.enableHitConfirmTypeFilter && hits
             ? pick(kHitConfirms, c.hitConfirmType == HitConfirmType::Throw ? Reaction::PlayMove_HitConfirmType_Throw
                                                                            : Reaction::PlayMove_HitConfirmType_Hit)
             : 0},
        {p.enableAttackSpeedFilter,
         p.enableAttackSpeedFilter && hits ? pick(kStartups, Reaction::StartupOf(c.startupSpeed)) : 0},
        {p.enableHitTypeFilter, p.enableHitTypeFilter && hits ? pick(kHitTypes, Reaction::Of(c.hitType)) : 0},
        {p.enableDamageFilter, p.enableDamageFilter && hits
                                   ? graded(kDamages, kDamageLabels, _damageVar, DamageFraction(move, opponent.myInfo))
                                   : 0},
        {p.enableAttackSpeedFilter,
         p.enableAttackSpeedFilter && hits ? pick(kRecoveries, Reaction::RecoveryOf(c.recoverySpeed)) : 0},
    };
    float sum = 0, most = 0, least = kOff;
    int counted = 0;
    for (std::size_t i = 0; i < std::size(components); ++i) {
        const ScorePart& component = components[i];
        most = std::max(most, component.counted ? component.value : 0.0f);
        if (i < 7) { // the recovery speed takes no part in the smallest
            // Startup speed at index 4 shares its switch with the recovery speed, so once anything
            // is counted the minimum is no longer infinite.
            least = std::min(least, component.counted ? component.value : kOff);
        }
        if (component.counted) {
            sum += component.value;
            ++counted;
        }
    }
    // With no filter enabled there is nothing to score, and the average would divide by zero.
    if (counted == 0) {
        return 0;
    }
    // For counted scores of 0.6, 0.2 and 0.4 without a recovery part, Average gives 0.4,
    // ClampedSum cuts 1.2 to 1, Max gives 0.6 and Min 0.2.
    switch (ai->advancedOptions->attackDesirabilityCalculation) {
    case AIAttackDesirabilityCalculation::Average:
        return sum / static_cast<float>(counted);
    case AIAttackDesirabilityCalculation::ClampedSum:
        return std::clamp(sum, 0.0f, 1.0f);
    case AIAttackDesirabilityCalculation::Max:
        return most;
    case AIAttackDesirabilityCalculation::Min:
        return least;
    }
    return 0;
}

void RuleBasedAI::AddValidMoves(ControlsScript& self, ControlsScript& opponent, bool useBest) {
    if (!ai->advancedOptions->reactionParameters || self.myMoveSetScript == nullptr) {
        return;
    }
    // Marks where the moves begin, so that the sharing and the random pick below leave the basic
    // reactions alone.
    const std::size_t before = _movements.size();
    const float aggression = ai->advancedOptions->aggressiveness;
    for (const auto& set : self.myInfo->loadedMoves) {
        for (const MoveInfo* move : set ? set->attackMoves : std::vector<MoveInfo*>()) {
            const FrameSequence* prepared = SequenceOf(move);
            if (prepared == nullptr || !self.myMoveSetScript->ValidateMoveExecution(*move, self.GetCurrentMove())) {
                continue;
            }
            // Holds the first button for the charge still missing, ahead of the prepared sequence.
            // Start only fills the frame when there is no first button; ChargeFrames is 0 then, so
            // it is not pressed.
            FrameSequence sequence =
                Repeat({move->defaultInputs->buttonSequence.empty() ? ButtonPress::Start
                                                                    : move->defaultInputs->buttonSequence.front()},
                       ChargeFrames(*move, self));
            sequence.insert(sequence.end(), prepared->begin(), prepared->end());
            _movements.push_back({move->moveName, std::move(sequence), aggression * ScoreMove(*move, self, opponent)});
        }
    }
    const std::size_t added = _movements.size() - before;
    if (added == 0) {
        return;
    }
    // Splits the weight among the moves, so four valid moves count a quarter each and a long move
    // list does not crowd out the rest. When the rules are followed strictly the weights stay
    // whole, because they are compared with the best one.
    if (!useBest) {
        for (std::size_t i = before; i < _movements.size(); ++i) {
            _movements[i].weight /= static_cast<float>(added);
        }
    }
    if (ai->advancedOptions->playRandomMoves && HasOutput(Reaction::PlayMove_RandomAttack)) {
        // Picks among the moves just added; the list is known to hold at least one of them.
        const auto index =
            static_cast<std::size_t>(Random().Next(static_cast<int>(before), static_cast<int>(_movements.size())));
        // Copied out before push_back, which may move the elements elsewhere. The move stays in
        // the list under its own weight as well.
        MovementInfo random = _movements[index];
        random.name = "Random: " + random.name;
        // Replaces the move's score with the desirability of a random attack and is not divided
        // among the moves.
        random.weight = aggression * Output(Reaction::PlayMove_RandomAttack, 0);
        _movements.push_back(std::move(random));
    }
}

} // namespace Korvo3D
