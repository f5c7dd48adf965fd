/*
 * Drives the hub from screen to screen and checks which screen is current, what the fade overlay
 * does, and when a battle behind a menu is taken down. The fixture registers a recording screen
 * for the common roles, and the shared call counters outlive the screens, so a test can still ask
 * about a screen that is gone. Leaving a screen that fades out takes at least one step, during
 * which the menu events are off, while leaving one that does not fade out happens within the call.
 * Templates are therefore registered before the hub starts, with the fade flags the test needs.
 * StartScreen and its named variants set the current role, whereas ShowScreen leaves it empty.
 */
#include "fighter/CameraFade.h"
#include "support/HubWorld.h"

#include <gtest/gtest.h>

#include <optional>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using Role = Korvo::ScreenRole;
using testing::HubWorld;
using testing::RecordingScreen;
using testing::ScreenCalls;

// A hub whose screens are recording screens registered under the screen options' templates.
class KorvoScreensTest : public ::testing::Test {
protected:
    KorvoScreensTest() {
        world.playsMenus = true;
        // Besides the screens the tests open directly, the list holds the targets that missing
        // screens fall back to: the main menu, the character selection and the credits. Tests that
        // need a network or Bluetooth screen register it themselves.
        for (Role role :
             {Role::IntroScreen, Role::MainMenuScreen, Role::OptionsScreen, Role::CreditsScreen,
              Role::CharacterSelectionScreen, Role::LoadingBattleScreen, Role::VersusModeAfterBattleScreen}) {
            Register(role, true, true);
        }
    }
    // The overlay is reached through a static instance, so one left over would still be found by
    // the next test. The destructor body runs before the members go, so the overlay ends while the
    // world still exists.
    ~KorvoScreensTest() override { CameraFade::Die(); }

    // The role's template: a recording screen that fades in and out as asked.
    ScreenCalls& Register(Role role, bool fadeIn, bool fadeOut) {
        const std::string path = "screens/" + std::to_string(static_cast<int>(role));
        RecordingScreen prototype;
        prototype.hasFadeIn = fadeIn;
        prototype.hasFadeOut = fadeOut;
        auto screen = std::make_shared<SceneTemplate>();
        screen->name = path;
        // The template gets a copy of the prototype, but the counters sit behind a shared pointer,
        // so screens made from the template count into the same record the test reads.
        screen->AddComponent(prototype);
        world.registry.Register<SceneTemplate>(path, screen);
        TemplateOf(role) = ResourceRef{path};
        // Tests register a role a second time to change its fade flags. The assignment then has to
        // replace the old record, or the test would read counters that the new screens do not
        // touch.
        calls.insert_or_assign(role, prototype.calls);
        return *prototype.calls;
    }
    // Returns a reference so that a test can also clear the entry and make the screen missing.
    ResourceRef& TemplateOf(Role role) { return HubWorld::ScreenTemplateOf(*world.config->gameGUI, role); }

    // The hub opens on the intro, which fades out, so even with a fade time of 0 the main menu
    // needs one step to appear. A failed ASSERT here leaves this helper but not the calling test.
    // The log is cleared so that start-up messages cannot satisfy or spoil a later check.
    void StartHubAtTheMainMenu() {
        world.CreateHub();
        Korvo::StartMainMenuScreen(0);
        world.Step();
        ASSERT_EQ(Korvo::currentScreenRole, Role::MainMenuScreen);
        world.log.Clear();
    }

    // Gives the opacity of the overlay, or -1 when there is none, so a check for a value above 0
    // also fails if the overlay is missing.
    static Fix64 OverlayAlpha() {
        const CameraFade* fade = CameraFade::instance();
        return fade != nullptr ? fade->current()[3] : Fix64(-1);
    }

    HubWorld world;
    std::map<Role, std::shared_ptr<ScreenCalls>> calls;
};

TEST_F(KorvoScreensTest, TheHubOpensWithTheIntroAndTheIntroLeadsToTheMainMenu) {
    world.CreateHub();
    EXPECT_EQ(Korvo::currentScreenRole, Role::IntroScreen);
    EXPECT_EQ(calls[Role::IntroScreen]->shown, 1);
    EXPECT_EQ(Korvo::currentScreen->sceneObject().parent(), Korvo::canvas);
    EXPECT_EQ(CameraFade::instance(), nullptr) << "no fade time, no fade in";

    Korvo::StartMainMenuScreen(0);
    EXPECT_EQ(Korvo::currentScreenRole, Role::IntroScreen) << "the intro fades out first";
    EXPECT_FALSE(Korvo::eventSystemEnabled);
    world.Step();
    EXPECT_EQ(Korvo::currentScreenRole, Role::MainMenuScreen);
    EXPECT_EQ(calls[Role::IntroScreen]->hidden, 1);
    EXPECT_TRUE(Korvo::eventSystemEnabled);
}

// One transition from the main menu to the options screen. The time is kept in tenths so that the
// fixed-point value comes from whole numbers: 10 tenths become 10 / 10 = 1 second.
// stepsBeforeSwitch counts the steps after which the old screen is still current, and the switch
// falls on the step after them.
struct FadeCase {
    const char* name;
    bool oldFadesOut;
    bool newFadesIn;
    int fadeTimeTenths;
    int stepsBeforeSwitch; // -1: at once
    bool fadesIn;
};

class ScreenFade : public KorvoScreensTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(ScreenFade, TheOldScreenFadesOutWithTheMenusDeafThenTheNewOneFadesIn) {
    const FadeCase& fade = GetParam();
    Register(Role::MainMenuScreen, true, fade.oldFadesOut);
    Register(Role::OptionsScreen, fade.newFadesIn, true);
    StartHubAtTheMainMenu();
    // Removes whatever overlay the way to the main menu left, so that the checks below see the
    // overlay of this transition.
    CameraFade::Die();

    Korvo::StartOptionsScreen(Fix64(fade.fadeTimeTenths) / Fix64(10));
    if (fade.stepsBeforeSwitch >= 0) {
        EXPECT_EQ(Korvo::currentScreenRole, Role::MainMenuScreen);
        EXPECT_FALSE(Korvo::eventSystemEnabled);
        ASSERT_NE(CameraFade::instance(), nullptr);
        // For a one-second fade the old screen has half a second, 30 steps: it is still current
        // after 29 and replaced on the next. With no fade time the count is 0 and the first step
        // switches.
        world.Step(fade.stepsBeforeSwitch);
        EXPECT_EQ(Korvo::currentScreenRole, Role::MainMenuScreen) << "not before the fade out has run";
        EXPECT_GT(OverlayAlpha(), Fix64(0)) << "fading out to the fade colour";
        world.Step();
    }
    EXPECT_EQ(Korvo::currentScreenRole, Role::OptionsScreen);
    EXPECT_EQ(calls[Role::OptionsScreen]->shown, 1);
    EXPECT_TRUE(Korvo::eventSystemEnabled);
    if (fade.fadesIn) {
        EXPECT_GT(OverlayAlpha(), Fix64(0)) << "fading in from the fade colour";
        // In the case without a fade out nothing runs before these steps, so the fade in has to
        // finish within 40 of the second's 60 steps.
        world.Step(40);
    }
    // This also covers the cases without a fade in, where the overlay has to be gone as soon as
    // the switch is done.
    EXPECT_EQ(CameraFade::instance(), nullptr) << "the overlay is gone after the fade in";
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFade,
                         ::testing::Values(FadeCase{"NoTimeFadingOut", true, true, 0, 0, false},
                                           FadeCase{"NoTimeNoFadeOut", false, true, 0, -1, false},
                                           FadeCase{"OneSecondFadingOut", true, true, 10, 29, true},
                                           FadeCase{"OneSecondNoFadeOut", false, true, 10, -1, true},
                                           FadeCase{"OneSecondIntoAScreenWithoutFadeIn", true, false, 10, 29, false}),
                         [](const auto& fadeCase) { return std::string(fadeCase.param.name); });

TEST_F(KorvoScreensTest, OfTwoStartsDuringOneFadeOutTheLaterWins) {
    StartHubAtTheMainMenu();
    Korvo::StartOptionsScreen(1);
    Korvo::StartCreditsScreen(1);
    // Both switches are due at the 30th step, and 31 steps go one past it. The options screen is
    // shown first and at once replaced by the credits, which leaves it with one show and one hide,
    // and the main menu is hidden just once.
    world.Step(31);
    EXPECT_EQ(Korvo::currentScreenRole, Role::CreditsScreen);
    EXPECT_EQ(calls[Role::OptionsScreen]->shown, 1) << "both switches run";
    EXPECT_EQ(calls[Role::OptionsScreen]->hidden, 1);
    EXPECT_EQ(calls[Role::MainMenuScreen]->hidden, 1);
    EXPECT_EQ(world.scene.Find("Canvas/screens/" + std::to_string(static_cast<int>(Role::OptionsScreen))), nullptr);
}

TEST_F(KorvoScreensTest, TheAfterBattleMenuOpensWithoutFadeAndHidingItTakesTheFinishedBattleDown) {
    // Without a fade out the menu can be replaced within a call.
    Register(Role::MainMenuScreen, true, false);
    StartHubAtTheMainMenu();
    world.StartMatch();
    ASSERT_TRUE(Korvo::simulated.gameRunning);
    EXPECT_EQ(Korvo::currentScreen, nullptr) << "the battle replaced the menu";

    // Ending the game clears gameRunning but leaves the battle standing. That flag decides what
    // hiding a screen does: with it cleared, the battle goes with the menu; with it set, as in the
    // next test, the battle stays.
    Korvo::FireGameEnds(Korvo::GetPlayer1(), Korvo::GetPlayer2());
    Korvo::StartVersusModeAfterBattleScreen();
    EXPECT_EQ(Korvo::currentScreenRole, Role::VersusModeAfterBattleScreen) << "no fade time: at once";
    ASSERT_NE(Korvo::gameEngine, nullptr) << "the battle stays behind the menu";
    ASSERT_NE(Korvo::battleGUI, nullptr);

    Korvo::StartLoadingBattleScreen(0);
    // The after-battle screen was registered with a fade out, so it is hidden on this step, and
    // the engine, the HUD and the fighters go with it.
    world.Step();
    EXPECT_EQ(Korvo::currentScreenRole, Role::LoadingBattleScreen);
    EXPECT_EQ(Korvo::gameEngine, nullptr);
    EXPECT_EQ(Korvo::battleGUI, nullptr);
    EXPECT_EQ(Korvo::p1ControlsScript, nullptr);
    EXPECT_EQ(world.hudCalls().hidden, 1);
    EXPECT_EQ(world.scene.Find("Game"), nullptr);
}

TEST_F(KorvoScreensTest, HidingAScreenDuringARunningGameLeavesTheBattle) {
    Register(Role::MainMenuScreen, true, false);
    StartHubAtTheMainMenu();
    world.StartMatch();
    Korvo::ShowScreen(Korvo::GetOptionsScreen());
    // The same call that takes down a finished battle must spare this one, because the game still
    // runs under the menu.
    Korvo::HideScreen(Korvo::currentScreen);
    EXPECT_NE(Korvo::gameEngine, nullptr);
    EXPECT_NE(Korvo::battleGUI, nullptr);
}

TEST_F(KorvoScreensTest, ReturningToTheMainMenuEndsARunningMatchAtOnce) {
    Register(Role::MainMenuScreen, true, false);
    StartHubAtTheMainMenu();
    world.StartMatch();
    Korvo::ShowScreen(Korvo::GetOptionsScreen()); // a menu over the battle, fading out
    // The pause is set so that the test can see it lifted together with the match.
    Korvo::PauseGame(true);

    Korvo::StartMainMenuScreen(1);
    EXPECT_EQ(Korvo::gameEngine, nullptr) << "the match ends before the fade";
    EXPECT_FALSE(Korvo::simulated.gameRunning);
    EXPECT_FALSE(Korvo::isPaused());
    // The options screen still fades out for 30 of the second's 60 steps, although the match is
    // already gone.
    world.Step(31);
    EXPECT_EQ(Korvo::currentScreenRole, Role::MainMenuScreen);
}

// What to expect when a role has no template: the level and text of the log entry, and the role
// that is current afterwards. No level means that nothing may be reported as not found, and no
// following role means that the hub ends up without a current role.
struct MissingCase {
    Role role;
    std::optional<LogLevel> level;
    const char* message;
    std::optional<Role> then;
};

class MissingScreen : public KorvoScreensTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingScreen, SaysSoAndFallsBack) {
    const MissingCase& missing = GetParam();
    // With no fade out on the main menu, the fallback is complete when StartScreen returns, so the
    // checks need no step.
    Register(Role::MainMenuScreen, true, false);
    StartHubAtTheMainMenu();
    // Without these flags the network and Bluetooth roles would be turned away before their
    // template was looked at.
    Korvo::isNetworkAddonInstalled = Korvo::isBluetoothAddonInstalled = true;
    // The template is cleared after the start, because the hub has to reach the main menu first,
    // even in the case where the main menu is the missing screen.
    TemplateOf(missing.role) = ResourceRef{};

    Korvo::StartScreen(missing.role, 0);
    if (missing.level) {
        EXPECT_TRUE(world.log.Contains(*missing.level, missing.message)) << missing.message;
    } else {
        EXPECT_FALSE(world.log.Contains(LogLevel::Error, "not found"));
        EXPECT_FALSE(world.log.Contains(LogLevel::Information, "not found"));
    }
    EXPECT_EQ(Korvo::currentScreenRole, missing.then);
}

constexpr LogLevel Error = LogLevel::Error;
constexpr LogLevel Info = LogLevel::Information;

// The table shows a pattern: entries logged as errors end without a current screen, while those
// logged as information go on to a substitute, with the credits as the exception. The missing
// intro is passed over without a message. Versus mode falls back to the character selection, the
// congratulations to the credits, and the other story and after-battle screens to the main menu.
INSTANTIATE_TEST_SUITE_P(
    Screens, MissingScreen,
    ::testing::Values(
        MissingCase{Role::IntroScreen, std::nullopt, "", Role::MainMenuScreen},
        MissingCase{Role::MainMenuScreen, Error,
                    "Main Menu Screen not found! Make sure you have set the prefab correctly in the Global Editor",
                    std::nullopt},
        MissingCase{Role::OptionsScreen, Error, "Options Screen not found!", std::nullopt},
        MissingCase{Role::CreditsScreen, Info, "Credits screen not found!", std::nullopt},
        MissingCase{Role::CharacterSelectionScreen, Error, "Character Selection Screen not found!", std::nullopt},
        MissingCase{Role::StageSelectionScreen, Error, "Stage Selection Screen not found!", std::nullopt},
        MissingCase{Role::VersusModeScreen, Info, "Versus Mode Screen not found!", Role::CharacterSelectionScreen},
        MissingCase{Role::VersusModeAfterBattleScreen, Info,
                    "Versus Mode \"After Battle\" Screen not found! Make sure you have set the prefab correctly in "
                    "the Global Editor",
                    Role::MainMenuScreen},
        MissingCase{Role::StoryModeContinueScreen, Info, "Continue Screen not found!", Role::MainMenuScreen},
        MissingCase{Role::StoryModeGameOverScreen, Info, "Game Over Screen not found!", Role::MainMenuScreen},
        MissingCase{Role::StoryModeCongratulationsScreen, Info, "Congratulations Screen not found!",
                    Role::CreditsScreen},
        MissingCase{Role::NetworkGameScreen, Error, "Network Game Screen not found!", std::nullopt},
        MissingCase{Role::HostGameScreen, Error, "Host Game Screen not found!", std::nullopt},
        MissingCase{Role::JoinGameScreen, Error, "Join To Game Screen not found!", std::nullopt},
        MissingCase{Role::ConnectionLostScreen, Error, "Connection Lost Screen not found!", std::nullopt},
        MissingCase{Role::SearchMatchScreen, Error, "Random Match Screen not found!", std::nullopt},
        MissingCase{Role::BluetoothGameScreen, Error, "Bluetooth Game Screen not found!", std::nullopt}));

TEST_F(KorvoScreensTest, AMissingLoadingScreenStartsTheBattleStraightAway) {
    Register(Role::MainMenuScreen, true, false);
    StartHubAtTheMainMenu();
    TemplateOf(Role::LoadingBattleScreen) = ResourceRef{};
    // The selections must be complete before the call, since the missing loading screen leads
    // straight into building the match.
    world.config->player1Character = &world.ann;
    world.config->player2Character = &world.bob;
    world.config->selectedStage = world.config->stages.front();

    Korvo::StartLoadingBattleScreen(0);
    EXPECT_TRUE(world.log.Contains(LogLevel::Information, "Loading Battle Screen not found!"));
    EXPECT_NE(Korvo::battleGUI, nullptr);
    EXPECT_NE(Korvo::p1ControlsScript, nullptr);
}

TEST_F(KorvoScreensTest, WithoutTheNetworkPartTheNetworkScreensLeaveForTheMainMenuAndBluetoothStays) {
    // The options screen gets no fade out, so leaving it below happens within the call.
    Register(Role::OptionsScreen, true, false);
    Register(Role::NetworkGameScreen, true, true);
    Register(Role::BluetoothGameScreen, true, true);
    StartHubAtTheMainMenu();

    Korvo::StartOptionsScreen(0);
    world.Step();
    Korvo::StartBluetoothGameScreen(0);
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "Network Addon not found!"));
    EXPECT_EQ(Korvo::currentScreenRole, Role::OptionsScreen);
    // The refused start must not leave the menu events switched off, or the options screen that
    // stays open would no longer react.
    EXPECT_TRUE(Korvo::eventSystemEnabled);

    Korvo::GoToNetworkGameScreen(0);
    EXPECT_EQ(Korvo::currentScreenRole, Role::MainMenuScreen);

    Korvo::isNetworkAddonInstalled = true;
    // With the network part now present, the open main menu is the reason that this call changes
    // nothing.
    Korvo::StartConnectionLostScreenIfMainMenuNotLoaded(0);
    EXPECT_EQ(Korvo::currentScreenRole, Role::MainMenuScreen) << "not over the main menu";
    Korvo::GoToNetworkGameScreen(0);
    // The main menu was registered with a fade out, so unlike the jump from the options screen
    // this one needs a step.
    world.Step();
    EXPECT_EQ(Korvo::currentScreenRole, Role::NetworkGameScreen);
}

TEST_F(KorvoScreensTest, AScreenOnlyShownIsCurrentWithoutARole) {
    StartHubAtTheMainMenu();
    std::vector<std::pair<KorvoScreen*, KorvoScreen*>> changes;
    const std::function<void(KorvoScreen*, KorvoScreen*)> listener = [&](KorvoScreen* from, KorvoScreen* to) {
        changes.emplace_back(from, to);
    };
    Korvo::OnScreenChanged.Add(Delegate<void(KorvoScreen*, KorvoScreen*)>::Of(listener));
    // Kept for comparing addresses: the menu is replaced by the next call, so the pointer should
    // not be followed after it.
    KorvoScreen* menu = Korvo::currentScreen;
    Korvo::ShowScreen(Korvo::GetCreditsScreen());
    EXPECT_EQ(Korvo::currentScreenRole, std::nullopt);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].first, menu);
    EXPECT_EQ(changes[0].second, Korvo::currentScreen);

    // An unknown template is logged and raises no change event, so the count stays at 1.
    Korvo::ShowScreen(ResourceRef{"screens/Nowhere"});
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "screens/Nowhere"));
    EXPECT_EQ(changes.size(), 1U);
}

} // namespace
} // namespace Korvo3D
