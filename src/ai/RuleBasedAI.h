#pragma once

#include "ai/InferenceSystemThread.h"
#include "ai/RandomAI.h"
#include "definitions/AIEnums.h"
#include "definitions/InputEnums.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvo3D {

class ControlsScript;
struct AIDifficultySettings;
struct AIInfo;
struct CharacterInfo;
struct MoveInfo;
struct StageOptions;

// Where the fuzzy inferences run. On the worker the simulation step never waits for one (the
// window); on the calling thread the result is there at once, so a match is a function of its
// set-up and seed (headless matches and tests).
enum class InferenceMode : int { Worker = 0, Synchronous = 1 };

// The rule-based computer opponent. Every few simulated steps it measures both fighters, feeds
// the measurements to the fuzzy inference system of its personality and gets back how desirable
// each reaction is; whenever its queue of input frames runs dry it makes a weighted choice among
// walking, blocking, the fighter's attack moves and a change of personality, and queues the
// chosen action frame by frame. The fighter's controller reads the current frame like any
// other controller's inputs, so the opponent's presses reach the input history and replay,
// roll back and sync-test like a player's.
//
// Decisions are timed in simulated steps, not in host time, and drawn from the opponent's own
// seeded source: the two modes choose alike for the same measurements. Without an inference
// system (no personality, or one that does not build) or while the configured engine is the
// random one, it plays as the random opponent it derives from.
class RuleBasedAI : public RandomAI {
public:
    // One frame of an action: the logical buttons held in it (directions towards the opponent).
    using Frame = std::vector<ButtonPress>;
    using FrameSequence = std::vector<Frame>;

    // A candidate of a choice. A personality change has no sequence.
    struct MovementInfo {
        std::string name;
        std::optional<FrameSequence> simulatedInput;
        float weight = 0;
    };

    RuleBasedAI(const RealTimeClock& clock, int seed, InferenceMode mode, OptionsSource options = {});
    ~RuleBasedAI() override;

    // The personality played now, and the first one a step saw (taken again at each new round).
    const AIInfo* ai = nullptr;
    const AIInfo* initialAI = nullptr;

    InferenceMode Mode() const { return _mode; }
    // A difficulty of this opponent's own in place of the configured one (none: the configured).
    void SetDifficulty(std::shared_ptr<const AIDifficultySettings> difficulty) { _difficulty = std::move(difficulty); }
    // Plays by inference: it has an inference system and the configured engine is the fuzzy one.
    bool Active() const;

    // The current frame (entry 1 of the queue) while the queue holds two; the random
    // opponent's map otherwise.
    InputEventsMap& inputs() override;
    const InputEventsMap& inputs() const override;
    // The previous frame (entry 0), or the neutral map.
    const InputEventsMap& previousInputs() const;
    std::size_t QueuedFrames() const { return _buffer.size(); }

    // Empties the queue to two neutral frames.
    void Initialize(std::span<const std::shared_ptr<InputReferences>> references) override;
    void DoUpdate() override;
    // Takes a finished inference, requests the next one when it is due, and moves the queue on
    // by one frame, choosing the next action when it runs dry.
    void DoFixedUpdate() override;
    InputEvents ReadInput(const InputReferences* reference) override;

    // Takes a personality: builds its inference system (an authoring error is logged and leaves
    // the opponent without one) and empties the queue.
    void SetAIInformation(const AIInfo* info);
    void OnRoundBegins(int round);
    // Prepares the frame sequences of the basic actions and of the fighter's attack moves.
    void OnGameBegin(CharacterInfo* player1, CharacterInfo* player2, StageOptions* stage);

    // Measures both fighters into the inference inputs and starts an inference of the outputs
    // of the reactions valid now; dt is the time since the last measurement, in seconds.
    void RequestAIUpdate(ControlsScript& self, ControlsScript& opponent, float dt);
    // The next action; none without fighters or a result.
    std::optional<MovementInfo> ChooseMovement(ControlsScript& self, ControlsScript& opponent, float dt);
    bool ValidateReaction(AIReactionType type, const ControlsScript& self, const ControlsScript& opponent) const;
    static FrameSequence Repeat(const Frame& frame, int frames);

    // Takes a finished inference as the latest result; false while one runs or none finished.
    bool TakeResult();
    // The latest completed inference (null before the first).
    const InferenceOutputs* aiOutput() const { return _aiOutput.get(); }
    const InferenceSystemThread* Engine() const { return _engine.get(); }
    // The frame sequence prepared for an attack move; null when none was.
    const FrameSequence* SequenceOf(const MoveInfo* move) const;
    // The candidates of the last choice, best first.
    const std::vector<MovementInfo>& Movements() const { return _movements; }

    // The inference inputs of one measurement, in the system's order (the own fighter's twenty
    // values, then the opponent's).
    using Measurements = std::array<std::pair<std::string_view, float>, 40>;
    Measurements Measure(const ControlsScript& self, const ControlsScript& opponent, float dt);

private:
    // A setting of the difficulty when it overrides the personality's, else the personality's.
    float Setting(float AIDifficultySettings::*value, bool AIDifficultySettings::*overrides, float own) const;
    const AIDifficultySettings* Difficulty() const;
    std::optional<std::pair<ControlsScript*, ControlsScript*>> Fighters() const;
    void PrepareSequences(const ControlsScript& self);
    void AddBasicCandidates(ControlsScript& self, ControlsScript& opponent, float aggressiveness, int jumpDelay);
    void AddValidMoves(ControlsScript& self, ControlsScript& opponent, bool useBest);
    float ScoreMove(const MoveInfo& move, const ControlsScript& self, const ControlsScript& opponent) const;
    int ChargeFrames(const MoveInfo& move, const ControlsScript& self) const;
    // Takes the personality of a behaviour from the fighter's own sets; false when it has none.
    bool ChangeBehaviour(std::string_view reaction, const ControlsScript& self);
    std::optional<MovementInfo> DrawCandidate(int idleFrames, const ControlsScript& self);
    void Enqueue(const FrameSequence& sequence, int direction);
    InputEventsMap NeutralMap() const;
    float Output(std::string_view name, float otherwise) const;
    bool HasOutput(std::string_view name) const;

    InferenceMode _mode;
    std::shared_ptr<const AIDifficultySettings> _difficulty;
    std::deque<InputEventsMap> _buffer;
    InputEventsMap _neutral;
    std::optional<std::array<float, 3>> _previousPositionSelf;
    std::optional<std::array<float, 3>> _previousPositionOpponent;
    std::shared_ptr<const InferenceOutputs> _aiOutput;
    std::unique_ptr<InferenceSystemThread> _engine;
    // Built once per personality by this opponent: a change of personality and back is cheap.
    std::map<const AIInfo*, std::shared_ptr<InferenceSystem>> _systems;
    const LinguisticVariable* _gaugeVar = nullptr;
    const LinguisticVariable* _damageVar = nullptr;
    std::vector<MovementInfo> _movements;
    std::vector<std::string_view> _requested;
    int _stepsSinceDecision = 0;
    bool _subscribed = false;

    // Prepared for the fighter they were made for.
    const CharacterInfo* _preparedFor = nullptr;
    // Their durations are the personality's and the difficulty's.
    const AIInfo* _preparedWith = nullptr;
    const AIDifficultySettings* _preparedAt = nullptr;
    FrameSequence _idle, _moveForward, _moveBackward, _crouch, _crouchBlock, _jumpBackward, _jumpBlock, _jumpForward,
        _jumpStraight, _standBlock;
    std::map<const MoveInfo*, FrameSequence> _moveSequences;
};

} // namespace Korvo3D
