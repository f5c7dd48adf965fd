#pragma once

#include "app/GameHost.h"
#include "app/HeadlessMatchEnd.h"
#include "definitions/AIEnums.h"
#include "definitions/ContentPack.h"
#include "definitions/SimpleAIBehaviour.h"
#include "engine/history/FluxGameReplay.h"
#include "fixedmath/Fix64.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

class Audio;
class InputDevice;
class Korvo;
class Preferences;
struct CharacterInfo;
struct GlobalInfo;
struct StageOptions;

// Who plays for a computer player.
enum class HeadlessOpponents : int { Random = 0, Scripted = 1, Fuzzy = 2 };

// Who plays for each of the two computer players; one kind given alone plays for both.
struct HeadlessOpponentKinds {
    HeadlessOpponentKinds(HeadlessOpponents both = HeadlessOpponents::Random) : player{both, both} {}
    HeadlessOpponentKinds(HeadlessOpponents player1, HeadlessOpponents player2) : player{player1, player2} {}

    std::array<HeadlessOpponents, 2> player;

    // Player 1 or 2.
    HeadlessOpponents Of(int number) const { return player[number == 2 ? 1 : 0]; }
    bool Any(HeadlessOpponents kind) const { return player[0] == kind || player[1] == kind; }
    friend bool operator==(const HeadlessOpponentKinds&, const HeadlessOpponentKinds&) = default;
};

// "random", "scripted" or "fuzzy" for both players, or two of them for each ("fuzzy,random").
// Empty when the text is understood, else why not.
std::string ParseOpponentKinds(std::string_view text, HeadlessOpponentKinds& kinds);
// What ParseOpponentKinds reads, for a program's help.
inline constexpr const char* kOpponentKindsHelp =
    "who plays for the computer players: random, scripted or fuzzy; one for both players, or player 1's "
    "and player 2's separated by a comma";
// The text ParseOpponentKinds reads back.
std::string OpponentKindsText(const HeadlessOpponentKinds& kinds);
// The rule-based opponents' difficulty levels, player 1's and player 2's; none: the pack's.
using HeadlessDifficulties = std::array<std::optional<AIDifficultyLevel>, 2>;
// A difficulty level by its name ("VeryEasy" ... "Impossible", any case) for both players, or
// two separated by a comma. Empty when understood, else why not.
std::string ParseDifficultyLevels(std::string_view text, HeadlessDifficulties& levels);
// What ParseDifficultyLevels reads, for a program's help.
inline constexpr const char* kDifficultyLevelsHelp =
    "the rule-based opponents' difficulty: VeryEasy, Easy, Normal, Hard, VeryHard or Impossible; one for both "
    "players, or two separated by a comma; default: the pack's";
std::string DifficultyLevelsText(const HeadlessDifficulties& levels);

struct HeadlessMatchOptions {
    // The largest frame cap: a match any longer could not be recorded.
    static constexpr std::int64_t MaxFrameCap = FluxGameReplay::MaxFrames;

    std::filesystem::path contentDirectory;
    // A character or stage by its id in the pack ("ada") or its name ("Ada Reyes"). Empty: the
    // first character for player 1, the second (or the first again) for player 2, the first stage.
    std::string player1Character;
    std::string player2Character;
    std::string stage;
    // With no stage named: the pack's stage at this index (counted round the pack's stages)
    // instead of the first; the window draws it at random.
    std::optional<std::size_t> stageIndex;
    // Fixes the computer opponents' choices, and with them the whole match.
    std::int32_t seed = 1;
    // 0: as the pack configures.
    std::int32_t rounds = 0;
    FPLibrary::Fix64 roundTimer; // seconds
    HeadlessOpponentKinds opponents;
    HeadlessDifficulties difficulty;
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
    // The players a person plays at `inputDevice` (the window's match); the others are the
    // computer's. A human player needs the device.
    bool player1Human = false;
    bool player2Human = false;
    InputDevice* inputDevice = nullptr;
    // The rule-based opponents think on a worker thread (a person's match in the window) instead
    // of on the calling thread at fixed frames, which makes a match reproducible from its seed.
    bool opponentsThinkOnWorker = false;
    // Where the match's music and sounds go (a real device's output, which must outlive the
    // match); none: the match's own recorder, which plays nothing.
    Audio* audio = nullptr;
    // Where the hub keeps the player's settings and progress (the window's settings file, which
    // must outlive the match); none: the match's own, in memory, empty at the start.
    Preferences* preferences = nullptr;
    // The match goes on stepping once decided: in a network match the deciding frame may have
    // been played on predicted input, which a rollback can undo; its runner says when it is over.
    bool playOnAfterDecision = false;
    // Called once the hub exists and before the game starts, with the hub's object and the
    // match's set-up: where a network match puts in its session and frame loop.
    std::function<std::vector<std::string>(SceneObject& hubObject, const FluxMatchSetup& setup)> prepareHub;
};

// A whole game: the scene and resources of a content pack, headless preferences and (unless
// given other) audio, the hub, and computer opponents driven by a manual clock that moves
// exactly one step per fixed step, so a match between computers is a function of its set-up and
// seed. The headless program runs it to the end; the window steps it in real time, with a person
// at the keyboard for one or both players. One match per thread at a time (the hub's state is
// per thread).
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
    const ContentPack& pack() const { return _host.pack(); }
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
    void UseScriptedOpponent(int player, const std::string& script);
    void UseDifficulty(int player, AIDifficultyLevel level);
    bool FeedReplay(std::int64_t frame);
    void RecordFrame(std::int64_t frame);
    // With a sync test, every frame is simulated again from syncTestFrames frames back; a
    // mismatch ends the match.
    void RunSyncTest();
    void OnGameBegin(CharacterInfo* player1, CharacterInfo* player2, StageOptions* stage);
    void OnGameEnds(CharacterInfo* winner, CharacterInfo* loser);

    // The pack, the scene and the hub; they go first (see the destructor).
    GameHost _host;
    SimpleAIBehaviour _script;

    std::optional<FluxGameReplay> _replay;
    FluxGameReplay _recording;
    int _syncTestFrames = 0;
    std::unique_ptr<FluxSyncTest> _syncTest;
    bool _record = false;
    bool _playOnAfterDecision = false;
    std::int64_t _frameCap = 0;
    std::int64_t _frames = 0;
    HeadlessMatchEnd _end = HeadlessMatchEnd::Running;
    CharacterInfo* _winner = nullptr;
    CharacterInfo* _loser = nullptr;
};

} // namespace Korvo3D
