#pragma once

// A hub with everything it stands on, for tests and benchmarks: a scene and resources,
// preferences, audio, a device, and a small configuration with two characters, a stage and a
// battle HUD. Fighters are stand-ins that record what the frame loop asks of them, unless the
// world is given the engine's own fighters or a content pack.

#include "definitions/CharacterInfo.h"
#include "definitions/ContentMessage.h"
#include "definitions/ContentPack.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "engine/core/MultiplayerAPI.h"
#include "fighter/CameraScript.h"
#include "fighter/ControlsScript.h"
#include "fighter/PhysicsScript.h"
#include "host/InputDevice.h"
#include "host/LogCapture.h"
#include "host/ResourceRegistry.h"
#include "host/Scene.h"
#include "host/headless/HeadlessAudio.h"
#include "host/headless/MemoryPreferences.h"
#include "input/KorvoController.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D::testing {

// A device whose axes and buttons the test sets by binding name ("P1 Horizontal").
class TestDevice final : public InputDevice {
public:
    std::map<std::string, float, std::less<>> axes;
    std::set<std::string, std::less<>> held;

    void Axis(const std::string& binding, float value) { axes[binding] = value; }
    void Press(const std::string& binding) { held.insert(binding); }
    void Release(const std::string& binding) { held.erase(binding); }
    void Clear() {
        axes.clear();
        held.clear();
    }

    float GetAxisRaw(std::string_view name) const override {
        const auto found = axes.find(name);
        return found != axes.end() ? found->second : 0.0f;
    }
    bool GetButton(std::string_view name) const override { return held.find(name) != held.end(); }
};

class StandInPhysics final : public PhysicsScript {
public:
    bool grounded = true;
    bool IsGrounded() const override { return grounded; }
};

// What a stand-in fighter was asked to do.
struct FighterCalls {
    int steps = 0;
    int animationSteps = 0;
    int movesKilled = 0;
    int drainResets = 0;
    int outros = 0;
    std::vector<bool> resets;
    int challengeRestarts = 0;
    std::vector<InputEventsMap> currentInputs;
};

class StandInFighter final : public ControlsScript {
public:
    FighterCalls calls;
    bool runningChallenge = false;
    std::function<void()> onStep;

    void DoFixedUpdate(const InputEventsMap&, const InputEventsMap& currentInputs) override {
        ++calls.steps;
        calls.currentInputs.push_back(currentInputs);
        if (onStep) {
            onStep();
        }
    }
    void StepAnimationControls() override { ++calls.animationSteps; }
    void KillCurrentMove() override { ++calls.movesKilled; }
    void ResetDrainStatus(bool) override { ++calls.drainResets; }
    void SetMoveToOutro() override { ++calls.outros; }
    // A new round with full life, as a fighter starts every round.
    void ResetData(bool resetLife) override {
        calls.resets.push_back(resetLife);
        currentLifePoints = myInfo->lifePoints;
    }
    bool IsRunningChallenge() const override { return runningChallenge; }
    void RestartChallenge() override { ++calls.challengeRestarts; }

    StandInPhysics& physics() const { return static_cast<StandInPhysics&>(*myPhysicsScript); }
};

// What a stand-in screen was told.
struct ScreenCalls {
    int shown = 0;
    int hidden = 0;
    int steps = 0;
    std::vector<std::pair<int, int>> options; // (option, player)
};

class RecordingScreen final : public KorvoScreen {
public:
    std::shared_ptr<ScreenCalls> calls = std::make_shared<ScreenCalls>();

    void DoFixedUpdate(const InputEventsMap&, const InputEventsMap&, const InputEventsMap&,
                       const InputEventsMap&) override {
        ++calls->steps;
    }
    void OnHide() override { ++calls->hidden; }
    void OnShow() override { ++calls->shown; }
    void SelectOption(int option, int player) override { calls->options.emplace_back(option, player); }
};

// A session service that reports a connection of the chosen side.
class ConnectedService final : public MultiplayerAPI {
public:
    NetworkState state = NetworkState::Client;
    int Connections() const override { return 1; }
    float SendRate() const override { return 0; }
    void SetSendRate(float) override {}
    void DisconnectFromMatch() override { ++disconnections; }
    void DestroyMatch() override { ++destructions; }
    NetworkState GetConnectionState() const override { return state; }
    int GetLastPing() const override { return 0; }
    bool SendNetworkMessage(Bytes) override { return true; }
    int disconnections = 0;
    int destructions = 0;
};

inline std::shared_ptr<InputReferences> Reference(InputType type, std::string name, ButtonPress button) {
    auto reference = std::make_shared<InputReferences>();
    reference->inputType = type;
    reference->inputButtonName = std::move(name);
    reference->engineRelatedButton = button;
    return reference;
}

// Both axes, Button1 to Button`buttons` and Start, each named after `prefix` ("P1Button1").
std::vector<std::shared_ptr<InputReferences>> PlayerInputs(const std::string& prefix, int buttons = 1);

// What a player's control ("Horizontal", "Button1") is bound to in the default pack.
inline std::string PackBinding(int player, std::string_view control) {
    return "P" + std::to_string(player) + " " + std::string(control);
}

struct ScreenRoleName {
    const char* name;
    ResourceRef GameGUI::*field;
};

// The menu roles in the order of Korvo::ScreenRole, with their templates in the screen options.
inline const std::array<ScreenRoleName, 18>& ScreenRoles() {
    static const std::array<ScreenRoleName, 18> roles{{
        {"IntroScreen", &GameGUI::introScreen},
        {"MainMenuScreen", &GameGUI::mainMenuScreen},
        {"OptionsScreen", &GameGUI::optionsScreen},
        {"CreditsScreen", &GameGUI::creditsScreen},
        {"CharacterSelectionScreen", &GameGUI::characterSelectionScreen},
        {"StageSelectionScreen", &GameGUI::stageSelectionScreen},
        {"LoadingBattleScreen", &GameGUI::loadingBattleScreen},
        {"VersusModeScreen", &GameGUI::versusModeScreen},
        {"VersusModeAfterBattleScreen", &GameGUI::versusModeAfterBattleScreen},
        {"StoryModeContinueScreen", &GameGUI::storyModeContinueScreen},
        {"StoryModeGameOverScreen", &GameGUI::storyModeGameOverScreen},
        {"StoryModeCongratulationsScreen", &GameGUI::storyModeCongratulationsScreen},
        {"NetworkGameScreen", &GameGUI::networkGameScreen},
        {"HostGameScreen", &GameGUI::hostGameScreen},
        {"JoinGameScreen", &GameGUI::joinGameScreen},
        {"ConnectionLostScreen", &GameGUI::connectionLostScreen},
        {"SearchMatchScreen", &GameGUI::searchMatchScreen},
        {"BluetoothGameScreen", &GameGUI::bluetoothGameScreen},
    }};
    return roles;
}

class HubWorld {
public:
    static constexpr const char* BattleHud = "screens/Battle";
    static constexpr const char* Ring = "stages/Ring";

    LogCapture log;
    MemoryPreferences preferences;
    HeadlessAudio audio;
    TestDevice device;
    // The device the hub reads; another one (a real backend's) may take the test device's place.
    InputDevice* inputDevice = &device;
    std::shared_ptr<GlobalInfo> config = std::make_shared<GlobalInfo>();
    CharacterInfo ann;
    CharacterInfo bob;
    std::shared_ptr<RecordingScreen> hudPrototype = std::make_shared<RecordingScreen>();
    ResourceRegistry registry;
    Scene scene;
    Korvo* hub = nullptr;
    // Whether the screens the hub opens with stay up; otherwise they are closed as soon as the
    // hub is made, and a match is built at once, as in a headless match.
    bool playsMenus = false;
    // How the hub adds a fighter; none adds the engine's own controller and physics.
    std::function<ControlsScript&(SceneObject&, int)> addFighter = AddStandInFighter;

    HubWorld() {
        Scene::SetCurrent(&scene);
        ResourceRegistry::SetCurrent(&registry);
        ann.characterName = "Ann";
        bob.characterName = "Bob";
        config->roundOptions = std::make_shared<RoundOptions>();
        config->gameGUI = std::make_shared<GameGUI>();
        config->gameGUI->battleGUI = ResourceRef{BattleHud};
        config->player1_Inputs = PlayerInputs("P1");
        config->player2_Inputs = PlayerInputs("P2");
        config->characters = {&ann, &bob};
        auto ring = std::make_shared<StageOptions>();
        ring->stageName = "Ring";
        ring->template_ = ResourceRef{Ring};
        config->stages = {ring};

        auto hud = std::make_shared<SceneTemplate>();
        hud->name = "Battle";
        hud->AddComponent(*hudPrototype);
        registry.Register<SceneTemplate>(BattleHud, hud);
        auto stage = std::make_shared<SceneTemplate>();
        stage->name = "Ring";
        registry.Register<SceneTemplate>(Ring, stage);
    }

    ScreenCalls& hudCalls() { return *hudPrototype->calls; }

    // The screen options' template of a role.
    static ResourceRef& ScreenTemplateOf(GameGUI& gui, Korvo::ScreenRole role) {
        return gui.*ScreenRoles().at(static_cast<std::size_t>(role)).field;
    }
    // Every menu role gets a plain screen named after it ("MainMenuScreen"), and starting one
    // switches at the next step (no fade time): for tests that follow where the screens lead.
    // Before the hub is created.
    void UsePlainScreens() {
        config->gameGUI->screenFadeDuration = FPLibrary::Fix64::Zero;
        for (const ScreenRoleName& role : ScreenRoles()) {
            auto screen = std::make_shared<SceneTemplate>();
            screen->name = role.name;
            screen->AddComponent(KorvoScreen());
            const std::string path = std::string("screens/") + role.name;
            registry.Register<SceneTemplate>(path, screen);
            config->gameGUI.get()->*role.field = ResourceRef{path};
        }
    }
    // The name of the current menu screen's object; empty with none.
    static std::string CurrentScreenName() {
        return Korvo::currentScreen != nullptr ? Korvo::currentScreen->sceneObject().name() : std::string();
    }

    Korvo& CreateHub(OpponentProvider* opponents = nullptr) {
        KorvoServices services(preferences);
        services.audio = &audio;
        services.inputDevice = inputDevice;
        services.opponents = opponents;
        services.addFighter = addFighter;
        hub = &scene.Create("Korvo").AddComponent<Korvo>(config, std::move(services));
        hub->OnCreated();
        if (!playsMenus) {
            Korvo::HideScreen(Korvo::currentScreen);
        }
        return *hub;
    }

    // The hub on the engine's own fighters, both players human (no computer opponent).
    Korvo& CreateHumanHub() {
        addFighter = nullptr;
        CreateHub();
        Korvo::SetCPU(1, false);
        Korvo::SetCPU(2, false);
        return *hub;
    }

    // Ann and Bob as the engine's own fighters: a model template, physics, head look and custom
    // controls of their own. Before the hub is created.
    void UseEngineFighters();

    // A fresh copy of the pack's configuration (its characters and stages stay the pack's), and
    // every clip and template the pack names registered as the game does. Before the hub is
    // created; the hub then adds the engine's own fighters.
    ContentReport UsePack(const ContentPack& pack, const std::filesystem::path& directory);

    // Builds the match (StartGame) of these characters in the configuration's first stage.
    void StartGameWith(CharacterInfo* player1, CharacterInfo* player2) {
        config->player1Character = player1;
        config->player2Character = player2;
        config->selectedStage = config->stages.front();
        Korvo::StartGame(0);
    }

    static ControlsScript& AddStandInFighter(SceneObject& playerObject, int) {
        auto& fighter = playerObject.AddComponent<StandInFighter>();
        fighter.myPhysicsScript = &playerObject.AddComponent<StandInPhysics>();
        return fighter;
    }

    static StandInFighter& fighter(int player) {
        return static_cast<StandInFighter&>(*Korvo::GetControlsScript(player));
    }

    // Builds a match of Ann against Bob in the ring and lets it begin as the fighters would:
    // both start (player 2 last, which begins the game), both finish their introductions.
    void StartMatch() {
        config->player1Character = &ann;
        config->player2Character = &bob;
        config->selectedStage = config->stages.front();
        Korvo::StartGame(0);
        Korvo::OnGameBegin.Add(Delegate<void(CharacterInfo*, CharacterInfo*, StageOptions*)>::Of(_onGameBegin));
        Korvo::OnFighterStarted(1);
        Korvo::OnFighterStarted(2);
        fighter(1).introPlayed = true;
        fighter(2).introPlayed = true;
        Korvo::CastNewRound();
    }

    // One host frame: a rendered frame, a fixed step, and the collection the host does after.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            hub->OnRenderedFrame();
            hub->OnFixedStep();
            scene.CollectDestroyed();
        }
    }

private:
    std::function<void(CharacterInfo*, CharacterInfo*, StageOptions*)> _onGameBegin = [](auto*, auto*, auto*) {};
};

} // namespace Korvo3D::testing
