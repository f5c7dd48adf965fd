// The hub's state, its initialisation and host callbacks, players, controllers and opponents,
// stage and language, and the session services.

#include "engine/core/Korvo.h"

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/AudioSource.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/KorvoScreen.h"
#include "engine/core/NullMultiplayerAPI.h"
#include "engine/core/OpponentProvider.h"
#include "fighter/AnimatorControl.h"
#include "fighter/CameraScript.h"
#include "fighter/ControlsScript.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "input/InputController.h"
#include "input/InputMappingController.h"
#include "input/InputTouchController.h"
#include "input/KorvoController.h"

#include <algorithm>

namespace Korvo3D {

using FPLibrary::Fix64;

// Holds one thread's engine state as statics, fills it from the configuration when the hub is
// created, and answers the rest of the engine's questions about players, opponents, stage,
// language and session. OnCreated publishes the hub's configuration and services, then runs the
// initialisation, which builds the controllers and the frame loop before it starts the first
// screen. From then on the host's rendered frames update the controllers and its fixed steps drive
// the frame loop. Controllers are looked up through GetController, so the same calls work offline
// and in a network match, where the session's side decides who is player 1. ResetState undoes all
// this when the current hub is destroyed.
thread_local GlobalInfo* Korvo::config = nullptr;
thread_local Korvo* Korvo::KorvoInstance = nullptr;
thread_local std::unique_ptr<FluxCapacitor> Korvo::fluxCapacitor;
thread_local GameMode Korvo::gameMode = GameMode::None;
thread_local Korvo::MultiplayerMode Korvo::_multiplayerMode = MultiplayerMode::Lan;
thread_local std::int64_t Korvo::currentFrame = 0;
thread_local bool Korvo::isResimulating = false;
thread_local KorvoSimulatedState Korvo::simulated;
// Steps per second. It is the divisor of the step length computed at initialisation, so it must
// not be 0 by then.
thread_local int Korvo::fps = 60;
// Zero until InitializeFromConfiguration derives it from fps; the time scale is applied on top of
// it in fixedDeltaTime().
thread_local Fix64 Korvo::_fixedDeltaTime;
thread_local ControlsScript* Korvo::p1ControlsScript = nullptr;
thread_local ControlsScript* Korvo::p2ControlsScript = nullptr;
// Non-owning, like the other raw pointers here: ResetState sets them to null without deleting
// anything.
thread_local KorvoController* Korvo::p1Controller = nullptr;
thread_local KorvoController* Korvo::p2Controller = nullptr;
// These two take the place of p1Controller and p2Controller while a network match is connected;
// see GetPlayer1Controller.
thread_local KorvoController* Korvo::localPlayerController = nullptr;
thread_local KorvoController* Korvo::remotePlayerController = nullptr;
thread_local AbstractInputController* Korvo::p1SimpleAI = nullptr;
thread_local AbstractInputController* Korvo::p2SimpleAI = nullptr;
thread_local AbstractInputController* Korvo::p1RandomAI = nullptr;
thread_local AbstractInputController* Korvo::p2RandomAI = nullptr;
thread_local AbstractInputController* Korvo::p1FuzzyAI = nullptr;
thread_local AbstractInputController* Korvo::p2FuzzyAI = nullptr;
thread_local std::vector<DelayedAction> Korvo::delayedLocalActions;
thread_local std::vector<DelayedAction> Korvo::delayedSynchronizedActions;
thread_local std::vector<InstantiatedSceneObject> Korvo::instantiatedObjects;
thread_local std::vector<SceneObjectHandle> Korvo::spareObjects;
thread_local StoryModeInfo Korvo::storyMode;
thread_local std::vector<std::string> Korvo::unlockedCharactersInStoryMode;
thread_local std::vector<std::string> Korvo::unlockedCharactersInVersusMode;
thread_local bool Korvo::player1WonLastBattle = false;
thread_local int Korvo::lastStageIndex = 0;
thread_local bool Korvo::debug = true;
thread_local KorvoScreen* Korvo::currentScreen = nullptr;
thread_local KorvoScreen* Korvo::battleGUI = nullptr;
thread_local SceneObject* Korvo::gameEngine = nullptr;
thread_local CameraScript* Korvo::cameraScript = nullptr;
thread_local SceneObject* Korvo::canvas = nullptr;
thread_local std::unique_ptr<AudioSource> Korvo::musicAudioSource;
thread_local std::unique_ptr<AudioSource> Korvo::soundsAudioSource;
thread_local MultiplayerAPI* Korvo::lanMultiplayerAPI = nullptr;
thread_local MultiplayerAPI* Korvo::onlineMultiplayerAPI = nullptr;
thread_local MultiplayerAPI* Korvo::bluetoothMultiplayerAPI = nullptr;
thread_local bool Korvo::closing = false;
thread_local bool Korvo::disconnecting = false;
thread_local bool Korvo::quitRequested = false;
// The same seed as in ResetState, so a fresh thread and a reset one draw the same sequence.
thread_local HostRandom Korvo::hostRandom{1};
thread_local bool Korvo::isAiAddonInstalled = false;
thread_local bool Korvo::isNetworkAddonInstalled = false;
thread_local Preferences* Korvo::preferences = nullptr;
thread_local Audio* Korvo::audio = nullptr;
thread_local InputDevice* Korvo::inputDevice = nullptr;
thread_local OpponentProvider* Korvo::opponents = nullptr;

// An event added here must also be added to ForEachEvent, or its listeners would survive
// ResetState and be called with their objects gone.
thread_local Event<float, CharacterInfo*> Korvo::OnLifePointsChange;
thread_local Event<int> Korvo::OnRoundBegins;
thread_local Event<const std::string&, CharacterInfo*> Korvo::OnNewAlert;
thread_local Event<HitBox*, MoveInfo*, CharacterInfo*> Korvo::OnHit;
thread_local Event<HitBox*, MoveInfo*, CharacterInfo*> Korvo::OnBlock;
thread_local Event<HitBox*, MoveInfo*, CharacterInfo*> Korvo::OnParry;
thread_local Event<MoveInfo*, CharacterInfo*> Korvo::OnMove;
thread_local Event<ButtonPress, CharacterInfo*> Korvo::OnButton;
thread_local Event<BasicMoveReference, CharacterInfo*> Korvo::OnBasicMove;
thread_local Event<MoveInfo*, CharacterInfo*, BodyPartVisibilityChange*, HitBox*> Korvo::OnBodyVisibilityChange;
thread_local Event<MoveInfo*, CharacterInfo*, MoveParticleEffect*> Korvo::OnParticleEffects;
thread_local Event<int, CharacterInfo*> Korvo::OnSideSwitch;
thread_local Event<CharacterInfo*, CharacterInfo*, StageOptions*> Korvo::OnGameBegin;
thread_local Event<CharacterInfo*, CharacterInfo*> Korvo::OnGameEnds;
thread_local Event<CharacterInfo*, CharacterInfo*> Korvo::OnRoundEnds;
thread_local Event<bool> Korvo::OnGamePaused;
thread_local Event<KorvoScreen*, KorvoScreen*> Korvo::OnScreenChanged;
thread_local Event<CharacterInfo*> Korvo::OnStoryModeStarted;
thread_local Event<CharacterInfo*> Korvo::OnStoryModeCompleted;
thread_local Event<Fix64> Korvo::OnTimer;
thread_local Event<> Korvo::OnTimeOver;
thread_local Event<std::span<const std::shared_ptr<InputReferences>>, int> Korvo::OnInput;

thread_local std::function<ControlsScript&(SceneObject&, int)> Korvo::_addFighter;
thread_local std::shared_ptr<CharacterInfo> Korvo::_player1Copy;
thread_local std::shared_ptr<CharacterInfo> Korvo::_player2Copy;
thread_local Fix64 Korvo::_pendingStartGameFadeTime;

namespace {

// The service identifier when the configuration names no game.
constexpr std::string_view DefaultServiceIdentifier = "Korvo";

// Gives a configuration that lacks a record the hub cannot run without the default record,
// with a warning, so that nothing later meets a missing record.
template <class T> void EnsureRecord(std::shared_ptr<T>& record, std::string_view what) {
    // The reference is to the configuration's own field, so the default record becomes part of the
    // configuration and is seen by whoever shares it.
    if (record == nullptr) {
        Log::Warning("The configuration has no " + std::string(what) + "; the defaults are used.");
        record = std::make_shared<T>();
    }
}

// Null entries are skipped; null when the character has no usable set. The result points into the
// character's list and is valid as long as that list keeps the set.
const AIInstructionsSet* FirstInstructionSet(const CharacterInfo& character) {
    const auto& sets = character.aiInstructionsSet;
    const auto found = std::find_if(sets.begin(), sets.end(), [](const auto& set) { return set != nullptr; });
    return found != sets.end() ? found->get() : nullptr;
}

// The personality a character's opponent starts with: the first instruction set of the
// difficulty's start-up behaviour (unless that is Any), else the first set.
AIInfo* StartupAIInfo(const CharacterInfo* character, const AIDifficultySettings* difficulty) {
    if (character == nullptr) {
        return nullptr;
    }
    // With sets [null, A, B] and a start-up behaviour of B, the loop returns B's information; for
    // a behaviour that no set has, the search falls through to the first set, A. A null difficulty
    // goes straight to that fallback.
    if (difficulty != nullptr && difficulty->startupBehavior != AIBehavior::Any) {
        for (const auto& set : character->aiInstructionsSet) {
            if (set != nullptr && set->behavior == difficulty->startupBehavior) {
                // The first matching set decides, even when its aiInfo is null; the later sets are
                // not tried.
                return set->aiInfo;
            }
        }
    }
    const AIInstructionsSet* first = FirstInstructionSet(*character);
    return first != nullptr ? first->aiInfo : nullptr;
}

// Returns an iterator to the first non-null record that matches, or end() when there is none, so
// callers must compare with end() before dereferencing. Null records never reach the match
// function, which can therefore take its argument by reference. With duplicates, the earliest in
// the list wins.
template <class Records, class Match> auto FindFirst(Records& records, Match match) {
    return std::find_if(records.begin(), records.end(),
                        [&match](const auto& record) { return record != nullptr && match(*record); });
}

} // namespace

// Only stores what it is given. The statics stay untouched until OnCreated, so constructing a hub
// does not disturb one that is already current.
Korvo::Korvo(std::shared_ptr<GlobalInfo> configuration, KorvoServices services)
    : Korvo_Config(std::move(configuration)), _services(std::move(services)) {}

// Only the current hub clears the statics: one that was never created by the host, or that another
// has replaced, must not wipe the state in use. The body runs before the members are destroyed, so
// the configuration that `config` points to still exists during the reset.
Korvo::~Korvo() {
    if (KorvoInstance == this) {
        ResetState();
    }
}

// The values repeat the initialisers of the definitions above; a static whose default changes has
// to change in both places. It is written to be run more than once, as each step is a plain
// assignment, reset or clear.
void Korvo::ResetState() {
    // The frame loop goes first, while the configuration, controllers and records it may refer to
    // are still in place.
    fluxCapacitor.reset();
    config = nullptr;
    KorvoInstance = nullptr;
    gameMode = GameMode::None;
    _multiplayerMode = MultiplayerMode::Lan;
    currentFrame = 0;
    isResimulating = false;
    simulated = {};
    fps = 60;
    _fixedDeltaTime = Fix64();
    p1ControlsScript = p2ControlsScript = nullptr;
    p1Controller = p2Controller = localPlayerController = remotePlayerController = nullptr;
    p1SimpleAI = p2SimpleAI = p1RandomAI = p2RandomAI = p1FuzzyAI = p2FuzzyAI = nullptr;
    // The delayed actions are emptied before _pendingScreenSwitches further down, because an
    // action that runs a screen switch holds the address of its list entry.
    delayedLocalActions.clear();
    delayedSynchronizedActions.clear();
    instantiatedObjects.clear();
    spareObjects.clear();
    storyMode = StoryModeInfo();
    unlockedCharactersInStoryMode.clear();
    unlockedCharactersInVersusMode.clear();
    player1WonLastBattle = false;
    lastStageIndex = 0;
    debug = true;
    currentScreen = battleGUI = nullptr;
    currentScreenRole.reset();
    eventSystemEnabled = true;
    _pendingScreenSwitches.clear();
    gameEngine = canvas = nullptr;
    cameraScript = nullptr;
    musicAudioSource.reset();
    soundsAudioSource.reset();
    lanMultiplayerAPI = onlineMultiplayerAPI = bluetoothMultiplayerAPI = nullptr;
    closing = disconnecting = quitRequested = false;
    hostRandom = HostRandom(1);
    isAiAddonInstalled = isNetworkAddonInstalled = isBluetoothAddonInstalled = false;
    preferences = nullptr;
    audio = nullptr;
    inputDevice = nullptr;
    opponents = nullptr;
    // Drops the listeners but keeps the event objects, which are statics and can be subscribed to
    // again by the next hub on this thread.
    ForEachEvent([](auto& event) { event.Clear(); });
    _addFighter = nullptr;
    _player1Copy.reset();
    _player2Copy.reset();
    _pendingStartGameFadeTime = Fix64();

    // The engine's other per-thread values go with the hub: the simulation's generator, the
    // animation events, and the input-mapping layer the hub's controllers read.
    FPLibrary::FPRandom::Init();
    // These are statics of another class, so ForEachEvent does not reach them and they are cleared
    // by name.
    AnimatorControl::OnAnimationBegin.Clear();
    AnimatorControl::OnAnimationEnd.Clear();
    AnimatorControl::OnAnimationLoop.Clear();
    InputMappingController::inputSource.reset();
    InputMappingController::touchInputUI.reset();
    InputMappingController::inputConfiguration.reset();
}

// ---- Initialisation and host callbacks ----

void Korvo::OnCreated() {
    // A scene that is already current is kept; otherwise the hub's own scene is used. This has to
    // come before the initialisation, which creates the canvas through Scene::Current().
    if (Scene::Current() == nullptr) {
        Scene::SetCurrent(&sceneObject().scene());
    }
    // A plain pointer into the shared configuration. Korvo_Config must be non-null here and must
    // keep holding the same object while this hub is current, since replacing it would not update
    // `config`.
    config = Korvo_Config.get();
    // Set before the initialisation, which finds the hub's scene object through this pointer.
    KorvoInstance = this;
    preferences = &_services.preferences;
    audio = _services.audio;
    inputDevice = _services.inputDevice;
    opponents = _services.opponents;
    _addFighter = _services.addFighter;
    InitializeFromConfiguration();
}

// The order matters. The missing records are filled in first because the later steps dereference
// them unchecked, and the opponent flag is set before the controllers that depend on it. The first
// screen comes last, when services, frame loop, controllers, language and audio are all in place.
void Korvo::InitializeFromConfiguration() {
    EnsureRecord(config->roundOptions, "round options");
    EnsureRecord(config->gameGUI, "screen options");
    EnsureRecord(config->inputOptions, "input options");
    EnsureRecord(config->aiOptions, "computer-opponent options");
    EnsureRecord(config->networkOptions, "network options");
    EnsureRecord(config->debugOptions, "debug options");
    EnsureRecord(config->trainingModeOptions, "training-room options");
    // With the default of 60 steps per second this is 1/60 of a second in fixed point, before any
    // time scale.
    _fixedDeltaTime = Fix64(1) / Fix64(fps);
    FPLibrary::FPRandom::Init();
    LoadUnlockedCharacters();
    // The optional parts this build has: only the rule-based opponent can be present, when the
    // opponents' module provides it.
    isAiAddonInstalled = opponents != nullptr && opponents->HasRuleBasedAI();

    SceneObject& hubObject = KorvoInstance->sceneObject();
    SceneObject& canvasGroup = Scene::Current()->Create("CanvasGroup");
    canvas = &Scene::Current()->Create("Canvas", &canvasGroup);
    CreateSessionServices(hubObject);
    // Starts at the hub's current frame, which is 0 after a reset; the buffer size is read from
    // the network options ensured above.
    fluxCapacitor = std::make_unique<FluxCapacitor>(currentFrame, config->networkOptions->maxBufferSize);
    SetMultiplayerMode(MultiplayerMode::Lan);
    CreatePlayerControllers(hubObject);
    if (fps > 0) {
        // The configured game speed becomes the time scale: at a speed of 2, fixedDeltaTime()
        // returns 2/60 of a second for each step at 60 steps per second. A speed of 0 or less
        // would make isPaused() true.
        simulated.timeScale = config->_gameSpeed;
    }

    SetLanguage();
    InitializeAudioSystem();
    ApplyStoredDifficulty();
    SetDebugMode(config->debugOptions->debugMode);
    ApplyStoredSettings();
    StartFirstScreen();
}

// Each mode gets a service component of its own, so multiplayerAPI() has something to return in
// any mode and callers can ask about a connection without network play being present.
void Korvo::CreateSessionServices(SceneObject& hubObject) {
    const std::string_view identifier = config->gameName.empty() ? DefaultServiceIdentifier : config->gameName;
    auto addNullService = [&]() -> MultiplayerAPI* {
        auto& service = hubObject.AddComponent<NullMultiplayerAPI>();
        service.Initialize(identifier);
        return &service;
    };
    lanMultiplayerAPI = addNullService();
    onlineMultiplayerAPI = addNullService();
    bluetoothMultiplayerAPI = addNullService();
}

namespace {

// What the controllers ask of the hub.
ControllerHooks HubControllerHooks() {
    // The lambdas read the statics each time they are called, so a controller sees the present
    // state of the match and not the state at its creation.
    return ControllerHooks{
        [] { return Korvo::simulated.gameRunning; },
        [] { return Korvo::isPaused(); },
        [] { return Korvo::battleGUI != nullptr; },
    };
}

// Player 1's device controller follows the configured input source; player 2 always reads the
// standard device.
AbstractInputController& AddHumanController(SceneObject& hubObject, int player) {
    // Needs `config` with its input options and `inputDevice` already set. An input source other
    // than the two tested below ends at the standard controller, as does player 2 whatever the
    // source.
    const InputOptions& options = *Korvo::config->inputOptions;
    if (player == 1 && options.inputManagerType == InputManagerType::TouchControls) {
        return hubObject.AddComponent<InputTouchController>(Korvo::inputDevice, nullptr, options.touchControlsDeadZone);
    }
    if (player == 1 && options.inputManagerType == InputManagerType::InputMapping) {
        auto& controller = hubObject.AddComponent<InputMappingController>(Korvo::inputDevice, HubControllerHooks());
        controller.mappingPlayerId = 0;
        return controller;
    }
    return hubObject.AddComponent<InputController>(Korvo::inputDevice);
}

} // namespace

// Builds the controller with a human and a computer side, and isCPU tells which of them the player
// starts with. The references below pick the static slots of the player, so assigning to them
// fills p1... or p2...; a number other than 1 means player 2.
KorvoController* Korvo::CreatePlayerController(SceneObject& hubObject, int player, bool cpu) {
    auto& controller = hubObject.AddComponent<KorvoController>(HubControllerHooks());
    controller.SetHumanController(&AddHumanController(hubObject, player));
    AbstractInputController*& simpleAI = player == 1 ? p1SimpleAI : p2SimpleAI;
    AbstractInputController*& randomAI = player == 1 ? p1RandomAI : p2RandomAI;
    AbstractInputController*& fuzzyAI = player == 1 ? p1FuzzyAI : p2FuzzyAI;
    if (opponents != nullptr) {
        simpleAI = opponents->AddSimpleAI(hubObject, player);
        randomAI = opponents->AddRandomAI(hubObject, player);
        // The rule-based opponent is added here only if the provider has one and the configuration
        // already selects it, so the engine choice has to be made before the controllers are
        // built.
        if (isAiAddonInstalled && config->aiOptions->engine == AIEngine::FuzzyAI) {
            fuzzyAI = opponents->AddRuleBasedAI(hubObject, player);
        }
    }
    // The rule-based opponent takes precedence, then the random one. Without a provider both are
    // null and null is handed on. The simple opponent is only stored, until SetSimpleAI puts it in
    // charge.
    controller.SetCpuController(fuzzyAI != nullptr ? fuzzyAI : randomAI);
    controller.isCPU = cpu;
    controller.SetPlayer(player);
    return &controller;
}

// Runs after `opponents`, `inputDevice` and isAiAddonInstalled are set, since
// CreatePlayerController reads all three. Both controllers exist before either receives its input
// list.
void Korvo::CreatePlayerControllers(SceneObject& hubObject) {
    p1Controller = CreatePlayerController(hubObject, 1, config->p1CPUControl);
    p2Controller = CreatePlayerController(hubObject, 2, config->p2CPUControl);
    p1Controller->Initialize(config->player1_Inputs);
    p2Controller->Initialize(config->player2_Inputs);
}

void Korvo::StartFirstScreen() {
    const DebugOptions& debugOptions = *config->debugOptions;
    if (!debugOptions.startGameImmediately) {
        // The explicit 0 asks for no fade; the overload without an argument would use the duration
        // from the screen options.
        StartIntroScreen(0);
        return;
    }
    // A match type other than training or challenge starts as a versus match.
    gameMode = debugOptions.matchType == MatchType::Training    ? GameMode::TrainingRoom
               : debugOptions.matchType == MatchType::Challenge ? GameMode::ChallengeMode
                                                                : GameMode::VersusMode;
    // Starting at once passes over the character selection, so the stored characters are put in as
    // the picks before the match is built.
    config->player1Character = config->p1CharStorage;
    config->player2Character = config->p2CharStorage;
    SetCPU(1, config->p1CPUControl);
    SetCPU(2, config->p2CPUControl);
    if (debugOptions.skipLoadingScreen) {
        _StartGame(config->gameGUI->gameFadeDuration);
    } else {
        _StartLoadingBattleScreen(config->gameGUI->screenFadeDuration);
    }
}

// Goes through the getters and not through p1Controller and p2Controller, so that in a connected
// match the local and remote controllers are updated instead. A missing controller is skipped.
void Korvo::OnRenderedFrame() {
    if (KorvoController* controller = GetPlayer1Controller()) {
        controller->DoUpdate();
    }
    if (KorvoController* controller = GetPlayer2Controller()) {
        controller->DoUpdate();
    }
}

void Korvo::OnFixedStep() {
    // There is no frame loop before the initialisation or after a reset; a step that arrives then
    // does nothing.
    if (fluxCapacitor) {
        fluxCapacitor->DoFixedUpdate();
    }
}

void Korvo::OnQuit() {
    // Raised before the disconnection, so that code run by it can already tell that the
    // application is closing.
    closing = true;
    if (!disconnecting) {
        EnsureNetworkDisconnection();
    }
}

void Korvo::OnServerInitialized() {
    if (config->debugOptions->connectionLog) {
        Log::Information("Server initialized and ready");
    }
    // Ends an earlier disconnection's state. While the flag is set, OnQuit skips leaving the
    // match, so a new session has to start with it lowered.
    disconnecting = false;
}

// ---- Players, controllers and fighters ----

CharacterInfo* Korvo::GetPlayer(int player) {
    if (player == 1) {
        return config->player1Character;
    }
    return player == 2 ? config->player2Character : nullptr;
}

// A number other than 1 or 2 is ignored. The pick is written to the configuration itself, where
// GetPlayer reads it back.
void Korvo::SetPlayer(int player, CharacterInfo* character) {
    if (player == 1) {
        config->player1Character = character;
    } else if (player == 2) {
        config->player2Character = character;
    }
}

// Returns the slot itself, so callers can assign a fighter as well as read it. It does not check
// the number, and anything but 1 gives player 2's slot; GetControlsScript tests the range first
// for that reason.
ControlsScript*& Korvo::ControlsScriptOf(int player) {
    return player == 1 ? p1ControlsScript : p2ControlsScript;
}

ControlsScript* Korvo::GetControlsScript(int player) {
    return player == 1 || player == 2 ? ControlsScriptOf(player) : nullptr;
}

// In a connected match the server is always player 1: on the server this is the local controller,
// on the client the remote one, and GetPlayer2Controller is the mirror image. Testing
// isConnected() first also guarantees that multiplayerAPI() is not null here. The result can
// change when a connection starts or ends, so it should be asked for again and not kept.
KorvoController* Korvo::GetPlayer1Controller() {
    if (isNetworkAddonInstalled && isConnected()) {
        return multiplayerAPI()->IsServer() ? localPlayerController : remotePlayerController;
    }
    return p1Controller;
}

KorvoController* Korvo::GetPlayer2Controller() {
    if (isNetworkAddonInstalled && isConnected()) {
        return multiplayerAPI()->IsServer() ? remotePlayerController : localPlayerController;
    }
    return p2Controller;
}

KorvoController* Korvo::GetController(int player) {
    if (player == 1) {
        return GetPlayer1Controller();
    }
    return player == 2 ? GetPlayer2Controller() : nullptr;
}

namespace {

// Null is tested first, since it would otherwise compare equal to an empty player slot and be
// reported as that player. On a connected client the local controller gives 2 and the remote one
// 1. A controller that plays neither side gives -1.
int PlayerRoutedTo(const KorvoController* controller) {
    if (controller == nullptr) {
        return -1;
    }
    if (controller == Korvo::GetPlayer1Controller()) {
        return 1;
    }
    return controller == Korvo::GetPlayer2Controller() ? 2 : -1;
}

} // namespace

int Korvo::GetLocalPlayer() {
    return PlayerRoutedTo(localPlayerController);
}
int Korvo::GetRemotePlayer() {
    return PlayerRoutedTo(remotePlayerController);
}

// Changes the controller that serves the player at this moment; with none, or a number other than
// 1 or 2, nothing happens.
void Korvo::SetCPU(int player, bool cpu) {
    if (KorvoController* controller = GetController(player)) {
        controller->isCPU = cpu;
    }
}

bool Korvo::GetCPU(int player) {
    const KorvoController* controller = GetController(player);
    return controller != nullptr && controller->isCPU;
}

// Returns a copy of the name, so the result does not depend on the references staying alive.
std::string Korvo::GetInputReference(ButtonPress button, std::span<const std::shared_ptr<InputReferences>> references) {
    const auto found =
        FindFirst(references, [button](const InputReferences& r) { return r.engineRelatedButton == button; });
    return found != references.end() ? (*found)->inputButtonName : std::string();
}

std::string Korvo::GetInputReference(InputType inputType,
                                     std::span<const std::shared_ptr<InputReferences>> references) {
    const auto found =
        FindFirst(references, [inputType](const InputReferences& r) { return r.inputType == inputType; });
    return found != references.end() ? (*found)->inputButtonName : std::string();
}

// ---- Computer opponents ----

void Korvo::SetAIEngine(AIEngine engine) {
    // Changes the option only; controllers that are already built keep the opponent they have.
    config->aiOptions->engine = engine;
}
AIEngine Korvo::GetAIEngine() {
    return config->aiOptions->engine;
}

// Like the two lookups below, it takes any number other than 1 as player 2, so the callers check
// the range before they ask.
AbstractInputController* Korvo::SimpleAIOf(int player) {
    return player == 1 ? p1SimpleAI : p2SimpleAI;
}
AbstractInputController* Korvo::RandomAIOf(int player) {
    return player == 1 ? p1RandomAI : p2RandomAI;
}
AbstractInputController* Korvo::FuzzyAIOf(int player) {
    return player == 1 ? p1FuzzyAI : p2FuzzyAI;
}

// Replaces the computer side of the controller but leaves isCPU alone, so a human player stays
// human until SetCPU is called.
void Korvo::SetCpuController(int player, AbstractInputController* controller) {
    if (KorvoController* korvoController = GetController(player)) {
        korvoController->SetCpuController(controller);
    }
}

void Korvo::SetSimpleAI(int player, SimpleAIBehaviour* behaviour) {
    if (player != 1 && player != 2) {
        return;
    }
    AbstractInputController* simpleAI = SimpleAIOf(player);
    if (simpleAI != nullptr && opponents != nullptr) {
        // The behaviour is set before the opponent takes over the player, so it does not start
        // with an earlier one.
        opponents->SetBehaviour(*simpleAI, behaviour);
    }
    SetCpuController(player, simpleAI);
}

void Korvo::SetRandomAI(int player) {
    if (player == 1 || player == 2) {
        SetCpuController(player, RandomAIOf(player));
    }
}

void Korvo::SetFuzzyAI(int player, CharacterInfo* character) {
    // The selected difficulty may be null, in which case StartupAIInfo uses the character's first
    // instruction set.
    SetFuzzyAI(player, character, config->aiOptions->selectedDifficulty.get());
}

void Korvo::SetFuzzyAI(int player, CharacterInfo* character, const AIDifficultySettings* difficulty) {
    if (!isAiAddonInstalled || (player != 1 && player != 2)) {
        return;
    }
    // The opponent is put in charge first, because HandOverAIInformation gives the information to
    // whichever computer controller the player has at that moment. The player must also be under
    // computer control by then, so SetCPU(player, true) belongs before this call.
    SetCpuController(player, FuzzyAIOf(player));
    HandOverAIInformation(player, StartupAIInfo(character, difficulty));
}

// Keeps the computer controller that is in place and only changes its information. The difficulty
// plays no part here: the first instruction set is used, or null without a character or a set.
void Korvo::SetAI(int player, CharacterInfo* character) {
    const AIInstructionsSet* first = character != nullptr ? FirstInstructionSet(*character) : nullptr;
    HandOverAIInformation(player, first != nullptr ? first->aiInfo : nullptr);
}

void Korvo::HandOverAIInformation(int player, AIInfo* info) {
    KorvoController* controller = GetController(player);
    // Does nothing unless the player is under computer control and there are both an opponent in
    // place and a provider to address it. A null `info` does not stop the call and is handed on. A
    // player number outside 1 and 2 ends here too, as GetController returns null for it.
    if (controller == nullptr || !controller->isCPU || controller->cpuController() == nullptr || opponents == nullptr) {
        return;
    }
    opponents->SetAIInformation(*controller->cpuController(), info);
}

ChallengeModeOptions& Korvo::GetChallenge(int n) {
    auto& challenges = config->challengeModeOptions;
    // The negative test comes before the cast to an unsigned type. With three challenges, 0 to 2
    // are valid and 3 throws; a null entry counts as missing and throws as well.
    if (n < 0 || static_cast<std::size_t>(n) >= challenges.size() ||
        challenges[static_cast<std::size_t>(n)] == nullptr) {
        throw std::out_of_range("There is no challenge " + std::to_string(n) + ".");
    }
    return *challenges[static_cast<std::size_t>(n)];
}

// ---- Stage and language ----

void Korvo::SetStage(const std::shared_ptr<StageOptions>& stage) {
    config->selectedStage = stage;
}

// A name that no stage has leaves the selected stage as it was. The configuration then shares the
// record with its list instead of copying it.
void Korvo::SetStage(std::string_view name) {
    const auto found = FindFirst(config->stages, [name](const StageOptions& stage) { return stage.stageName == name; });
    if (found != config->stages.end()) {
        config->selectedStage = *found;
    }
}

std::shared_ptr<StageOptions> Korvo::GetStage() {
    return config->selectedStage;
}

// Selects the first language marked as the default; when none is marked, the selection already in
// the configuration stays.
void Korvo::SetLanguage() {
    const auto found =
        FindFirst(config->languages, [](const LanguageOptions& language) { return language.defaultSelection; });
    if (found != config->languages.end()) {
        config->selectedLanguage = *found;
    }
}

// An unknown name changes nothing, so the texts never fall back to the defaults because of a
// mistyped language.
void Korvo::SetLanguage(std::string_view name) {
    const auto found =
        FindFirst(config->languages, [name](const LanguageOptions& language) { return language.languageName == name; });
    if (found != config->languages.end()) {
        config->selectedLanguage = *found;
    }
}

const LanguageOptions& Korvo::Language() {
    // One constant object shared by all threads, created on first use. It lets texts be read
    // before a hub exists and after a reset, when `config` is null.
    static const LanguageOptions defaults;
    return config != nullptr && config->selectedLanguage ? *config->selectedLanguage : defaults;
}

void Korvo::SetDebugMode(bool flag) {
    config->debugOptions->debugMode = flag;
}

// ---- Session ----

MultiplayerAPI* Korvo::multiplayerAPI() {
    switch (_multiplayerMode) {
    case MultiplayerMode::Online:
        return onlineMultiplayerAPI;
    case MultiplayerMode::Bluetooth:
        return bluetoothMultiplayerAPI;
    case MultiplayerMode::Lan:
        break;
    }
    // Reached for Lan and for a value outside the enumeration, so the LAN service is the fallback.
    return lanMultiplayerAPI;
}

bool Korvo::isConnected() {
    const MultiplayerAPI* service = multiplayerAPI();
    // A service that is up with no connections does not count: a host still waiting for its
    // opponent stays on p1Controller and p2Controller, and the routing by sides begins with the
    // first connection.
    return service != nullptr && service->IsConnected() && service->Connections() > 0;
}

} // namespace Korvo3D
