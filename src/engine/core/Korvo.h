#pragma once

#include "definitions/AIEnums.h"
#include "definitions/CharacterEnums.h"
#include "definitions/GameEnums.h"
#include "definitions/InputEnums.h"
#include "definitions/StoryMode.h"
#include "engine/core/DelayedAction.h"
#include "engine/core/InstantiatedSceneObject.h"
#include "engine/core/KorvoSimulatedState.h"
#include "fixedmath/FPRandom.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Quaternion.h"
#include "fixedmath/Vector3.h"
#include "host/Component.h"
#include "host/HostRandom.h"
#include "host/ResourceRef.h"
#include "util/Event.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

class AbstractInputController;
class Audio;
class AudioSource;
class CameraScript;
class ControlsScript;
class FluxCapacitor;
class InputDevice;
class KorvoController;
class KorvoScreen;
class MultiplayerAPI;
struct MatchInformation;
class OpponentProvider;
class Preferences;
class SceneObject;
struct AIDifficultySettings;
struct AIInfo;
struct BodyPartVisibilityChange;
struct CharacterInfo;
struct ChallengeModeOptions;
struct GlobalInfo;
struct HitBox;
struct InputReferences;
struct LanguageOptions;
struct MoveInfo;
struct MoveParticleEffect;
struct SceneTemplate;
struct SimpleAIBehaviour;
struct StageOptions;

// What the host hands the hub when it creates it. Only the preferences are required.
struct KorvoServices {
    explicit KorvoServices(Preferences& settings) : preferences(settings) {}

    // The player's settings and progress (audio, difficulty, unlocked characters).
    Preferences& preferences;
    // Music and sound effects; none makes the hub silent.
    Audio* audio = nullptr;
    // The device the human controllers read; none leaves them reading nothing.
    InputDevice* inputDevice = nullptr;
    // The computer opponents; none leaves the players without them.
    OpponentProvider* opponents = nullptr;
    // Adds a fighter to its object ("Player1", "Player2") when a match is built; none adds the
    // plain ControlsScript and PhysicsScript.
    std::function<ControlsScript&(SceneObject& playerObject, int player)> addFighter;
};

// The engine hub: one component, created once when the game scene loads, whose state is
// static so that every part of the engine reaches the current match through it. It owns the
// configuration, the match clock, the controllers, the frame loop, the delayed actions and
// spawned objects, the events, audio and preferences.
//
// Every mutable static is thread_local: two hubs on two threads are two independent engines.
// The statics return to their defaults when the current hub is destroyed, since the objects
// they refer to die with it.
class Korvo : public Component {
public:
    enum class MultiplayerMode : int { Lan = 0, Online = 1, Bluetooth = 2 };
    // The menu screens the hub starts, one per template of the screen options.
    enum class ScreenRole : std::uint8_t {
        IntroScreen,
        MainMenuScreen,
        OptionsScreen,
        CreditsScreen,
        CharacterSelectionScreen,
        StageSelectionScreen,
        LoadingBattleScreen,
        VersusModeScreen,
        VersusModeAfterBattleScreen,
        StoryModeContinueScreen,
        StoryModeGameOverScreen,
        StoryModeCongratulationsScreen,
        NetworkGameScreen,
        HostGameScreen,
        JoinGameScreen,
        ConnectionLostScreen,
        SearchMatchScreen,
        BluetoothGameScreen,
    };

    Korvo(std::shared_ptr<GlobalInfo> configuration, KorvoServices services);
    ~Korvo() override;

    // The authored configuration given to this hub; it becomes `config` at initialisation.
    std::shared_ptr<GlobalInfo> Korvo_Config;

    // Host callbacks: creation, each rendered frame, each fixed step, quit, and the network
    // server's start.
    void OnCreated();
    void OnRenderedFrame();
    void OnFixedStep();
    void OnQuit();
    void OnServerInitialized();

    // Preference keys.
    static constexpr std::string_view MusicEnabledKey = "MusicEnabled";
    static constexpr std::string_view MusicVolumeKey = "MusicVolume";
    static constexpr std::string_view SoundsEnabledKey = "SoundsEnabled";
    static constexpr std::string_view SoundsVolumeKey = "SoundsVolume";
    static constexpr std::string_view DifficultyLevelKey = "DifficultyLevel";
    static constexpr std::string_view UnlockedInStoryModeKey = "UCSM";
    static constexpr std::string_view UnlockedInVersusModeKey = "UCVM";

    // ---- State ----
    static thread_local GlobalInfo* config;
    static thread_local Korvo* KorvoInstance;
    static thread_local std::unique_ptr<FluxCapacitor> fluxCapacitor;
    static thread_local GameMode gameMode;
    static thread_local MultiplayerMode _multiplayerMode;
    static thread_local std::int64_t currentFrame;
    // Frames are being simulated again after a rollback: what they raise has been raised once
    // already, so sounds are not played and listeners may skip their effects.
    static thread_local bool isResimulating;
    // The match clock, the round timer and the frame-wide flags: what a frame's state saves of
    // the hub, in one value.
    static thread_local KorvoSimulatedState simulated;
    static thread_local int fps;
    static thread_local FPLibrary::Fix64 _fixedDeltaTime;
    static thread_local ControlsScript* p1ControlsScript;
    static thread_local ControlsScript* p2ControlsScript;
    static thread_local KorvoController* p1Controller;
    static thread_local KorvoController* p2Controller;
    static thread_local KorvoController* localPlayerController;
    static thread_local KorvoController* remotePlayerController;
    static thread_local AbstractInputController* p1SimpleAI;
    static thread_local AbstractInputController* p2SimpleAI;
    static thread_local AbstractInputController* p1RandomAI;
    static thread_local AbstractInputController* p2RandomAI;
    static thread_local AbstractInputController* p1FuzzyAI;
    static thread_local AbstractInputController* p2FuzzyAI;
    static thread_local std::vector<DelayedAction> delayedLocalActions;
    static thread_local std::vector<DelayedAction> delayedSynchronizedActions;
    static thread_local std::vector<InstantiatedSceneObject> instantiatedObjects;
    // Spawned objects a load took out of the match that are made of nothing but their tracker
    // (a hit spark): hidden, each stands in for the next instance of a template of its name that
    // adds nothing either, so simulating frames again after a rollback spawns without allocating.
    static thread_local std::vector<SceneObjectHandle> spareObjects;
    static thread_local StoryModeInfo storyMode;
    static thread_local std::vector<std::string> unlockedCharactersInStoryMode;
    static thread_local std::vector<std::string> unlockedCharactersInVersusMode;
    static thread_local bool player1WonLastBattle;
    static thread_local int lastStageIndex;
    static thread_local bool debug;
    static thread_local KorvoScreen* currentScreen;
    // What the current screen was started for; none for a screen shown by ShowScreen alone.
    static thread_local std::optional<ScreenRole> currentScreenRole;
    // Whether the menus take input: off while a screen fades out. The widget toolkit's event
    // system follows it.
    static thread_local bool eventSystemEnabled;
    static thread_local KorvoScreen* battleGUI;
    static thread_local SceneObject* gameEngine;
    static thread_local CameraScript* cameraScript;
    static thread_local SceneObject* canvas;
    static thread_local std::unique_ptr<AudioSource> musicAudioSource;
    static thread_local std::unique_ptr<AudioSource> soundsAudioSource;
    static thread_local MultiplayerAPI* lanMultiplayerAPI;
    static thread_local MultiplayerAPI* onlineMultiplayerAPI;
    static thread_local MultiplayerAPI* bluetoothMultiplayerAPI;
    static thread_local bool closing;
    static thread_local bool disconnecting;
    // Set by Quit(); the host ends the application when it sees it.
    static thread_local bool quitRequested;

    // The general random source outside the fixed-point simulation generator: sound choices,
    // the simple opponents. The frame loop seeds it with the frame number before every frame,
    // so every use inside a frame repeats identically on every device and after a rollback.
    static thread_local HostRandom hostRandom;

    // Optional parts of this build, set at initialisation: the rule-based opponent, and the
    // network play that routes the players by the session's sides.
    static thread_local bool isAiAddonInstalled;
    static thread_local bool isNetworkAddonInstalled;
    static thread_local bool isBluetoothAddonInstalled;

    // The host services of the current hub.
    static thread_local Preferences* preferences;
    static thread_local Audio* audio;
    static thread_local InputDevice* inputDevice;
    static thread_local OpponentProvider* opponents;

    // ---- Events ----
    static thread_local Event<float, CharacterInfo*> OnLifePointsChange;
    static thread_local Event<int> OnRoundBegins;
    static thread_local Event<const std::string&, CharacterInfo*> OnNewAlert;
    static thread_local Event<HitBox*, MoveInfo*, CharacterInfo*> OnHit;
    static thread_local Event<HitBox*, MoveInfo*, CharacterInfo*> OnBlock;
    static thread_local Event<HitBox*, MoveInfo*, CharacterInfo*> OnParry;
    static thread_local Event<MoveInfo*, CharacterInfo*> OnMove;
    static thread_local Event<ButtonPress, CharacterInfo*> OnButton;
    static thread_local Event<BasicMoveReference, CharacterInfo*> OnBasicMove;
    static thread_local Event<MoveInfo*, CharacterInfo*, BodyPartVisibilityChange*, HitBox*> OnBodyVisibilityChange;
    static thread_local Event<MoveInfo*, CharacterInfo*, MoveParticleEffect*> OnParticleEffects;
    static thread_local Event<int, CharacterInfo*> OnSideSwitch;
    static thread_local Event<CharacterInfo*, CharacterInfo*, StageOptions*> OnGameBegin;
    static thread_local Event<CharacterInfo*, CharacterInfo*> OnGameEnds;
    static thread_local Event<CharacterInfo*, CharacterInfo*> OnRoundEnds;
    static thread_local Event<bool> OnGamePaused;
    static thread_local Event<KorvoScreen*, KorvoScreen*> OnScreenChanged;
    static thread_local Event<CharacterInfo*> OnStoryModeStarted;
    static thread_local Event<CharacterInfo*> OnStoryModeCompleted;
    static thread_local Event<FPLibrary::Fix64> OnTimer;
    static thread_local Event<> OnTimeOver;
    static thread_local Event<std::span<const std::shared_ptr<InputReferences>>, int> OnInput;

    // ---- Match clock, pause and timer ----
    // The time-scaled step length: 0 while paused.
    static FPLibrary::Fix64 fixedDeltaTime() { return _fixedDeltaTime * simulated.timeScale; }
    static void SetFixedDeltaTime(FPLibrary::Fix64 value) { _fixedDeltaTime = value; }
    static void PauseGame(bool pause);
    static bool isPaused() { return simulated.timeScale <= FPLibrary::Fix64(0); }
    static void SetTimer(FPLibrary::Fix64 time);
    static void ResetTimer();
    static FPLibrary::Fix64 GetTimer() { return simulated.timer; }
    static void PlayTimer() { simulated.pauseTimer = false; }
    static void PauseTimer() { simulated.pauseTimer = true; }
    static bool IsTimerPaused() { return simulated.pauseTimer; }
    static void SetLifePoints(FPLibrary::Fix64 value, CharacterInfo* player);
    static void CastInput(std::span<const std::shared_ptr<InputReferences>> references, int player);

    // ---- Events raised ----
    static void FireAlert(const std::string& message, CharacterInfo* player);
    static void FireHit(HitBox* strikingHitBox, MoveInfo* move, CharacterInfo* player);
    static void FireBlock(HitBox* strikingHitBox, MoveInfo* move, CharacterInfo* player);
    static void FireParry(HitBox* strikingHitBox, MoveInfo* move, CharacterInfo* player);
    static void FireMove(MoveInfo* move, CharacterInfo* player);
    static void FireButton(ButtonPress button, CharacterInfo* player);
    static void FireBasicMove(BasicMoveReference basicMove, CharacterInfo* player);
    static void FireBodyVisibilityChange(MoveInfo* move, CharacterInfo* player, BodyPartVisibilityChange* change,
                                         HitBox* hitBox);
    static void FireParticleEffects(MoveInfo* move, CharacterInfo* player, MoveParticleEffect* effect);
    static void FireSideSwitch(int side, CharacterInfo* player);
    static void FireRoundBegins(int round);
    static void FireRoundEnds(CharacterInfo* winner, CharacterInfo* loser);
    // Sets gameRunning only when someone listens (the battle HUD subscribes first).
    static void FireGameBegins();
    static void FireGameEnds(CharacterInfo* winner, CharacterInfo* loser);
    static void FireTimer(FPLibrary::Fix64 time);
    static void FireTimeOver();

    // ---- Round start ----
    // Starts the round-begins sequence once per round, when both fighters' introductions have
    // been played: OnRoundBegins, then StartFight two seconds of steps later.
    static void CastNewRound();
    static void ResetRoundCast() { simulated.newRoundCasted = false; }
    // End of the round introduction: the fight announcement, inputs, movement and timer freed.
    // Any other StartFight still scheduled is dropped, so the fight starts once per round.
    static void StartFight();
    // A fighter has finished its start-up: its own StartFight is scheduled five seconds of
    // steps later (a synchronized delayed action, so replays and rollbacks see it at the same
    // frame), and player 2's start raises FireGameBegins.
    static void OnFighterStarted(int player);

    // ---- Players, controllers and fighters ----
    static CharacterInfo* GetPlayer(int player);
    static CharacterInfo* GetPlayer1() { return GetPlayer(1); }
    static CharacterInfo* GetPlayer2() { return GetPlayer(2); }
    static void SetPlayer(int player, CharacterInfo* character);
    static void SetPlayer1(CharacterInfo* character) { SetPlayer(1, character); }
    static void SetPlayer2(CharacterInfo* character) { SetPlayer(2, character); }
    static ControlsScript* GetControlsScript(int player);
    static ControlsScript* GetPlayer1ControlsScript() { return GetControlsScript(1); }
    static ControlsScript* GetPlayer2ControlsScript() { return GetControlsScript(2); }
    static KorvoController* GetController(int player);
    static KorvoController* GetPlayer1Controller();
    static KorvoController* GetPlayer2Controller();
    static int GetLocalPlayer();
    static int GetRemotePlayer();
    static void SetCPU(int player, bool cpu);
    static bool GetCPU(int player);
    // The device name of the first reference standing for the button (or of the type); empty
    // when none does.
    static std::string GetInputReference(ButtonPress button,
                                         std::span<const std::shared_ptr<InputReferences>> references);
    static std::string GetInputReference(InputType inputType,
                                         std::span<const std::shared_ptr<InputReferences>> references);

    // ---- Computer opponents ----
    static void SetAIEngine(AIEngine engine);
    static AIEngine GetAIEngine();
    static void SetAIDifficulty(AIDifficultyLevel level);
    static void SetAIDifficulty(const std::shared_ptr<AIDifficultySettings>& settings);
    static std::shared_ptr<AIDifficultySettings> GetAIDifficulty();
    static void SetSimpleAI(int player, SimpleAIBehaviour* behaviour);
    static void SetRandomAI(int player);
    static void SetFuzzyAI(int player, CharacterInfo* character);
    static void SetFuzzyAI(int player, CharacterInfo* character, const AIDifficultySettings* difficulty);
    static void SetAI(int player, CharacterInfo* character);
    // An index outside the challenges throws std::out_of_range.
    static ChallengeModeOptions& GetChallenge(int n);

    // ---- Stage and language ----
    static void SetStage(const std::shared_ptr<StageOptions>& stage);
    static void SetStage(std::string_view name);
    static std::shared_ptr<StageOptions> GetStage();
    static void SetLanguage();
    static void SetLanguage(std::string_view name);
    // The selected language, or the default texts when none is selected.
    static const LanguageOptions& Language();

    // ---- Match flow ----
    static void StartPlayerVersusCpu(FPLibrary::Fix64 fadeTime);
    static void StartPlayerVersusPlayer(FPLibrary::Fix64 fadeTime);
    static void StartCpuVersusCpu(FPLibrary::Fix64 fadeTime);
    static void StartTrainingMode(FPLibrary::Fix64 fadeTime);
    static void StartStoryMode(FPLibrary::Fix64 fadeTime);
    static void StartPlayerVersusCpu();
    static void StartPlayerVersusPlayer();
    static void StartCpuVersusCpu();
    static void StartTrainingMode();
    static void StartStoryMode();
    static void StartGame(FPLibrary::Fix64 fadeTime);
    static void EndGame();
    static void PreloadBattle();
    static void PreloadBattle(FPLibrary::Fix64 warmTime);
    static void SetDebugMode(bool flag);
    static void Quit() { quitRequested = true; }

    // ---- Screens ----

    // A copy of the template becomes the current screen under the canvas and is shown; nothing
    // for no template. The screen does not know what it was started for (none).
    static void ShowScreen(const ResourceRef& screen, std::function<void()> nextScreenAction = {});
    // Hides and destroys the screen; once no game runs, hiding a screen also takes down what is
    // left of the last battle (its HUD and its root).
    static void HideScreen(KorvoScreen* screen);
    // The role's template in the screen options (nothing is made).
    static const ResourceRef& GetScreen(ScreenRole role);
    // Leaves the current screen for the role's: the current screen fades out over half of
    // `fadeTime` (the menus take no input meanwhile), then the new one fades in over the other
    // half. Without a fade time, the screen options' fade duration (none for the after-battle
    // menu).
    static void StartScreen(ScreenRole role);
    static void StartScreen(ScreenRole role, FPLibrary::Fix64 fadeTime);
    // The switch itself, the fade-in over `fadeTime`.
    static void _StartScreen(ScreenRole role, FPLibrary::Fix64 fadeTime);
    // The connection-lost screen, unless the main menu is up already.
    static void StartConnectionLostScreenIfMainMenuNotLoaded(FPLibrary::Fix64 fadeTime);
    // The Bluetooth screen in Bluetooth play, the network game screen otherwise.
    static void GoToNetworkGameScreen(FPLibrary::Fix64 fadeTime);
    // Story mode's way on from the selection and from a won battle. Story mode is not part of
    // this version (the main menu does not offer it): both say so and go back to the main menu.
    static void StartStoryModeOpeningScreen();
    static void WonStoryModeBattle();

#define KORVO_SCREEN_STARTERS(Role)                                                                                    \
    static const ResourceRef& Get##Role() {                                                                            \
        return GetScreen(ScreenRole::Role);                                                                            \
    }                                                                                                                  \
    static void Start##Role() {                                                                                        \
        StartScreen(ScreenRole::Role);                                                                                 \
    }                                                                                                                  \
    static void Start##Role(FPLibrary::Fix64 fadeTime) {                                                               \
        StartScreen(ScreenRole::Role, fadeTime);                                                                       \
    }                                                                                                                  \
    static void _Start##Role(FPLibrary::Fix64 fadeTime) {                                                              \
        _StartScreen(ScreenRole::Role, fadeTime);                                                                      \
    }
    KORVO_SCREEN_STARTERS(IntroScreen)
    KORVO_SCREEN_STARTERS(MainMenuScreen)
    KORVO_SCREEN_STARTERS(OptionsScreen)
    KORVO_SCREEN_STARTERS(CreditsScreen)
    KORVO_SCREEN_STARTERS(CharacterSelectionScreen)
    KORVO_SCREEN_STARTERS(StageSelectionScreen)
    KORVO_SCREEN_STARTERS(LoadingBattleScreen)
    KORVO_SCREEN_STARTERS(VersusModeScreen)
    KORVO_SCREEN_STARTERS(VersusModeAfterBattleScreen)
    KORVO_SCREEN_STARTERS(StoryModeContinueScreen)
    KORVO_SCREEN_STARTERS(StoryModeGameOverScreen)
    KORVO_SCREEN_STARTERS(StoryModeCongratulationsScreen)
    KORVO_SCREEN_STARTERS(NetworkGameScreen)
    KORVO_SCREEN_STARTERS(HostGameScreen)
    KORVO_SCREEN_STARTERS(JoinGameScreen)
    KORVO_SCREEN_STARTERS(ConnectionLostScreen)
    KORVO_SCREEN_STARTERS(SearchMatchScreen)
    KORVO_SCREEN_STARTERS(BluetoothGameScreen)
#undef KORVO_SCREEN_STARTERS

    // ---- Session (the network play plugs in here) ----
    static MultiplayerMode multiplayerMode() {
        return _multiplayerMode;
    }
    static void SetMultiplayerMode(MultiplayerMode mode) {
        _multiplayerMode = mode;
    }
    static MultiplayerAPI* multiplayerAPI();
    static bool isConnected();
    // Leaves the current network match once (nothing while a disconnection is under way): the
    // host ends its match, the client leaves it; the hub stops listening to the service first.
    static void EnsureNetworkDisconnection();
    // With network play: hosts a private two-player match at networkOptions.port on the local
    // network; the peer's arrival starts the game as player 1.
    static void HostGame();
    // With network play: joins the match on the local network; once joined the game starts as
    // player 2, and a failed join leads to the connection-lost screen.
    static void JoinGame(const MatchInformation& match);
    // With network play: the host ends its match, the client leaves it.
    static void DisconnectFromGame();
    // Both devices go on to the character selection (or straight to the battle) with the local
    // player as the given side and the frame loop restarted; the picks travel as options.
    static void StartNetworkGame(FPLibrary::Fix64 fadeTime, int localPlayer, bool startImmediately);
    static void AddNetworkEventListeners();
    static void RemoveNetworkEventListeners();
    // The hub's answers to the service's events.
    static void OnJoined();
    static void OnJoinError();
    static void OnPlayerConnectedToMatch();
    static void OnPlayerDisconnectedFromMatch();
    static void OnDisconnectedFromServer();
    static void OnMatchesDiscovered(std::span<const MatchInformation> matches);
    static void OnMatchDiscoveryError();
    static void OnMatchCreated() {}
    static void OnMatchDestroyed() {}

    // ---- Audio ----
    static void InitializeAudioSystem();
    static bool GetMusic();
    static bool GetSoundFX();
    static float GetMusicVolume();
    static float GetSoundFXVolume();
    static void SetMusic(bool on);
    static void SetSoundFX(bool on);
    static void SetMusicVolume(float volume);
    static void SetSoundFXVolume(float volume);
    static void PlayMusic();
    static void PlayMusic(const ResourceRef& clip);
    static void StopMusic();
    static bool IsPlayingMusic();
    static ResourceRef GetMusicClip();
    static void LoopMusic(bool loop);
    static bool IsMusicLooped();
    static void PlaySound(const ResourceRef& clip);
    static void PlaySound(const ResourceRef& clip, float volume);
    // One clip drawn from hostRandom; the draw is made even with sound effects off, so the
    // generator advances the same way on every device.
    static void PlaySound(std::span<const ResourceRef> sounds);
    static void StopSounds();
    static bool IsPlayingSoundFX() {
        return false;
    }

    // ---- Unlocked and selectable characters ----
    static void LoadUnlockedCharacters();
    static void SaveUnlockedCharacters();
    static void UnlockCharacterInStoryMode(const CharacterInfo* character);
    static void UnlockCharacterInVersusMode(const CharacterInfo* character);
    static void RemoveUnlockedCharacterInStoryMode(const CharacterInfo* character);
    static void RemoveUnlockedCharacterInVersusMode(const CharacterInfo* character);
    static void RemoveUnlockedCharactersInStoryMode();
    static void RemoveUnlockedCharactersInVersusMode();
    static std::vector<CharacterInfo*> GetStoryModeSelectableCharacters();
    static std::vector<CharacterInfo*> GetVersusModeSelectableCharacters();
    static std::vector<CharacterInfo*> GetTrainingRoomSelectableCharacters();

    // ---- Delayed actions ----
    // Seconds become floor(seconds x fps) steps whatever the game speed; while paused, 1 step.
    static void DelayLocalAction(Action action, FPLibrary::Fix64 seconds);
    static void DelayLocalAction(Action action, int steps);
    static void DelayLocalAction(const DelayedAction& delayedAction);
    static void DelaySynchronizedAction(Action action, FPLibrary::Fix64 seconds);
    static void DelaySynchronizedAction(Action action, int steps);
    static void DelaySynchronizedAction(const DelayedAction& delayedAction);
    static bool FindDelaySynchronizedAction(Action action);
    static bool FindAndUpdateDelaySynchronizedAction(Action action, FPLibrary::Fix64 seconds);
    static void FindAndRemoveDelaySynchronizedAction(Action action);
    static void FindAndRemoveDelayLocalAction(Action action);
    static int SecondsToSteps(FPLibrary::Fix64 seconds);
    // A spawned object's authored lifetime in whole frames, rounded to the nearest.
    static std::int64_t LifetimeFrames(FPLibrary::Fix64 seconds);

    // ---- Spawned objects ----
    // A copy of the template under the match root, recorded with the current frame as its
    // creation frame and, with a timer, currentFrame + timer as its destruction frame. Null
    // for no template.
    static SceneObject* SpawnSceneObject(const SceneTemplate* sceneTemplate, const Vector3& position,
                                         const Quaternion& rotation, std::optional<std::int64_t> destroyTimer);
    static SceneObject* SpawnSceneObject(const ResourceRef& sceneTemplate, const Vector3& position,
                                         const Quaternion& rotation, std::optional<std::int64_t> destroyTimer);
    // The spawned object's destruction frame becomes currentFrame (+ timer); nothing for an
    // object that was not spawned through the hub.
    static void DestroySceneObject(SceneObject* sceneObject, std::optional<std::int64_t> destroyTimer);
    // Takes a spawned object out of the match that no saved state holds: kept hidden as a spare
    // when it can stand in for a later spawn, destroyed otherwise.
    static void SetAsideSpawned(SceneObject& spawned);

    // Puts every static back to its default, as in a process that never had a hub: the hub's
    // own, the simulation's random generator, the animation events and the input-mapping layer.
    static void ResetState();

private:
    static void InitializeFromConfiguration();
    static void CreateSessionServices(SceneObject& hubObject);
    static void CreatePlayerControllers(SceneObject& hubObject);
    static KorvoController* CreatePlayerController(SceneObject& hubObject, int player, bool cpu);
    static void ApplyStoredSettings();
    static void ApplyStoredDifficulty();
    static void StartFirstScreen();
    static void _StartGame(FPLibrary::Fix64 fadeTime);
    static void StartGameAfterFade();
    static bool BuildBattleGUI(FPLibrary::Fix64 fadeTime);
    static bool BuildStage();
    static void BuildFighter(int player);
    static ControlsScript*& ControlsScriptOf(int player);
    static AbstractInputController* SimpleAIOf(int player);
    static AbstractInputController* RandomAIOf(int player);
    static AbstractInputController* FuzzyAIOf(int player);
    static void HandOverAIInformation(int player, AIInfo* info);
    static void SetCpuController(int player, AbstractInputController* controller);
    // Who plays a side of a versus match: the player at the device, or the computer.
    enum class PlayerControl { Human, Cpu };
    static void StartVersusSelection(GameMode mode, PlayerControl player1, PlayerControl player2,
                                     FPLibrary::Fix64 fadeTime);
    // Leaving a match leaves no action, listener or spawned object of it, no way back into it
    // by a rollback, and the hub's match flags as before any match. Runs while the match's
    // objects still exist, to tell what is theirs.
    static void ForgetMatch();

    // Calls the visitor with every event of the hub.
    template <class Visitor> static void ForEachEvent(Visitor&& visit) {
        visit(OnLifePointsChange);
        visit(OnRoundBegins);
        visit(OnNewAlert);
        visit(OnHit);
        visit(OnBlock);
        visit(OnParry);
        visit(OnMove);
        visit(OnButton);
        visit(OnBasicMove);
        visit(OnBodyVisibilityChange);
        visit(OnParticleEffects);
        visit(OnSideSwitch);
        visit(OnGameBegin);
        visit(OnGameEnds);
        visit(OnRoundEnds);
        visit(OnGamePaused);
        visit(OnScreenChanged);
        visit(OnStoryModeStarted);
        visit(OnStoryModeCompleted);
        visit(OnTimer);
        visit(OnTimeOver);
        visit(OnInput);
    }

    static thread_local std::function<ControlsScript&(SceneObject&, int)> _addFighter;
    static thread_local std::shared_ptr<CharacterInfo> _player1Copy;
    static thread_local std::shared_ptr<CharacterInfo> _player2Copy;
    static thread_local FPLibrary::Fix64 _pendingStartGameFadeTime;

    // A screen switch waiting for its screen to fade out; the delayed action that runs it holds
    // its address, so each keeps its own role and fade time. Switches run in the order they
    // were asked for, whichever delay ends first, so the last one asked for stays.
    struct PendingScreenSwitch {
        ScreenRole role;
        FPLibrary::Fix64 fadeTime;
        bool done = false;
        void operator()();
    };
    static thread_local std::list<PendingScreenSwitch> _pendingScreenSwitches;
    static void FadeOutThenStart(ScreenRole role, FPLibrary::Fix64 fadeTime);

    KorvoServices _services;
};

} // namespace Korvo3D
