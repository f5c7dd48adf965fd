// The menu screens: showing and hiding them, and the starters that move from one to the next
// behind the fade overlay.

#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "fighter/CameraFade.h"
#include "host/Log.h"
#include "host/Scene.h"

#include <array>
#include <string>

namespace Korvo3D {

using FPLibrary::Fix64;

// Holds a value only while the current screen was opened by role: ShowScreen and HideScreen clear
// it, and _StartScreen fills it in once the screen is up.
thread_local std::optional<Korvo::ScreenRole> Korvo::currentScreenRole;
// Off from the start of a fade-out until the pending switch runs, so the screen being left takes
// no events in between.
thread_local bool Korvo::eventSystemEnabled = true;
thread_local bool Korvo::isBluetoothAddonInstalled = false;
// A std::list because the delayed action refers to its entry in place: adding or removing other
// entries never moves it.
thread_local std::list<Korvo::PendingScreenSwitch> Korvo::_pendingScreenSwitches;

namespace {

using ScreenRole = Korvo::ScreenRole;

// Where a role goes when its template is missing.
enum class Fallback { None, MainMenu, StartGame, PlayerVersusPlayer, Credits };
// The optional part of the build a role needs.
enum class AddOn { None, Network, Bluetooth };

// One row says everything _StartScreen and StartScreen need to know about a role, so a new role
// needs a row here and no new branch, unless it brings a new fallback or add-on.
struct RoleRule {
    ScreenRole role;
    // A pointer to member, not a reference: the table is built at compile time, and GetScreen
    // applies it to the configuration in use at the time of the call.
    ResourceRef GameGUI::*screen;
    // Leaving for the role ends any network session first.
    bool disconnects;
    // The level at which missingMessage is logged; it has no effect while the template exists.
    LogLevel severity;
    // Empty: the role goes on to its fallback without a word.
    std::string_view missingMessage;
    // Followed after the old screen has already been hidden, so None leaves no screen up.
    Fallback fallback;
    AddOn addOn;
};

constexpr LogLevel Error = LogLevel::Error;
constexpr LogLevel Info = LogLevel::Information;

// One row per role, in the order of ScreenRole.
constexpr std::array<RoleRule, 18> Rules{{
    {ScreenRole::IntroScreen, &GameGUI::introScreen, true, Info, "", Fallback::MainMenu, AddOn::None},
    {ScreenRole::MainMenuScreen, &GameGUI::mainMenuScreen, true, Error,
     "Main Menu Screen not found! Make sure you have set the prefab correctly in the Global Editor", Fallback::None,
     AddOn::None},
    {ScreenRole::OptionsScreen, &GameGUI::optionsScreen, false, Error,
     "Options Screen not found! Make sure you have set the prefab correctly in the Global Editor", Fallback::None,
     AddOn::None},
    {ScreenRole::CreditsScreen, &GameGUI::creditsScreen, false, Info,
     "Credits screen not found! Make sure you have set the prefab correctly in the Global Editor", Fallback::None,
     AddOn::None},
    {ScreenRole::CharacterSelectionScreen, &GameGUI::characterSelectionScreen, false, Error,
     "Character Selection Screen not found! Make sure you have set the prefab correctly in the Global Editor",
     Fallback::None, AddOn::None},
    {ScreenRole::StageSelectionScreen, &GameGUI::stageSelectionScreen, false, Error,
     "Stage Selection Screen not found! Make sure you have set the prefab correctly in the Global Editor",
     Fallback::None, AddOn::None},
    {ScreenRole::LoadingBattleScreen, &GameGUI::loadingBattleScreen, false, Info,
     "Loading Battle Screen not found! Make sure you have set the prefab correctly in the Global Editor",
     Fallback::StartGame, AddOn::None},
    {ScreenRole::VersusModeScreen, &GameGUI::versusModeScreen, false, Info,
     "Versus Mode Screen not found! Make sure you have set the prefab correctly in the Global Editor",
     Fallback::PlayerVersusPlayer, AddOn::None},
    {ScreenRole::VersusModeAfterBattleScreen, &GameGUI::versusModeAfterBattleScreen, false, Info,
     "Versus Mode \"After Battle\" Screen not found! Make sure you have set the prefab correctly in the Global Editor",
     Fallback::MainMenu, AddOn::None},
    {ScreenRole::StoryModeContinueScreen, &GameGUI::storyModeContinueScreen, false, Info,
     "Continue Screen not found! Make sure you have set the prefab correctly in the Global Editor", Fallback::MainMenu,
     AddOn::None},
    {ScreenRole::StoryModeGameOverScreen, &GameGUI::storyModeGameOverScreen, false, Info,
     "Game Over Screen not found! Make sure you have set the prefab correctly in the Global Editor", Fallback::MainMenu,
     AddOn::None},
    // The story's ending comes next; until the story screens exist, the credits that follow it.
    {ScreenRole::StoryModeCongratulationsScreen, &GameGUI::storyModeCongratulationsScreen, false, Info,
     "Congratulations Screen not found! Make sure you have set the prefab correctly in the Global Editor",
     Fallback::Credits, AddOn::None},
    {ScreenRole::NetworkGameScreen, &GameGUI::networkGameScreen, true, Error,
     "Network Game Screen not found! Make sure you have set the prefab correctly in the Global Editor", Fallback::None,
     AddOn::Network},
    {ScreenRole::HostGameScreen, &GameGUI::hostGameScreen, true, Error,
     "Host Game Screen not found! Make sure you have set the prefab correctly in the Global Editor", Fallback::None,
     AddOn::Network},
    {ScreenRole::JoinGameScreen, &GameGUI::joinGameScreen, true, Error,
     "Join To Game Screen not found! Make sure you have set the prefab correctly in the Global Editor", Fallback::None,
     AddOn::Network},
    {ScreenRole::ConnectionLostScreen, &GameGUI::connectionLostScreen, true, Error,
     "Connection Lost Screen not found! Make sure you have set the prefab correctly in the Global Editor",
     Fallback::None, AddOn::Network},
    {ScreenRole::SearchMatchScreen, &GameGUI::searchMatchScreen, false, Error,
     "Random Match Screen not found! Make sure you have set the prefab correctly in the Global Editor", Fallback::None,
     AddOn::Network},
    {ScreenRole::BluetoothGameScreen, &GameGUI::bluetoothGameScreen, true, Error,
     "Bluetooth Game Screen not found! Make sure you have set the prefab correctly in the Global Editor",
     Fallback::None, AddOn::Bluetooth},
}};

// The role's number is the row's index, with no search and no range check; the static_assert below
// is what makes this hold.
const RoleRule& RuleOf(ScreenRole role) {
    return Rules[static_cast<std::size_t>(role)];
}

// Checks at compile time that row i describes role i and that no role lacks a row. With 18 rows
// the last role, BluetoothGameScreen, must have the value 17. The size test counts on that role
// staying last in the enum.
constexpr bool RulesFollowTheRoles() {
    for (std::size_t i = 0; i < Rules.size(); ++i) {
        if (static_cast<std::size_t>(Rules[i].role) != i) {
            return false;
        }
    }
    return Rules.size() == static_cast<std::size_t>(ScreenRole::BluetoothGameScreen) + 1;
}
static_assert(RulesFollowTheRoles(), "one rule per screen role, in the order of the roles");

} // namespace

// ---- Showing and hiding ----

void Korvo::ShowScreen(const ResourceRef& screen, std::function<void()> nextScreenAction) {
    // An empty reference leaves the current screen and its role as they are.
    if (screen.empty()) {
        return;
    }
    // Null when the call comes through _StartScreen, which hides the old screen first; a direct
    // caller's old screen is not hidden here.
    KorvoScreen* previous = currentScreen;
    // Instantiated before any state changes, so a failure leaves currentScreen and its role
    // untouched.
    const auto made = Scene::Current()->Instantiate(screen, canvas);
    KorvoScreen* shown = made ? made.value->GetComponent<KorvoScreen>() : nullptr;
    if (shown == nullptr) {
        Log::Error("The screen " + screen.path +
                   " cannot be shown: " + (made ? std::string("its template has no screen") : made.error));
        // The template was instantiated but carries no KorvoScreen; the object would otherwise
        // stay on the canvas with nobody holding it.
        if (made) {
            Scene::Current()->Destroy(made.value);
        }
        return;
    }
    // Listeners run while currentScreen still names the previous screen, and before the new one's
    // OnShow.
    if (OnScreenChanged.HasListeners()) {
        OnScreenChanged.Raise(previous, shown);
    }
    currentScreen = shown;
    // The caller gave a template, not a role. _StartScreen sets the role after this returns, so
    // the order of the two matters.
    currentScreenRole.reset();
    // Set before OnShow, so the screen already has its next action when it starts.
    if (nextScreenAction) {
        shown->SetNextScreenAction(std::move(nextScreenAction));
    }
    shown->OnShow();
}

void Korvo::HideScreen(KorvoScreen* screen) {
    if (screen == nullptr) {
        return;
    }
    // OnHide comes first, while the screen's object has not yet been handed to Destroy.
    screen->OnHide();
    Scene::Current()->Destroy(&screen->sceneObject());
    // Nothing may go on stepping a screen that is gone.
    if (screen == currentScreen) {
        currentScreen = nullptr;
        currentScreenRole.reset();
    }
    // The battle GUI is itself a screen that can be hidden here, and this second pointer to it
    // must not outlive it.
    if (screen == battleGUI) {
        battleGUI = nullptr;
    }
    // Leaving the screen after a battle takes the battle down: its HUD, its root and what
    // pointed into it.
    if (!simulated.gameRunning && gameEngine != nullptr) {
        EndGame();
    }
}

const ResourceRef& Korvo::GetScreen(ScreenRole role) {
    // The member pointer needs the raw pointer from get(), as the standard smart pointers have no
    // ->* operator. The result refers into the configuration and is not a copy.
    return config->gameGUI.get()->*RuleOf(role).screen;
}

// ---- Starters ----

void Korvo::StartScreen(ScreenRole role) {
    // The screen after a battle gets a fade time of zero, so _StartScreen skips its fade-in and
    // ends the overlay at once.
    StartScreen(role,
                role == ScreenRole::VersusModeAfterBattleScreen ? Fix64::Zero : config->gameGUI->screenFadeDuration);
}

void Korvo::StartScreen(ScreenRole role, Fix64 fadeTime) {
    const RoleRule& rule = RuleOf(role);
    // Without the network add-on the main menu opens directly, with no fade-out and with the whole
    // fadeTime for its fade-in.
    if (rule.addOn == AddOn::Network && !isNetworkAddonInstalled) {
        Log::Warning("Network Addon not found!");
        _StartScreen(ScreenRole::MainMenuScreen, fadeTime);
        return;
    }
    // Here the current screen simply stays, unlike the network case above.
    if (rule.addOn == AddOn::Bluetooth && !isBluetoothAddonInstalled) {
        Log::Warning("Network Addon not found!");
        return;
    }
    // This may only queue the switch. For the main menu, EndGame below then runs while the old
    // screen is still fading out.
    FadeOutThenStart(role, fadeTime);
    if (role == ScreenRole::MainMenuScreen) {
        // Back at the main menu no match goes on.
        EndGame();
    }
}

void Korvo::FadeOutThenStart(ScreenRole role, Fix64 fadeTime) {
    // The time is shared between the two fades: 1 second gives 0.5 out and 0.5 in. A screen
    // without a fade-out does not pass its half on to the next one.
    const Fix64 half = fadeTime / Fix64(2);
    if (currentScreen != nullptr && currentScreen->hasFadeOut) {
        eventSystemEnabled = false;
        CameraFade::StartAlphaFade(config->gameGUI->screenFadeColor, false, half, Fix64::Zero);
        // The entry keeps the halved time, which becomes the fade-in of the new screen.
        PendingScreenSwitch& pending = _pendingScreenSwitches.emplace_back(PendingScreenSwitch{role, half, false});
        // The delay equals the length of the fade-out, so the screens change places when the
        // overlay has covered the old one.
        DelayLocalAction(Action::Of(pending), half);
        return;
    }
    if (role == ScreenRole::MainMenuScreen) {
        Log::Information("a");
    }
    _StartScreen(role, half);
}

void Korvo::PendingScreenSwitch::operator()() {
    // Every switch asked for before this one runs first.
    for (auto entry = _pendingScreenSwitches.begin(); !done && entry != _pendingScreenSwitches.end(); ++entry) {
        // Entries are run from the oldest up to this one, and the loop ends once this one is done.
        // With A queued before B, if B's action fires first it runs A and then B; A's own action
        // later finds itself done and only removes its entry.
        if (!entry->done) {
            // Marked before the start, so that nothing _StartScreen sets off can run the same
            // entry again.
            entry->done = true;
            eventSystemEnabled = true;
            _StartScreen(entry->role, entry->fadeTime);
        }
    }
    // The entry is this very object: its own delayed action is the last to use it.
    _pendingScreenSwitches.remove_if([this](const PendingScreenSwitch& entry) { return &entry == this; });
}

void Korvo::_StartScreen(ScreenRole role, Fix64 fadeTime) {
    const RoleRule& rule = RuleOf(role);
    // The session is left before the old screen is hidden and before the template is looked up, so
    // it ends even when the new screen turns out to be missing.
    if (rule.disconnects) {
        EnsureNetworkDisconnection();
    }
    HideScreen(currentScreen);
    const ResourceRef& screen = GetScreen(role);
    if (screen.empty()) {
        if (!rule.missingMessage.empty()) {
            Log::Write(rule.severity, rule.missingMessage);
        }
        // The recursion is short: the main menu and the credits, the two roles reached from here,
        // have no fallback of their own.
        switch (rule.fallback) {
        case Fallback::MainMenu:
            _StartScreen(ScreenRole::MainMenuScreen, fadeTime);
            break;
        case Fallback::StartGame:
            _StartGame(fadeTime);
            break;
        case Fallback::PlayerVersusPlayer:
            // No fade time is passed on here, unlike in the other fallbacks.
            StartPlayerVersusPlayer();
            break;
        case Fallback::Credits:
            _StartScreen(ScreenRole::CreditsScreen, fadeTime);
            break;
        case Fallback::None:
            break;
        }
        return;
    }
    ShowScreen(screen);
    // HideScreen cleared currentScreen, so a non-null value means ShowScreen succeeded; after a
    // failure the role stays empty.
    if (currentScreen != nullptr) {
        currentScreenRole = role;
    }
    if (currentScreen != nullptr && currentScreen->hasFadeIn && fadeTime > Fix64::Zero) {
        CameraFade::StartAlphaFade(config->gameGUI->screenFadeColor, true, fadeTime, Fix64::Zero);
    } else {
        // Without a fade-in, the overlay left by the old screen's fade-out has to be ended here,
        // or it would go on covering the new screen.
        CameraFade::Die();
    }
}

void Korvo::StartConnectionLostScreenIfMainMenuNotLoaded(Fix64 fadeTime) {
    // An empty role also counts as different from the main menu, so this goes ahead during a
    // battle with no screen up. KorvoSession calls it after a delay, in which the player may have
    // reached the main menu.
    if (currentScreenRole != ScreenRole::MainMenuScreen) {
        StartConnectionLostScreen(fadeTime);
    }
}

void Korvo::StartStoryModeOpeningScreen() {
    Log::Warning("Story mode is not available in this version");
    StartMainMenuScreen();
}

void Korvo::WonStoryModeBattle() {
    Log::Warning("Story mode is not available in this version");
    StartMainMenuScreen();
}

void Korvo::GoToNetworkGameScreen(Fix64 fadeTime) {
    // Every mode other than Bluetooth leads to the network screen.
    if (multiplayerMode() == MultiplayerMode::Bluetooth) {
        StartBluetoothGameScreen(fadeTime);
    } else {
        StartNetworkGameScreen(fadeTime);
    }
}

} // namespace Korvo3D
