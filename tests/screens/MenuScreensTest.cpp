/*
 * Walks the menu screens through a stepped world and checks which screen role is current after
 * each choice. Templates holding the menu classes are registered under the paths the config names,
 * the hub is created, and the tests then call the screens' methods and step the world until the
 * expected role comes up. Separate fixtures cover the flow on the default pack, the options with
 * their stored preferences, and the choices offered after a battle. Much of what is read is static
 * state of Korvo, so order matters: paths and templates first, then CreateHub, then the screens.
 */
#include "definitions/AIOptions.h"
#include "definitions/DebugOptions.h"
#include "definitions/InputOptions.h"
#include "engine/core/FluxCapacitor.h"
#include "fighter/CameraFade.h"
#include "input/InputMappingController.h"
#include "screens/CreditsScreen.h"
#include "screens/IntroScreen.h"
#include "screens/LoadingBattleScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/OptionsScreen.h"
#include "screens/PauseScreen.h"
#include "screens/VersusModeAfterBattleScreen.h"
#include "screens/VersusModeScreen.h"
#include "support/DefaultPack.h"
#include "support/HubWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using Role = Korvo::ScreenRole;
using testing::ConnectedService;
using testing::HubWorld;

// A screen template made of one screen of the class.
template <class Screen> void RegisterScreen(HubWorld& world, const ResourceRef& path) {
    // The path is both the template's name and its registry key, so a ResourceRef in the config
    // with that path leads to this template.
    auto screen = std::make_shared<SceneTemplate>();
    screen->name = path.path;
    screen->AddComponent(Screen());
    world.registry.Register<SceneTemplate>(path.path, screen);
}

// The cast yields null both when no screen is current and when the current one is of another
// class, and either case throws. A test that gets lost on the way fails here instead of using a
// null pointer.
template <class Screen> Screen& Current() {
    auto* screen = dynamic_cast<Screen*>(Korvo::currentScreen);
    if (screen == nullptr) {
        throw std::runtime_error("the current screen is not the one expected");
    }
    return *screen;
}

// Runs steps until the role's screen is current (or gives up after ten seconds).
void StepUntil(HubWorld& world, Role role) {
    // Nothing is reported when the 600 steps run out, so the caller has to check the role or go
    // through Current, which throws on the wrong screen. When the role is already current, no step
    // runs at all.
    for (int step = 0; step < 600 && Korvo::currentScreenRole != role; ++step) {
        world.Step();
    }
}

// The whole way through the menus on the default pack: its screens, with the menu classes in
// place of the plain screens the pack's registration makes for the menus.
class MenuFlowTest : public ::testing::Test {
protected:
    // The ASSERT macros return from the function they stand in, which a constructor does not
    // allow, hence SetUp. UsePack comes before the registrations because they take their paths
    // from the config's gameGUI, and CreateHub comes last so that the menu classes are registered
    // when the first screen comes up.
    void SetUp() override {
        loaded = testing::LoadPackWithBakes();
        ASSERT_NE(loaded.pack, nullptr) << loaded.failure;
        ASSERT_TRUE(world.UsePack(*loaded.pack, testing::kDefaultPack).Ok());
        const GameGUI& gui = *world.config->gameGUI;
        RegisterScreen<IntroScreen>(world, gui.introScreen);
        RegisterScreen<MainMenuScreen>(world, gui.mainMenuScreen);
        RegisterScreen<VersusModeScreen>(world, gui.versusModeScreen);
        RegisterScreen<OptionsScreen>(world, gui.optionsScreen);
        RegisterScreen<CreditsScreen>(world, gui.creditsScreen);
        RegisterScreen<LoadingBattleScreen>(world, gui.loadingBattleScreen);
        RegisterScreen<VersusModeAfterBattleScreen>(world, gui.versusModeAfterBattleScreen);
        world.playsMenus = true;
        world.CreateHub();
    }
    // CameraFade is reached through static calls and is no member of the world. TearDown runs
    // before the fixture's members are destroyed, so the fade ends while the world still exists.
    void TearDown() override { CameraFade::Die(); }

    testing::LoadedPack loaded;
    HubWorld world;
};

TEST_F(MenuFlowTest, FromTheIntroToABattleAndBackToTheMainMenu) {
    ASSERT_EQ(Korvo::currentScreenRole, Role::IntroScreen);
    Current<IntroScreen>().GoToMainMenu();
    StepUntil(world, Role::MainMenuScreen);
    ASSERT_EQ(Korvo::currentScreenRole, Role::MainMenuScreen);

    Current<MainMenuScreen>().GoToVersusModeScreen();
    StepUntil(world, Role::VersusModeScreen);
    Current<VersusModeScreen>().SelectPlayerVersusCpu();
    StepUntil(world, Role::CharacterSelectionScreen);
    ASSERT_EQ(Korvo::currentScreenRole, Role::CharacterSelectionScreen);
    EXPECT_EQ(Korvo::gameMode, GameMode::VersusMode);
    EXPECT_FALSE(Korvo::GetCPU(1));
    EXPECT_TRUE(Korvo::GetCPU(2));

    // What the selection screens do: the picks, then on.
    world.config->player1Character = world.config->characters[0];
    world.config->player2Character = world.config->characters[1];
    Korvo::StartStageSelectionScreen();
    StepUntil(world, Role::StageSelectionScreen);
    world.config->selectedStage = world.config->stages.front();
    Korvo::StartLoadingBattleScreen();
    StepUntil(world, Role::LoadingBattleScreen);
    ASSERT_EQ(Korvo::currentScreenRole, Role::LoadingBattleScreen);

    Current<LoadingBattleScreen>().StartBattle();
    // The battle is recognised by battleGUI and not by a role, since currentScreen is null while
    // it runs. The loop allows 120 steps, two seconds at 60 steps a second, and the assertion
    // after it tells whether that was enough.
    for (int step = 0; step < 120 && Korvo::battleGUI == nullptr; ++step) {
        world.Step();
    }
    ASSERT_NE(Korvo::battleGUI, nullptr);
    ASSERT_NE(Korvo::p1ControlsScript, nullptr);
    EXPECT_EQ(Korvo::currentScreen, nullptr);
    world.Step(10);

    // The HUD's part at the end of the match.
    Korvo::FireGameEnds(Korvo::GetPlayer1(), Korvo::GetPlayer2());
    Korvo::StartVersusModeAfterBattleScreen();
    ASSERT_EQ(Korvo::currentScreenRole, Role::VersusModeAfterBattleScreen);
    Current<VersusModeAfterBattleScreen>().RepeatBattle();
    StepUntil(world, Role::LoadingBattleScreen);
    ASSERT_EQ(Korvo::currentScreenRole, Role::LoadingBattleScreen);
    // The old engine has to be gone once the loading screen is up, while the picks stay in the
    // config for the rematch to use.
    EXPECT_EQ(Korvo::gameEngine, nullptr) << "the last battle is gone";
    ASSERT_NE(world.config->player1Character, nullptr);
    EXPECT_EQ(world.config->player1Character->characterName, world.config->characters[0]->characterName)
        << "the same fighters again";
    Current<LoadingBattleScreen>().StartBattle();
    for (int step = 0; step < 120 && Korvo::battleGUI == nullptr; ++step) {
        world.Step();
    }
    ASSERT_NE(Korvo::battleGUI, nullptr);

    Korvo::FireGameEnds(Korvo::GetPlayer2(), Korvo::GetPlayer1());
    Korvo::StartVersusModeAfterBattleScreen();
    Current<VersusModeAfterBattleScreen>().GoToMainMenu();
    StepUntil(world, Role::MainMenuScreen);
    EXPECT_EQ(Korvo::currentScreenRole, Role::MainMenuScreen);
    EXPECT_EQ(Korvo::gameEngine, nullptr);
    EXPECT_EQ(Korvo::battleGUI, nullptr);
    EXPECT_FALSE(world.log.Contains(LogLevel::Error, ""));
}

TEST_F(MenuFlowTest, TheMenusGoWhereTheirChoicesSay) {
    struct Choice {
        const char* name;
        Role from;
        // The lambdas look their screen up when they are called. Doing so while the table is built
        // would throw, because the screens come up one after another.
        std::function<void()> choose;
        Role to;
    };
    // The entries form a chain: where one ends, the next begins, as "options" ends at
    // OptionsScreen and "back from options" starts there. A new entry has to keep the chain, or
    // the ASSERT at the top of the loop stops the test. Training stands last because no entry
    // leads back from the character selection.
    const std::vector<Choice> choices{
        {"options", Role::MainMenuScreen, [] { Current<MainMenuScreen>().GoToOptionsScreen(); }, Role::OptionsScreen},
        {"back from options", Role::OptionsScreen, [] { Current<OptionsScreen>().GoToMainMenuScreen(); },
         Role::MainMenuScreen},
        {"credits", Role::MainMenuScreen, [] { Current<MainMenuScreen>().GoToCreditsScreen(); }, Role::CreditsScreen},
        {"back from credits", Role::CreditsScreen, [] { Current<CreditsScreen>().GoToMainMenuScreen(); },
         Role::MainMenuScreen},
        {"versus", Role::MainMenuScreen, [] { Current<MainMenuScreen>().GoToVersusModeScreen(); },
         Role::VersusModeScreen},
        {"back from versus", Role::VersusModeScreen, [] { Current<VersusModeScreen>().GoToMainMenu(); },
         Role::MainMenuScreen},
        {"training", Role::MainMenuScreen, [] { Current<MainMenuScreen>().GoToTrainingModeScreen(); },
         Role::CharacterSelectionScreen},
    };
    Korvo::StartMainMenuScreen(0);
    StepUntil(world, Role::MainMenuScreen);
    for (const Choice& choice : choices) {
        ASSERT_EQ(Korvo::currentScreenRole, choice.from) << choice.name;
        choice.choose();
        StepUntil(world, choice.to);
        EXPECT_EQ(Korvo::currentScreenRole, choice.to) << choice.name;
    }
    EXPECT_EQ(Korvo::gameMode, GameMode::TrainingRoom);

    Korvo::StartMainMenuScreen(0);
    StepUntil(world, Role::MainMenuScreen);
    Current<MainMenuScreen>().Quit();
    EXPECT_TRUE(Korvo::quitRequested);
}

TEST_F(MenuFlowTest, LeavingThePauseMenuForTheMainMenuUnpausesAndEndsTheMatch) {
    world.config->player1Character = world.config->characters[0];
    world.config->player2Character = world.config->characters[1];
    world.config->selectedStage = world.config->stages.front();
    Korvo::StartLoadingBattleScreen(0);
    StepUntil(world, Role::LoadingBattleScreen);
    Current<LoadingBattleScreen>().StartBattle();
    for (int step = 0; step < 120 && Korvo::battleGUI == nullptr; ++step) {
        world.Step();
    }
    ASSERT_NE(Korvo::battleGUI, nullptr);

    // The pause screen is put on a plain object here and not opened by the game, so the test
    // itself pauses the game before trying each of the two ways out.
    SceneObject& pauseObject = world.scene.Create("Pause", Korvo::canvas);
    auto& pause = pauseObject.AddComponent<PauseScreen>();
    Korvo::PauseGame(true);
    pause.ResumeGame();
    EXPECT_FALSE(Korvo::isPaused());
    Korvo::PauseGame(true);
    pause.GoToMainMenu();
    EXPECT_FALSE(Korvo::isPaused());
    EXPECT_EQ(Korvo::gameEngine, nullptr);
    StepUntil(world, Role::MainMenuScreen);
    EXPECT_EQ(Korvo::currentScreenRole, Role::MainMenuScreen);
}

// A bindings screen of an input-mapping layer that remembers how to report its closing.
class BindingsScreen final : public InputMappingConfiguration {
public:
    // An empty function means the bindings screen is not shown. The same member is thus the state
    // showInputConfigurationUI reports and the way back to the options.
    std::function<void()> closed;
    bool showInputConfigurationUI() const override { return static_cast<bool>(closed); }
    void ShowInputConfigurationUI(std::function<void()> closedCallback) override { closed = std::move(closedCallback); }
};

TEST_F(MenuFlowTest, TheBindingsScreenOfTheInputMappingLayerTakesTheOptionsPlaceAndGivesItBack) {
    Korvo::StartOptionsScreen(0);
    StepUntil(world, Role::OptionsScreen);
    Current<OptionsScreen>().GoToControlsScreen();
    EXPECT_EQ(Korvo::currentScreenRole, Role::OptionsScreen) << "no bindings screen to go to";

    world.config->inputOptions->inputManagerType = InputManagerType::InputMapping;
    auto bindings = std::make_shared<BindingsScreen>();
    InputMappingController::inputConfiguration = bindings;
    Current<OptionsScreen>().GoToControlsScreen();
    // Korvo has no current screen while the layer's own is up. Calling the kept callback below
    // plays the layer closing it.
    EXPECT_EQ(Korvo::currentScreen, nullptr);
    ASSERT_TRUE(bindings->closed);
    bindings->closed();
    StepUntil(world, Role::OptionsScreen);
    EXPECT_EQ(Korvo::currentScreenRole, Role::OptionsScreen);
}

// ---- Options ----

class OptionsScreenTest : public ::testing::Test {
protected:
    // The list is filled in the order Easy, Normal, Hard, so index 2 is Hard. The first pass
    // creates aiOptions if the config has none, and later passes keep it. The hub is created after
    // the list is complete, and the options screen after the hub.
    OptionsScreenTest() {
        for (AIDifficultyLevel level : {AIDifficultyLevel::Easy, AIDifficultyLevel::Normal, AIDifficultyLevel::Hard}) {
            auto settings = std::make_shared<AIDifficultySettings>();
            settings->difficultyLevel = level;
            world.config->aiOptions = world.config->aiOptions ? world.config->aiOptions : std::make_shared<AIOptions>();
            world.config->aiOptions->difficultySettings.push_back(settings);
        }
        world.CreateHub();
        options = &world.scene.Create("Options").AddComponent<OptionsScreen>();
    }

    HubWorld world;
    OptionsScreen* options = nullptr;
};

TEST_F(OptionsScreenTest, AudioAndDifficultyAreKeptInThePreferencesAndReadBackByTheNextHub) {
    options->SetMusicVolume(0.25f);
    options->SetSoundFXVolume(0.75f);
    options->MuteMusic(true);
    options->ToggleSoundFX();
    options->SetAIDifficulty(world.config->aiOptions->difficultySettings[2]);
    // A null difficulty has to be ignored: the stored level read below is still 2.
    options->SetAIDifficulty(nullptr);

    EXPECT_EQ(options->GetMusicVolume(), 0.25f);
    EXPECT_TRUE(options->IsMusicMuted());
    EXPECT_TRUE(options->IsSoundMuted());
    // The fallback of -1 differs from the values expected, so a preference that was not written
    // fails the check.
    EXPECT_FLOAT_EQ(world.preferences.GetFloat(Korvo::MusicVolumeKey, -1), 0.25f);
    EXPECT_FLOAT_EQ(world.preferences.GetFloat(Korvo::SoundsVolumeKey, -1), 0.75f);
    EXPECT_EQ(world.preferences.GetInt(Korvo::DifficultyLevelKey, -1), 2);

    // Both hubs would work on the same static Korvo state, so the first is destroyed, and
    // CollectDestroyed run, before the next is created. The preferences and AI options are handed
    // over before CreateHub, so that the new hub starts from them.
    HubWorld next;
    next.preferences = world.preferences;
    next.config->aiOptions = std::make_shared<AIOptions>(*world.config->aiOptions);
    world.hub->sceneObject().scene().Destroy(&world.hub->sceneObject());
    world.scene.CollectDestroyed();
    next.CreateHub();
    EXPECT_FLOAT_EQ(Korvo::config->musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(Korvo::config->soundfxVolume, 0.75f);
    EXPECT_FALSE(Korvo::config->music);
    EXPECT_FALSE(Korvo::config->soundfx);
    // Copying AIOptions copied the shared pointers in its list, so both worlds hold the same
    // records and this compares identity, not levels.
    EXPECT_EQ(Korvo::GetAIDifficulty(), next.config->aiOptions->difficultySettings[2]);
}

TEST_F(OptionsScreenTest, VolumesAreHeldBetweenNothingAndFull) {
    struct Case {
        float given;
        float kept;
    };
    // 1.7 is kept as 1 and -0.5 as 0. NaN compares neither below 0 nor above 1, so a bare range
    // test would let it through; it has to become 0. Exact comparison works because 0, 0.5 and 1
    // have exact float forms.
    for (const Case& volume :
         {Case{1.7f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.5f, 0.5f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f},
          Case{std::numeric_limits<float>::infinity(), 1.0f}}) {
        options->SetMusicVolume(volume.given);
        options->SetSoundFXVolume(volume.given);
        EXPECT_EQ(options->GetMusicVolume(), volume.kept) << volume.given;
        EXPECT_EQ(options->GetSoundFXVolume(), volume.kept) << volume.given;
        EXPECT_EQ(world.preferences.GetFloat(Korvo::MusicVolumeKey, -1), volume.kept) << volume.given;
    }
}

TEST_F(OptionsScreenTest, TheEngineIsRuleBasedOnlyWhereTheBuildHasItAndDebugModeToggles) {
    Korvo::isAiAddonInstalled = false;
    options->SetAIEngine(AIEngine::FuzzyAI);
    EXPECT_EQ(Korvo::GetAIEngine(), AIEngine::RandomAI);
    options->ToggleAIEngine();
    EXPECT_EQ(Korvo::GetAIEngine(), AIEngine::RandomAI);

    Korvo::isAiAddonInstalled = true;
    options->ToggleAIEngine();
    EXPECT_EQ(Korvo::GetAIEngine(), AIEngine::FuzzyAI);
    options->ToggleAIEngine();
    EXPECT_EQ(Korvo::GetAIEngine(), AIEngine::RandomAI);

    const bool debug = Korvo::config->debugOptions->debugMode;
    options->ToggleDebugMode();
    EXPECT_EQ(Korvo::config->debugOptions->debugMode, !debug);
}

// ---- After the battle ----

class AfterBattleTest : public ::testing::Test {
protected:
    AfterBattleTest() {
        world.playsMenus = true;
        // The four screens get the paths screens/0 to screens/3, distinct so that no template
        // takes another's key. Plain KorvoScreen is enough for them because the tests look at
        // their role, not their class.
        for (ResourceRef* screen :
             {&world.config->gameGUI->mainMenuScreen, &world.config->gameGUI->characterSelectionScreen,
              &world.config->gameGUI->stageSelectionScreen, &world.config->gameGUI->loadingBattleScreen}) {
            *screen = ResourceRef{"screens/" + std::to_string(screens++)};
            RegisterScreen<KorvoScreen>(world, *screen);
        }
        world.config->gameGUI->versusModeAfterBattleScreen = ResourceRef{"screens/AfterBattle"};
        RegisterScreen<VersusModeAfterBattleScreen>(world, world.config->gameGUI->versusModeAfterBattleScreen);
        world.CreateHub();
        Korvo::StartVersusModeAfterBattleScreen();
        world.Step(); // the main menu fades out
    }
    ~AfterBattleTest() override { CameraFade::Die(); }

    HubWorld world;
    int screens = 0;
};

TEST_F(AfterBattleTest, EachOptionLeadsToItsScreenAndOthersDoNothing) {
    struct Case {
        int option;
        std::optional<Role> to;
    };
    // 4 and -1 lie just outside the options 0 to 3. Their expected screen is the one already
    // showing, so StepUntil returns at once and the role is checked right after the call.
    for (const Case& option :
         {Case{0, Role::LoadingBattleScreen}, Case{1, Role::CharacterSelectionScreen},
          Case{2, Role::StageSelectionScreen}, Case{3, Role::MainMenuScreen},
          Case{4, Role::VersusModeAfterBattleScreen}, Case{-1, Role::VersusModeAfterBattleScreen}}) {
        Korvo::StartVersusModeAfterBattleScreen();
        StepUntil(world, Role::VersusModeAfterBattleScreen);
        ASSERT_EQ(Korvo::currentScreenRole, Role::VersusModeAfterBattleScreen);
        Current<VersusModeAfterBattleScreen>().TrySelectOption(option.option, 1);
        StepUntil(world, *option.to);
        EXPECT_EQ(Korvo::currentScreenRole, option.to) << option.option;
    }
}

TEST_F(AfterBattleTest, WhileConnectedOnlyTheLocalPlayersChoiceIsSentAndNothingHappensAtOnce) {
    // The service in the Server state, the two controllers and the add-on flag set up a connection
    // in which player 1 is local. The two assertions confirm that before the menu is tried.
    auto& service = world.hub->sceneObject().AddComponent<ConnectedService>();
    service.state = NetworkState::Server;
    auto& local = world.hub->sceneObject().AddComponent<KorvoController>();
    auto& remote = world.hub->sceneObject().AddComponent<KorvoController>();
    Korvo::lanMultiplayerAPI = &service;
    Korvo::localPlayerController = &local;
    Korvo::remotePlayerController = &remote;
    Korvo::isNetworkAddonInstalled = true;
    ASSERT_TRUE(Korvo::isConnected());
    ASSERT_EQ(Korvo::GetLocalPlayer(), 1);
    auto& menu = Current<VersusModeAfterBattleScreen>();

    menu.TrySelectOption(3, 2);
    EXPECT_EQ(Korvo::fluxCapacitor->PendingOptionSelection(2), std::nullopt) << "not for the remote player";
    EXPECT_EQ(Korvo::fluxCapacitor->PendingOptionSelection(1), std::nullopt);
    // A selection is held as std::int8_t, which ends at 127. Narrowed to that type, 300 would turn
    // into 44, a different option, so it has to be refused.
    menu.TrySelectOption(300, 1);
    EXPECT_EQ(Korvo::fluxCapacitor->PendingOptionSelection(1), std::nullopt) << "too wide to travel";

    // The stage selection is option 2, as in the table of the test above. While connected it
    // becomes player 1's pending selection and the screen stays.
    menu.GoToStageSelectionScreen();
    EXPECT_EQ(Korvo::fluxCapacitor->PendingOptionSelection(1), std::optional<std::int8_t>(2));
    EXPECT_EQ(Korvo::currentScreenRole, Role::VersusModeAfterBattleScreen) << "it waits for its frame";
}

} // namespace
} // namespace Korvo3D
