#pragma once

#include "ai/StandardOpponentProvider.h"
#include "app/HeadlessMatchEnd.h"
#include "definitions/ContentPack.h"
#include "definitions/SimpleAIBehaviour.h"
#include "engine/history/FluxGameReplay.h"
#include "fixedmath/Fix64.h"
#include "host/RealTimeClock.h"
#include "host/ResourceRegistry.h"
#include "host/Scene.h"
#include "host/headless/HeadlessAudio.h"
#include "host/headless/MemoryPreferences.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvo3D {

class Korvo;
struct CharacterInfo;
struct GlobalInfo;
struct StageOptions;

// Who plays for the two computer players.
enum class HeadlessOpponents : int { Random = 0, Scripted = 1 };

struct HeadlessMatchOptions {
    // The largest frame cap: a match any longer could not be recorded.
    static constexpr std::int64_t MaxFrameCap = FluxGameReplay::MaxFrames;

    std::filesystem::path contentDirectory;
    // A character or stage by its id in the pack ("ada") or its name ("Ada Reyes"). Empty: the
    // first character for player 1, the second (or the first again) for player 2, the first stage.
    std::string player1Character;
    std::string player2Character;
    std::string stage;
    // Fixes the computer opponents' choices, and with them the whole match.
    std::int32_t seed = 1;
    // 0: as the pack configures.
    std::int32_t rounds = 0;
    FPLibrary::Fix64 roundTimer; // seconds
    HeadlessOpponents opponents = HeadlessOpponents::Random;
    // The scripted opponents' script: a script id in the pack; empty: the pack's first script,
    // or a plain jab-and-cross script when the pack has none.
    std::string script;
    // The match stops here even when undecided (half an hour of frames by default); 1 to
    // MaxFrameCap.
    std::int64_t frameCap = 60 * 60 * 30;
    // Plays these inputs instead of the opponents' (its set-up replaces the options above) to
    // the replay's own end, whatever the frame cap.
    std::optional<FluxGameReplay> replay;
    // Keeps every frame's inputs in memory for a replay (recording()); off, the match's memory
    // stays flat however long it lasts. To record a long match, stream it through onInputs.
    bool record = false;
    // Frames of rollback and re-simulation per step for the sync test, at most
    // FluxSyncTest::MaxFrames; 0: off.
    int syncTestFrames = 0;
    // Called once the hub exists and before the game starts, with the hub's object and the
    // match's set-up: where a network match puts in its session and frame loop.
    std::function<std::vector<std::string>(SceneObject& hubObject, const FluxMatchSetup& setup)> prepareHub;
};

// A whole game without a window: the scene and resources of a content pack, headless
// preferences and audio, the hub, and computer opponents for both players driven by a manual
// clock that moves exactly one step per fixed step, so a match is a function of its set-up and
// seed. One match per thread at a time (the hub's state is per thread).
//
//   auto made = HeadlessMatch::Create(options);
//   if (!made.match) { for (auto& e : made.errors) print(e); return; }
//   made.match->onStep = [&](std::int64_t) { log.Step(); };
//   made.match->Run();
class FluxSyncTest;

class HeadlessMatch {
public:
    struct CreateResult {
        std::unique_ptr<HeadlessMatch> match; // none when the match could not be built
        std::vector<std::string> errors;
    };
    static CreateResult Create(HeadlessMatchOptions options);

    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;
    ~HeadlessMatch();

    // Called after every step with the frame it simulated.
    std::function<void(std::int64_t frame)> onStep;
    // Called with each simulated frame's inputs as the frame loop confirmed them, frame after
    // frame: what a replay of the match plays (FluxGameReplayWriter::Frame).
    std::function<void(std::int64_t frame, const FrameInput& player1, const FrameInput& player2)> onInputs;

    // One fixed step; false once the match has ended (nothing is stepped then).
    bool Step();
    // Steps until the match is decided, reaches the frame cap or runs out of replay.
    HeadlessMatchEnd Run();

    HeadlessMatchEnd end() const { return _end; }
    std::int64_t frames() const { return _frames; }
    // The match's winner and loser once decided (the match's copies of the characters).
    CharacterInfo* winner() const { return _winner; }
    CharacterInfo* loser() const { return _loser; }
    // The rounds begun so far.
    int rounds() const;
    const FluxMatchSetup& setup() const { return _recording.setup; }
    // Everything played so far: the set-up and, when recording, both players' inputs of every
    // simulated frame.
    const FluxGameReplay& recording() const { return _recording; }
    const ContentPack& pack() const { return *_pack; }
    GlobalInfo& config() const;

    // The digest of the hub's whole simulated state now (FluxStatesDigest of a fresh snapshot):
    // what a replay of the match must end in.
    static std::uint64_t StateDigest();
    // The sync test's progress: none without one.
    const FluxSyncTest* syncTest() const { return _syncTest.get(); }

private:
    HeadlessMatch() = default;
    std::vector<std::string> Build(HeadlessMatchOptions& options);
    std::vector<std::string> Select(const HeadlessMatchOptions& options);
    void UseScriptedOpponents(const std::string& script);
    bool FeedReplay(std::int64_t frame);
    void RecordFrame(std::int64_t frame);
    // With a sync test, every frame is simulated again from syncTestFrames frames back; a
    // mismatch ends the match.
    void RunSyncTest();
    void OnGameBegin(CharacterInfo* player1, CharacterInfo* player2, StageOptions* stage);
    void OnGameEnds(CharacterInfo* winner, CharacterInfo* loser);

    // Declared in the order they are needed, so they are destroyed after everything that uses
    // them: the scene (and the hub in it) goes first.
    ManualRealTimeClock _clock;
    MemoryPreferences _preferences;
    HeadlessAudio _audio;
    std::unique_ptr<ContentPack> _pack;
    std::shared_ptr<GlobalInfo> _config;
    ResourceRegistry _registry;
    std::unique_ptr<StandardOpponentProvider> _opponents;
    SimpleAIBehaviour _script;
    std::unique_ptr<Scene> _scene;
    Korvo* _hub = nullptr;

    std::optional<FluxGameReplay> _replay;
    FluxGameReplay _recording;
    int _syncTestFrames = 0;
    std::unique_ptr<FluxSyncTest> _syncTest;
    bool _record = false;
    std::int64_t _frameCap = 0;
    std::int64_t _frames = 0;
    HeadlessMatchEnd _end = HeadlessMatchEnd::Running;
    CharacterInfo* _winner = nullptr;
    CharacterInfo* _loser = nullptr;
};

} // namespace Korvo3D
