/*
 * Builds and plays a single match in fixed steps, without going through the menu screens, and can
 * record it, replay it or check it with a sync test. Create checks the options, loads the pack,
 * chooses fighters and stage, makes the hub and starts the game before handing over the opponents.
 * Each Step then feeds replay inputs if there are any, advances the host, and records and checks
 * the frame that was simulated. The match lives in Korvo's static state, which the code here reads
 * and changes throughout; the end of the game arrives through an event raised there. The parsers
 * at the top turn option text into opponents and difficulty levels, and back.
 */
#include "app/HeadlessMatch.h"

#include "definitions/AIOptions.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/RoundOptions.h"
#include "definitions/StageOptions.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStates.h"
#include "engine/history/FluxStatesDigest.h"
#include "engine/history/FluxSyncTest.h"
#include "fighter/ControlsScript.h"
#include "host/Log.h"
#include "input/KorvoController.h"

#include <algorithm>
#include <cctype>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

using GameBeginHandler = Delegate<void(CharacterInfo*, CharacterInfo*, StageOptions*)>;
using GameEndsHandler = Delegate<void(CharacterInfo*, CharacterInfo*)>;

// An asset chosen by its pack id or its name; empty asks for the one at fallback.
template <class T, class Name>
T* Choose(const ContentPack& pack, const std::vector<T*>& assets, const std::string& wanted, std::size_t fallback,
          Name name) {
    // The fallback is cut to the last asset, so player 2's default of 1 becomes 0 in a pack with
    // one character, and both players get that character. An empty list gives null.
    if (wanted.empty()) {
        return assets.empty() ? nullptr : assets[std::min(fallback, assets.size() - 1)];
    }
    for (T* asset : assets) {
        const ContentPack::Entry* entry = pack.EntryOf(asset);
        // The first asset that matches wins, whether by id or by name, so an earlier asset's name
        // can come before a later one's id.
        if ((entry != nullptr && entry->id == wanted) || name(*asset) == wanted) {
            return asset;
        }
    }
    return nullptr;
}

// The list shown in Select's messages; an asset the pack has no entry for appears as "?".
template <class T> std::string IdsOf(const ContentPack& pack, const std::vector<T*>& assets) {
    std::string ids;
    for (T* asset : assets) {
        const ContentPack::Entry* entry = pack.EntryOf(asset);
        ids += (ids.empty() ? "" : ", ") + (entry != nullptr ? entry->id : std::string("?"));
    }
    return ids;
}

std::string IdOf(const ContentPack& pack, const void* asset) {
    const ContentPack::Entry* entry = pack.EntryOf(asset);
    return entry != nullptr ? entry->id : std::string();
}

// Walks in, jabs twice and throws a cross, then waits: a script for packs that bring none.
SimpleAIBehaviour PlainScript() {
    auto step = [](std::vector<ButtonPress> buttons, int frames) {
        auto made = std::make_shared<SimpleAIStep>();
        made->buttons = std::move(buttons);
        made->frames = frames;
        return made;
    };
    SimpleAIBehaviour script;
    // The steps without buttons separate the presses, so the two Button1 steps do not run together
    // into one long hold. One pass takes 86 frames.
    script.steps = {step({ButtonPress::Forward}, 30),
                    step({ButtonPress::Button1}, 4),
                    step({}, 10),
                    step({ButtonPress::Button1}, 4),
                    step({}, 10),
                    step({ButtonPress::Button2}, 4),
                    step({}, 24)};
    return script;
}

// Parsing and printing both read this table, so what OpponentKindsText writes can be parsed again.
constexpr std::pair<HeadlessOpponents, std::string_view> kOpponentNames[] = {{HeadlessOpponents::Random, "random"},
                                                                             {HeadlessOpponents::Scripted, "scripted"},
                                                                             {HeadlessOpponents::Fuzzy, "fuzzy"}};

std::string_view NameOf(HeadlessOpponents kind) {
    for (const auto& [candidate, name] : kOpponentNames) {
        if (candidate == kind) {
            return name;
        }
    }
    return "?";
}

// The match is exact, including case, and kind is left alone when nothing matches.
bool ParseOpponentKind(std::string_view text, HeadlessOpponents& kind) {
    for (const auto& [candidate, name] : kOpponentNames) {
        if (text == name) {
            kind = candidate;
            return true;
        }
    }
    return false;
}

bool SameLetters(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts keep negative char values away from tolower, which is undefined for them.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Returns an error text, or an empty string on success; kinds is written only on success. "fuzzy"
// sets both players, and "random,fuzzy" sets player 1 to random and player 2 to fuzzy.
std::string ParseOpponentKinds(std::string_view text, HeadlessOpponentKinds& kinds) {
    const std::size_t comma = text.find(',');
    const std::string_view first = text.substr(0, comma);
    const std::string_view second = comma == std::string_view::npos ? first : text.substr(comma + 1);
    HeadlessOpponents one{};
    HeadlessOpponents two{};
    const bool understood = ParseOpponentKind(first, one) && ParseOpponentKind(second, two);
    // The split is at the first comma, so a third entry stays in the second part:
    // "random,fuzzy,random" leaves "fuzzy,random", which is refused.
    if (!understood || second.find(',') != std::string_view::npos) {
        return "'" + std::string(text) + "' is not an opponent (random, scripted or fuzzy; one for both players " +
               "or two separated by a comma, player 1's first)";
    }
    kinds = HeadlessOpponentKinds(one, two);
    return {};
}

// A pair of equal kinds is written once, the short form that ParseOpponentKinds reads as both
// players.
std::string OpponentKindsText(const HeadlessOpponentKinds& kinds) {
    if (kinds.player[0] == kinds.player[1]) {
        return std::string(NameOf(kinds.player[0]));
    }
    return std::string(NameOf(kinds.player[0])) + "," + std::string(NameOf(kinds.player[1]));
}

std::string ParseDifficultyLevels(std::string_view text, HeadlessDifficulties& levels) {
    const std::size_t comma = text.find(',');
    const std::string_view parts[] = {text.substr(0, comma),
                                      comma == std::string_view::npos ? text.substr(0, comma) : text.substr(comma + 1)};
    HeadlessDifficulties parsed;
    std::string names;
    // One pass both collects the valid names for the message and looks for the two parts, ignoring
    // case. A part that matches no name leaves its level unset, which is how the failure is
    // noticed below.
    for (const auto& [candidate, name] : EnumNames(AIDifficultyLevel{})) {
        names += (names.empty() ? "" : ", ") + std::string(name);
        for (std::size_t i = 0; i < 2; ++i) {
            if (SameLetters(parts[i], name)) {
                parsed[i] = candidate;
            }
        }
    }
    if (!parsed[0] || !parsed[1]) {
        return "'" + std::string(text) + "' is not a difficulty level (" + names +
               "; one for both players or two separated by a comma, player 1's first)";
    }
    levels = parsed;
    return {};
}

// A level that was not chosen reads "configured", meaning the config's own level stands. Two unset
// levels are equal and give that word once.
std::string DifficultyLevelsText(const HeadlessDifficulties& levels) {
    const auto name = [](const std::optional<AIDifficultyLevel>& level) {
        return level ? std::string(EnumLabel(*level)) : std::string("configured");
    };
    return levels[0] == levels[1] ? name(levels[0]) : name(levels[0]) + "," + name(levels[1]);
}

// A match that fails to build is destroyed here, and its destructor undoes however much of the
// build was done.
HeadlessMatch::CreateResult HeadlessMatch::Create(HeadlessMatchOptions options) {
    std::unique_ptr<HeadlessMatch> match(new HeadlessMatch());
    std::vector<std::string> errors = match->Build(options);
    if (!errors.empty()) {
        return {nullptr, std::move(errors)};
    }
    return {std::move(match), {}};
}

// The two range checks are reported together, before any loading; after that the first stage that
// fails ends the build. The order matters: the replay's setup has to replace the options before
// Select reads them, and the config has to be settled before the hub is made.
std::vector<std::string> HeadlessMatch::Build(HeadlessMatchOptions& options) {
    std::vector<std::string> errors;
    if (options.frameCap < 1 || options.frameCap > HeadlessMatchOptions::MaxFrameCap) {
        errors.push_back("the frame cap " + std::to_string(options.frameCap) + " is out of range (1 to " +
                         std::to_string(HeadlessMatchOptions::MaxFrameCap) + ")");
    }
    if (options.syncTestFrames < 0 || options.syncTestFrames > FluxSyncTest::MaxFrames) {
        errors.push_back("a sync test of " + std::to_string(options.syncTestFrames) + " frames is out of range (0 to " +
                         std::to_string(FluxSyncTest::MaxFrames) + ")");
    }
    if (!errors.empty()) {
        return errors;
    }
    if (errors = _host.LoadPack(options.contentDirectory); !_host.hasPack()) {
        return errors;
    }
    const ContentPack& pack = _host.pack();
    GlobalInfo& config = _host.config();
    if (options.replay) {
        const FluxMatchSetup& recorded = options.replay->setup;
        // Checked before anything is taken from the replay, since its ids and inputs only have
        // meaning with the same content.
        if (recorded.contentHash != _host.identity()) {
            return {"the replay was recorded with another content pack (\"" + recorded.contentLabel +
                    "\"); play it with the pack it was recorded with"};
        }
        options.player1Character = recorded.player1Character;
        options.player2Character = recorded.player2Character;
        options.stage = recorded.stage;
        options.seed = recorded.seed;
        options.rounds = recorded.rounds;
        options.roundTimer = recorded.roundTimer;
        // The reference `recorded` looks into the replay held by the options, so its values are
        // copied out before the replay is moved.
        _replay = std::move(options.replay);
    }
    // Filled in after a replay's values have replaced the options, so recording a replay again
    // keeps its setup. Select adds the fighters and the stage.
    _recording.setup.contentLabel = pack.Label();
    _recording.setup.contentHash = _host.identity();
    _recording.setup.seed = options.seed;
    _recording.setup.rounds = options.rounds;
    _recording.setup.roundTimer = options.roundTimer;
    _frameCap = options.frameCap;
    _syncTestFrames = options.syncTestFrames;
    _record = options.record;
    _playOnAfterDecision = options.playOnAfterDecision;
    if (errors = Select(options); !errors.empty()) {
        return errors;
    }

    if (_syncTestFrames > 0) {
        FluxSyncTest::Prepare(config, _syncTestFrames);
    }
    if ((options.player1Human || options.player2Human) && options.inputDevice == nullptr) {
        return {"a person plays, but no input device was given"};
    }
    // The rule-based opponents are made only for a fuzzy engine; a player that is not fuzzy is
    // handed its own opponent once the game has begun.
    if (options.opponents.Any(HeadlessOpponents::Fuzzy)) {
        config.aiOptions->engine = AIEngine::FuzzyAI;
    }
    // The config has one level, and player 1's goes there; each fuzzy player's own level is set on
    // its opponent after the game has started.
    if (options.difficulty[0]) {
        config.aiOptions->selectedDifficultyLevel = *options.difficulty[0];
    }
    GameHostServices services;
    services.seed = options.seed;
    services.opponentsThinkOnWorker = options.opponentsThinkOnWorker;
    services.audio = options.audio;
    services.preferences = options.preferences;
    services.inputDevice = options.inputDevice;
    errors = _host.CreateHub(services);
    // From here to the end of Build, anything logged as an error lands in `errors`. This is how a
    // failure inside the hub's code, or in UseScriptedOpponent, which returns nothing, makes the
    // build fail.
    ErrorCollector collector(errors);
    // The battle HUD would listen; without one the game must still begin.
    Korvo::OnGameBegin.Add(GameBeginHandler::Of<&HeadlessMatch::OnGameBegin>(this));
    Korvo::OnGameEnds.Add(GameEndsHandler::Of<&HeadlessMatch::OnGameEnds>(this));
    Korvo::gameMode = GameMode::VersusMode;
    Korvo::SetCPU(1, !options.player1Human);
    Korvo::SetCPU(2, !options.player2Human);
    // Runs after the hub exists but before the game starts, and after Select has put the chosen
    // ids into the setup it receives.
    if (options.prepareHub) {
        if (errors = options.prepareHub(_host.hub().sceneObject(), _recording.setup); !errors.empty()) {
            return errors;
        }
    }
    // A match played at once goes past the screen the hub started on (the intro), which would
    // otherwise fade out first and delay the build.
    Korvo::HideScreen(Korvo::currentScreen);
    // The match has to be standing when this returns: the lines below hand its players their
    // opponents and check that both fighters have started.
    Korvo::StartGame(Fix64::Zero);
    if (_syncTestFrames > 0) {
        _syncTest = std::make_unique<FluxSyncTest>(_syncTestFrames);
    }
    // The first error stops the loop, so a missing script for player 1 leaves player 2 untouched.
    // A difficulty level counts only for a player who is neither scripted nor random.
    for (int player = 1; player <= 2 && errors.empty(); ++player) {
        if (options.opponents.Of(player) == HeadlessOpponents::Scripted) {
            UseScriptedOpponent(player, options.script);
        } else if (options.opponents.Of(player) == HeadlessOpponents::Random) {
            Korvo::SetRandomAI(player);
        } else if (const auto& level = options.difficulty[static_cast<std::size_t>(player - 1)]) {
            UseDifficulty(player, *level);
        }
    }
    const ControlsScript* first = Korvo::GetControlsScript(1);
    const ControlsScript* second = Korvo::GetControlsScript(2);
    // Added only when nothing has failed yet, so the real cause is not buried under its
    // consequence.
    if (errors.empty() && (first == nullptr || second == nullptr || !first->IsStarted() || !second->IsStarted())) {
        errors.push_back("the match could not be built: its fighters did not start");
    }
    // FeedReplay looks inputs up by frame number, so the recording and the match have to begin on
    // the same frame.
    if (errors.empty() && _replay && _replay->FrameCount() > 0 && _replay->FirstFrame() != Korvo::currentFrame) {
        errors.push_back("the replay's inputs start at frame " + std::to_string(_replay->FirstFrame()) +
                         ", the match at frame " + std::to_string(Korvo::currentFrame));
    }
    return errors;
}

// Finds both fighters and the stage and changes the config only when all three exist. The messages
// for those not found are gathered, so the caller sees them together.
std::vector<std::string> HeadlessMatch::Select(const HeadlessMatchOptions& options) {
    GlobalInfo& config = _host.config();
    std::vector<StageOptions*> stages;
    for (const auto& stage : config.stages) {
        stages.push_back(stage.get());
    }
    auto characterName = [](const CharacterInfo& character) { return character.characterName; };
    CharacterInfo* player1 = Choose(_host.pack(), config.characters, options.player1Character, 0, characterName);
    CharacterInfo* player2 = Choose(_host.pack(), config.characters, options.player2Character, 1, characterName);
    // The index wraps round: 7 with 3 stages picks stage 1. It only matters when no stage is
    // named, since Choose uses the fallback for an empty name alone.
    const std::size_t stageIndex = options.stageIndex && !stages.empty() ? *options.stageIndex % stages.size() : 0;
    StageOptions* stage = Choose(_host.pack(), stages, options.stage, stageIndex,
                                 [](const StageOptions& chosen) { return chosen.stageName; });
    std::vector<std::string> errors;
    auto check = [&](const void* found, const std::string& wanted, const char* what, const std::string& ids) {
        if (found == nullptr) {
            errors.push_back("no " + std::string(what) + " \"" + wanted + "\" in " + _host.pack().Label() + " (" +
                             what + "s: " + ids + ")");
        }
    };
    check(player1, options.player1Character, "character", IdsOf(_host.pack(), config.characters));
    check(player2, options.player2Character, "character", IdsOf(_host.pack(), config.characters));
    check(stage, options.stage, "stage", IdsOf(_host.pack(), stages));
    if (!errors.empty()) {
        return errors;
    }
    config.player1Character = player1;
    config.player2Character = player2;
    for (const auto& shared : config.stages) {
        // The config's own shared pointer is looked up again so that selectedStage shares its
        // ownership; Choose returned only a raw pointer.
        if (shared.get() == stage) {
            config.selectedStage = shared;
        }
    }
    // Zero or less keeps the pack's number of rounds, and likewise its timer below.
    if (options.rounds > 0) {
        config.roundOptions->totalRounds = options.rounds;
    }
    if (options.roundTimer > Fix64::Zero) {
        // The timer is held both as fixed point and as float, and the two are set together so that
        // they agree.
        config.roundOptions->_timer = options.roundTimer;
        config.roundOptions->timer = options.roundTimer.AsFloat();
    }
    // The ids are recorded instead of what the caller wrote, which may be a name or empty, so a
    // replay finds the same assets without relying on defaults.
    _recording.setup.player1Character = IdOf(_host.pack(), player1);
    _recording.setup.player2Character = IdOf(_host.pack(), player2);
    _recording.setup.stage = IdOf(_host.pack(), stage);
    return errors;
}

// Works on the opponent the player already has, so it has to follow the start of the game. A
// player whose computer controller is not rule-based is left alone, and a level without settings
// in the pack passes null.
void HeadlessMatch::UseDifficulty(int player, AIDifficultyLevel level) {
    const auto& settings = _host.config().aiOptions->difficultySettings;
    const auto found = std::find_if(settings.begin(), settings.end(),
                                    [level](const auto& entry) { return entry && entry->difficultyLevel == level; });
    KorvoController* controller = Korvo::GetController(player);
    auto* opponent = controller != nullptr ? dynamic_cast<RuleBasedAI*>(controller->cpuController()) : nullptr;
    if (opponent != nullptr) {
        opponent->SetDifficulty(found != settings.end() ? *found : nullptr);
    }
}

void HeadlessMatch::UseScriptedOpponent(int player, const std::string& script) {
    const std::vector<SimpleAIBehaviour*> scripts = _host.pack().All<SimpleAIBehaviour>();
    SimpleAIBehaviour* chosen =
        script.empty() ? (scripts.empty() ? nullptr : scripts.front()) : _host.pack().Find<SimpleAIBehaviour>(script);
    // Only a script asked for by name can be missing; logging it as an error is what fails the
    // build. An empty name takes the pack's first script, or the plain one if the pack has none.
    if (!script.empty() && chosen == nullptr) {
        Log::Error("no script \"" + script + "\" in " + _host.pack().Label());
        return;
    }
    if (chosen == nullptr) {
        // Kept in the match because the opponent is given its address, which has to stay valid
        // after this call.
        _script = PlainScript();
        chosen = &_script;
    }
    Korvo::SetSimpleAI(player, chosen);
}

HeadlessMatch::~HeadlessMatch() {
    // The events are static and outlive the match, so handlers bound to it are taken off before it
    // goes. Without a hub, Build never reached the point of adding them.
    if (_host.hasHub()) {
        Korvo::OnGameBegin.Remove(GameBeginHandler::Of<&HeadlessMatch::OnGameBegin>(this));
        Korvo::OnGameEnds.Remove(GameEndsHandler::Of<&HeadlessMatch::OnGameEnds>(this));
    }
    // The hub and the opponents on its object go with the scene, before what they use.
    _host.Close();
}

GlobalInfo& HeadlessMatch::config() const {
    return _host.config();
}

int HeadlessMatch::rounds() const {
    return Korvo::simulated.currentRound;
}

// Returns whether the match goes on, so the step that ends it is carried out in full and still
// returns false. Calls after that do nothing.
bool HeadlessMatch::Step() {
    if (_end != HeadlessMatchEnd::Running) {
        return false;
    }
    // Taken before the host steps, because the inputs used in this step are stored under this
    // number while currentFrame moves on.
    const std::int64_t frame = Korvo::currentFrame;
    // When the replay has no inputs for the frame, the host is not stepped, so the state stays as
    // the last replayed frame left it.
    if (_replay && !FeedReplay(frame)) {
        _end = HeadlessMatchEnd::ReplayEnded;
        return false;
    }
    // Host time moves exactly one step per fixed step: the opponents' rhythm repeats.
    _host.Step();
    // A host step need not advance the simulation. Only one that does is recorded and checked, so
    // a frame that did not move on is not recorded twice.
    if (Korvo::currentFrame != frame) {
        if (_record || onInputs) {
            RecordFrame(frame);
        }
        RunSyncTest();
    }
    ++_frames;
    if (onStep) {
        onStep(frame);
    }
    // A replay plays to its own end, which the frame cap does not cut short.
    if (_end == HeadlessMatchEnd::Running && !_replay && _frames >= _frameCap) {
        _end = HeadlessMatchEnd::FrameCap;
    }
    return _end == HeadlessMatchEnd::Running;
}

HeadlessMatchEnd HeadlessMatch::Run() {
    while (Step()) {
    }
    return _end;
}

// Has to run before the host steps, so that the inputs are in place when the frame is simulated.
bool HeadlessMatch::FeedReplay(std::int64_t frame) {
    FrameInput player1;
    FrameInput player2;
    if (!_replay->TryGetInputs(frame, player1, player2)) {
        return false;
    }
    // Inputs already stored for the frame are not read from the controllers again.
    FluxPlayerManager& players = Korvo::fluxCapacitor->PlayerManager();
    players.TrySetConfirmedInput(1, frame, player1);
    players.TrySetConfirmedInput(2, frame, player2);
    return true;
}

// Reads the inputs back from the player manager after the step, so it records what was stored for
// the frame and does not ask the controllers again.
void HeadlessMatch::RecordFrame(std::int64_t frame) {
    const FluxPlayerManager& players = Korvo::fluxCapacitor->PlayerManager();
    std::optional<FrameInput> player1;
    std::optional<FrameInput> player2;
    players.TryGetInput(1, frame, player1);
    players.TryGetInput(2, frame, player2);
    // The frame loop simulates a missing input as the neutral one; so does the replay.
    const FrameInput first = player1.value_or(FrameInput());
    const FrameInput second = player2.value_or(FrameInput());
    if (_record) {
        _recording.Record(frame, first, second);
    }
    if (onInputs) {
        onInputs(frame, first, second);
    }
}

void HeadlessMatch::RunSyncTest() {
    // This comes after the host step, so a failed check replaces a decision reached in the same
    // step.
    if (_syncTest && !_syncTest->Check()) {
        _end = HeadlessMatchEnd::SyncTestFailed;
    }
}

// A battle HUD plays the stage's music when the game begins and the winner's music when it is
// decided; the pack's HUD is a plain screen that plays nothing, so the match plays them. A HUD
// that plays them too restarts neither: the same clip playing goes on. Music is presentation:
// nothing of it enters the simulation.
void HeadlessMatch::OnGameBegin(CharacterInfo*, CharacterInfo*, StageOptions* stage) {
    if (stage == nullptr) {
        return;
    }
    // The config says whether a stage names its music by resource path or holds the clip itself,
    // so only one of the two fields is read.
    const bool fromPath = config().stageMusicStorage == StorageMode::ResourcesFolder;
    Korvo::LoopMusic(true);
    Korvo::PlayMusic(fromPath ? ResourceRef{stage->musicResourcePath} : stage->music);
}

// Called while the host is stepping, so it only notes the result; Step finishes recording the
// frame and then reports the end. When the match plays on after the decision, _end stays Running
// and the frame cap or the replay's end stops it.
void HeadlessMatch::OnGameEnds(CharacterInfo* winner, CharacterInfo* loser) {
    _winner = winner;
    _loser = loser;
    if (!_playOnAfterDecision) {
        _end = HeadlessMatchEnd::Decided;
    }
    // With no victory music set, whatever is playing goes on.
    if (!config().roundOptions->victoryMusic.empty()) {
        // A jingle, played once.
        Korvo::LoopMusic(false);
        Korvo::PlayMusic(config().roundOptions->victoryMusic);
    }
}

// Saves the present state into a temporary snapshot and reduces it to one number, so two runs can
// be compared by their digests. It reads Korvo's static state, so it has to be called before the
// hub is closed.
std::uint64_t HeadlessMatch::StateDigest() {
    FluxStates state;
    FluxStateTracker::SaveGameState(state, Korvo::currentFrame);
    return FluxStatesDigest(state);
}

} // namespace Korvo3D
