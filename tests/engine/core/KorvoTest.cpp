/*
 * Tests the hub apart from its screens: start-up, pause and timer, the start of rounds and fights,
 * player lookup, network routing, computer opponents and tear-down. The fixture leaves creating
 * the hub to the test, because much of the configuration is read while the hub is created and has
 * to be set before. Nearly everything checked is static state of Korvo, changed through its static
 * functions and heard through its events. Waiting is expressed as delayed actions counted in
 * steps, at 60 steps a second. The last test makes sure that this state goes back to its starting
 * values when the hub is destroyed.
 */
#include "support/HubWorld.h"

#include "engine/core/MultiplayerAPI.h"
#include "engine/core/NullMultiplayerAPI.h"
#include "engine/core/OpponentProvider.h"
#include "fighter/AnimatorControl.h"
#include "fixedmath/FPRandom.h"
#include "input/InputMappingController.h"
#include "input/InputMappingSource.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

using testing::ConnectedService;

using FPLibrary::Fix64;
using testing::HubWorld;

class KorvoTest : public ::testing::Test {
protected:
    HubWorld world;
};

TEST_F(KorvoTest, InitialisationSetsTheClockControllersAndServices) {
    world.config->p2CPUControl = true;
    world.config->_gameSpeed = Fix64::Half;
    // Moves the generator away from its starting state, so that the comparison below can tell
    // whether the hub seeded it again.
    FPLibrary::FPRandom::instance().Next();
    world.CreateHub();

    EXPECT_EQ(Korvo::config, world.config.get());
    EXPECT_EQ(Korvo::_fixedDeltaTime, Fix64(1) / Fix64(60));
    EXPECT_EQ(Korvo::simulated.timeScale, Fix64::Half);
    // A step lasts 1/60 s of real time; at half speed the game advances by 1/120 s. The expected
    // value repeats the same fixed-point operations, so both sides round alike.
    EXPECT_EQ(Korvo::fixedDeltaTime(), Fix64(1) / Fix64(60) * Fix64::Half);
    EXPECT_EQ(FPLibrary::FPRandom::instance().Next(), FPLibrary::FPRandom(1).Next()) << "re-seeded with 1";
    ASSERT_NE(Korvo::fluxCapacitor, nullptr);
    ASSERT_NE(Korvo::p1Controller, nullptr);
    ASSERT_NE(Korvo::p2Controller, nullptr);
    EXPECT_EQ(Korvo::p1Controller->player(), 1);
    EXPECT_EQ(Korvo::p2Controller->player(), 2);
    EXPECT_FALSE(Korvo::GetCPU(1));
    EXPECT_TRUE(Korvo::GetCPU(2));
    EXPECT_EQ(Korvo::p1Controller->inputReferences().size(), 4u);
    ASSERT_NE(Korvo::multiplayerAPI(), nullptr);
    EXPECT_EQ(Korvo::multiplayerAPI()->uuid(), "Korvo") << "no game name: the default identifier";
    EXPECT_FALSE(Korvo::isConnected());
    EXPECT_EQ(Korvo::GetLocalPlayer(), -1);
    EXPECT_TRUE(Korvo::config->selectedLanguage == nullptr) << "no language is marked as the default";
    EXPECT_EQ(Korvo::Language().fight, "Fight!");

    // The controllers ask the hub whether a game runs, is paused, and shows its HUD.
    const ControllerHooks& hooks = Korvo::p1Controller->hooks();
    // The hooks look at the hub when they are called: the same reference answers false here and
    // true below, once the flags have changed.
    EXPECT_FALSE(hooks.GameRunning());
    Korvo::simulated.gameRunning = true;
    Korvo::PauseGame(true);
    EXPECT_TRUE(hooks.GameRunning());
    EXPECT_TRUE(hooks.IsPaused());
    // The running flag was set by hand and no match was built, so there is no HUD to report.
    EXPECT_FALSE(hooks.BattleGUIShown());
}

TEST_F(KorvoTest, AConfigurationWithoutTheRecordsTheHubNeedsRunsOnTheirDefaults) {
    world.config->roundOptions = nullptr;
    world.config->networkOptions = nullptr;
    Korvo& hub = world.CreateHub();
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "The configuration has no round options"));
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "The configuration has no network options"));
    Korvo::ResetTimer();
    // 99 is the timer value of default round options, which stand in for the missing record.
    EXPECT_EQ(Korvo::GetTimer(), Fix64(99));
    // A step has to run through without the network options as well, and it advances the frame
    // count from 0 to 1.
    hub.OnFixedStep();
    EXPECT_EQ(Korvo::currentFrame, 1);
}

TEST_F(KorvoTest, PauseRaisesItsEventOncePerChange) {
    world.CreateHub();
    std::vector<bool> heard;
    std::function<void(bool)> listener = [&](bool paused) { heard.push_back(paused); };
    Korvo::OnGamePaused.Add(Delegate<void(bool)>::Of(listener));

    Korvo::PauseGame(true);
    // A second pause is silent, but a second resume is not: the calls true, true, false, false are
    // heard as true, false, false. A listener must therefore accept a resume without a pause
    // before it.
    Korvo::PauseGame(true);
    EXPECT_TRUE(Korvo::isPaused());
    // Pausing works through the time scale, which is a factor of the step length, so game time
    // stands still while steps go on.
    EXPECT_EQ(Korvo::fixedDeltaTime(), Fix64(0));
    Korvo::PauseGame(false);
    Korvo::PauseGame(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
    // Resuming takes the speed from the configuration, not the speed that was in force before the
    // pause.
    EXPECT_EQ(Korvo::simulated.timeScale, world.config->_gameSpeed);

    Korvo::simulated.timeScale = -Fix64::Half;
    EXPECT_TRUE(Korvo::isPaused()) << "a negative game speed is a pause too";
}

TEST_F(KorvoTest, TheTimerRoundsToTheNearestSecondAndReportsEveryChange) {
    world.CreateHub();
    std::vector<Fix64> heard;
    std::function<void(Fix64)> listener = [&](Fix64 time) { heard.push_back(time); };
    Korvo::OnTimer.Add(Delegate<void(Fix64)>::Of(listener));
    // The whole-second value is rounded rather than cut off, so 41.5 gives 42, while listeners
    // receive the exact 41.5.
    Korvo::SetTimer(Fix64::FromDouble(41.5));
    EXPECT_EQ(Korvo::simulated.intTimer, 42);
    // Changed after the hub was created, which shows that ResetTimer reads the round options at
    // the time of the call.
    world.config->roundOptions->_timer = 60;
    Korvo::ResetTimer();
    EXPECT_EQ(Korvo::GetTimer(), Fix64(60));
    EXPECT_EQ(heard, (std::vector<Fix64>{Fix64::FromDouble(41.5), Fix64(60)}));
}

TEST_F(KorvoTest, GameBeginsOnlyWithAListenerAndEndsWithTheWinner) {
    world.CreateHub();
    world.config->player1Character = &world.ann;
    world.config->player2Character = &world.bob;
    Korvo::FireGameBegins();
    EXPECT_FALSE(Korvo::simulated.gameRunning) << "nobody listens: the game does not count as running";

    std::vector<CharacterInfo*> began;
    std::function<void(CharacterInfo*, CharacterInfo*, StageOptions*)> listener = [&](auto* p1, auto* p2, auto*) {
        began = {p1, p2};
    };
    Korvo::OnGameBegin.Add(Delegate<void(CharacterInfo*, CharacterInfo*, StageOptions*)>::Of(listener));
    Korvo::FireGameBegins();
    EXPECT_TRUE(Korvo::simulated.gameRunning);
    EXPECT_EQ(began, (std::vector<CharacterInfo*>{&world.ann, &world.bob}));

    // Half speed and the cast flag are set so that the resets done at the end of the game become
    // visible.
    Korvo::simulated.timeScale = Fix64::Half;
    Korvo::simulated.newRoundCasted = true;
    // The winner comes first. Bob is player 2, so the flag turns false here and true again when
    // Ann is passed as the winner below.
    Korvo::FireGameEnds(&world.bob, &world.ann);
    EXPECT_FALSE(Korvo::simulated.gameRunning);
    EXPECT_FALSE(Korvo::simulated.newRoundCasted);
    EXPECT_FALSE(Korvo::player1WonLastBattle);
    EXPECT_EQ(Korvo::simulated.timeScale, world.config->_gameSpeed);
    Korvo::FireGameEnds(&world.ann, &world.bob);
    EXPECT_TRUE(Korvo::player1WonLastBattle);
}

TEST_F(KorvoTest, ANewRoundIsCastOnceBothIntroductionsHaveBeenPlayed) {
    world.CreateHub();
    world.config->player1Character = &world.ann;
    world.config->player2Character = &world.bob;
    world.config->selectedStage = world.config->stages.front();
    Korvo::StartGame(0);
    std::vector<int> rounds;
    std::function<void(int)> listener = [&](int round) { rounds.push_back(round); };
    Korvo::OnRoundBegins.Add(Delegate<void(int)>::Of(listener));

    // Neither introduction has been played at this point, and the next call has only player 1's;
    // both calls must leave the events and the action list untouched.
    Korvo::CastNewRound();
    HubWorld::fighter(1).introPlayed = true;
    Korvo::CastNewRound();
    EXPECT_TRUE(rounds.empty());
    EXPECT_TRUE(Korvo::delayedSynchronizedActions.empty());

    HubWorld::fighter(2).introPlayed = true;
    Korvo::CastNewRound();
    // The second call finds the round already cast and does nothing, so there is one event and one
    // scheduled fight.
    Korvo::CastNewRound();
    EXPECT_EQ(rounds, std::vector<int>{1});
    ASSERT_EQ(Korvo::delayedSynchronizedActions.size(), 1u);
    // StartFight follows 120 steps after the announcement, which is 2 seconds at 60 steps a
    // second.
    EXPECT_EQ(Korvo::delayedSynchronizedActions[0], DelayedAction(Action::Of<&Korvo::StartFight>(), 120));

    // Lifts the guard against casting twice. Casting does not advance the round number, so round 1
    // is announced again.
    Korvo::ResetRoundCast();
    Korvo::CastNewRound();
    EXPECT_EQ(rounds, (std::vector<int>{1, 1}));
}

TEST_F(KorvoTest, StartFightAnnouncesTheFightOutsideChallengesAndFreesTheFighters) {
    world.CreateHub();
    std::vector<std::string> alerts;
    std::function<void(const std::string&, CharacterInfo*)> listener = [&](const std::string& text, CharacterInfo*) {
        alerts.push_back(text);
    };
    Korvo::OnNewAlert.Add(Delegate<void(const std::string&, CharacterInfo*)>::Of(listener));
    for (GameMode mode : {GameMode::VersusMode, GameMode::ChallengeMode}) {
        Korvo::gameMode = mode;
        // The locks and the timer are set anew for each mode, so the second pass cannot succeed on
        // what the first one released. Challenge mode is freed in the same way but adds no alert.
        Korvo::simulated.lockInputs = Korvo::simulated.lockMovements = true;
        Korvo::PauseTimer();
        Korvo::StartFight();
        EXPECT_FALSE(Korvo::simulated.lockInputs);
        EXPECT_FALSE(Korvo::simulated.lockMovements);
        EXPECT_FALSE(Korvo::IsTimerPaused());
    }
    EXPECT_EQ(alerts, std::vector<std::string>{"Fight!"});
}

TEST_F(KorvoTest, AFighterStartUpSchedulesItsFightInStepsAndPlayerTwoBeginsTheGame) {
    world.CreateHub();
    // The listener does nothing, but without one FireGameBegins would leave gameRunning false.
    std::function<void(CharacterInfo*, CharacterInfo*, StageOptions*)> listener = [](auto*, auto*, auto*) {};
    Korvo::OnGameBegin.Add(Delegate<void(CharacterInfo*, CharacterInfo*, StageOptions*)>::Of(listener));
    Korvo::OnFighterStarted(1);
    EXPECT_FALSE(Korvo::simulated.gameRunning);
    Korvo::OnFighterStarted(2);
    EXPECT_TRUE(Korvo::simulated.gameRunning);
    // Both fighters add an action of their own, which gives two equal entries. Five seconds at 60
    // steps a second make 300 steps.
    const std::vector<DelayedAction> fiveSeconds(2, DelayedAction(Action::Of<&Korvo::StartFight>(), 300));
    EXPECT_EQ(Korvo::delayedSynchronizedActions, fiveSeconds) << "a synchronized action, not host time";
}

TEST_F(KorvoTest, AFighterStartUpWaitsFiveSecondsOfStepsWhateverTheGameSpeed) {
    world.CreateHub();
    // The delay must come from the unscaled step. Divided by the scaled one, five seconds would be
    // 1200 steps at quarter speed, and at speed 0 there would be no result at all.
    for (const Fix64 speed : {Fix64(1), Fix64::FromDouble(0.25), Fix64(0)}) {
        // Starting a fighter appends to the list, so the entry of the previous speed has to go
        // first.
        Korvo::delayedSynchronizedActions.clear();
        Korvo::simulated.timeScale = speed;
        Korvo::OnFighterStarted(1);
        EXPECT_EQ(Korvo::delayedSynchronizedActions,
                  std::vector<DelayedAction>{DelayedAction(Action::Of<&Korvo::StartFight>(), 300)})
            << "at game speed " << speed.AsDouble();
    }
}

TEST_F(KorvoTest, PlayerNumbersOtherThanOneAndTwoAreIgnored) {
    world.CreateHub();
    world.config->player1Character = &world.ann;
    // The setters drop an unknown number and the getters answer null or false, so neither player's
    // record or flag may change here.
    Korvo::SetPlayer(3, &world.bob);
    Korvo::SetCPU(0, true);
    EXPECT_EQ(Korvo::GetPlayer(3), nullptr);
    EXPECT_EQ(Korvo::GetPlayer(1), &world.ann);
    EXPECT_EQ(Korvo::GetController(3), nullptr);
    EXPECT_EQ(Korvo::GetControlsScript(0), nullptr);
    EXPECT_FALSE(Korvo::GetCPU(0));
    EXPECT_EQ(Korvo::GetController(1), Korvo::p1Controller);
}

TEST_F(KorvoTest, SelectionsByNameLeaveTheSelectionAloneWhenNothingMatches) {
    auto french = std::make_shared<LanguageOptions>();
    french->languageName = "French";
    french->defaultSelection = true;
    // Added before the hub exists, because the default language is picked while the hub starts.
    world.config->languages.push_back(french);
    world.CreateHub();
    EXPECT_EQ(world.config->selectedLanguage, french) << "the default language is selected at start";

    Korvo::SetLanguage("Klingon");
    EXPECT_EQ(world.config->selectedLanguage, french);
    Korvo::SetLanguage("English");
    EXPECT_EQ(world.config->selectedLanguage, world.config->languages.front());
    Korvo::SetStage("Ring");
    EXPECT_EQ(Korvo::GetStage(), world.config->stages.front());
    Korvo::SetStage("Moon");
    EXPECT_EQ(Korvo::GetStage(), world.config->stages.front());
    // Unlike the lookups by name, asking for a challenge index that does not exist throws.
    EXPECT_THROW(Korvo::GetChallenge(0), std::out_of_range);
    // The overload is chosen by the first argument: a button press finds the reference bound to
    // that button, an input type the one for that axis.
    EXPECT_EQ(Korvo::GetInputReference(ButtonPress::Start, world.config->player1_Inputs), "P1Start");
    EXPECT_EQ(Korvo::GetInputReference(InputType::VerticalAxis, world.config->player1_Inputs), "P1Vertical");
    EXPECT_EQ(Korvo::GetInputReference(ButtonPress::Button2, world.config->player1_Inputs), "");
}

TEST_F(KorvoTest, AConnectedSessionRoutesThePlayersByTheSideOfThisDevice) {
    Korvo& hub = world.CreateHub();
    auto& service = hub.sceneObject().AddComponent<ConnectedService>();
    auto& local = hub.sceneObject().AddComponent<KorvoController>();
    auto& remote = hub.sceneObject().AddComponent<KorvoController>();
    Korvo::lanMultiplayerAPI = &service;
    Korvo::localPlayerController = &local;
    Korvo::remotePlayerController = &remote;
    // The service and both controllers are in place, but the flag for the network part is still
    // off, so the ordinary controller is returned.
    EXPECT_EQ(Korvo::GetPlayer1Controller(), Korvo::p1Controller) << "without network play nothing is routed";

    Korvo::isNetworkAddonInstalled = true;
    // The service starts out as a client, and a client plays as player 2: player 1 is then the
    // remote side and player 2 this device.
    EXPECT_EQ(Korvo::GetPlayer1Controller(), &remote);
    EXPECT_EQ(Korvo::GetPlayer2Controller(), &local);
    EXPECT_EQ(Korvo::GetLocalPlayer(), 2);
    EXPECT_EQ(Korvo::GetRemotePlayer(), 1);
    // The roles swap as soon as the state changes, since the routing asks the service on each
    // call. The server is player 1.
    service.state = NetworkState::Server;
    EXPECT_EQ(Korvo::GetPlayer1Controller(), &local);
    EXPECT_EQ(Korvo::GetLocalPlayer(), 1);

    hub.OnQuit();
    EXPECT_TRUE(Korvo::closing);
    EXPECT_EQ(service.destructions, 1) << "the server closes its match on quit";
}

TEST_F(KorvoTest, TheServerNotificationOnlyTouchesTheSessionFlags) {
    Korvo& hub = world.CreateHub();
    // Set beforehand so that the test can see the notification clear it.
    Korvo::disconnecting = true;
    hub.OnServerInitialized();
    EXPECT_FALSE(Korvo::disconnecting);
    EXPECT_TRUE(world.log.Contains(LogLevel::Information, "Server initialized and ready"));
}

// Opponents that record what the hub hands them.
class RecordingOpponents final : public OpponentProvider {
public:
    // Gives no input of its own; it just keeps the last behaviour and information it was handed,
    // without owning them.
    class Opponent final : public AbstractInputController {
    public:
        InputEvents ReadInput(const InputReferences*) override { return InputEvents::Default; }
        SimpleAIBehaviour* behaviour = nullptr;
        AIInfo* info = nullptr;
    };
    bool ruleBased = true;

    // The three factories create the same type, which is what makes the static casts in the
    // setters and in the test valid. The component belongs to the hub's scene object.
    AbstractInputController* AddSimpleAI(SceneObject& hub, int) override { return &hub.AddComponent<Opponent>(); }
    AbstractInputController* AddRandomAI(SceneObject& hub, int) override { return &hub.AddComponent<Opponent>(); }
    AbstractInputController* AddRuleBasedAI(SceneObject& hub, int) override { return &hub.AddComponent<Opponent>(); }
    bool HasRuleBasedAI() const override { return ruleBased; }
    void SetBehaviour(AbstractInputController& simpleAI, SimpleAIBehaviour* behaviour) override {
        static_cast<Opponent&>(simpleAI).behaviour = behaviour;
    }
    void SetAIInformation(AbstractInputController& opponent, AIInfo* info) override {
        static_cast<Opponent&>(opponent).info = info;
    }
};

TEST_F(KorvoTest, OpponentsAreHandedTheirScriptsAndPersonalities) {
    RecordingOpponents opponents;
    // The engine choice, the computer flag and the provider all have to be known when the hub is
    // created, as it picks player 2's opponent then.
    world.config->aiOptions->engine = AIEngine::FuzzyAI;
    world.config->p2CPUControl = true;
    world.CreateHub(&opponents);
    EXPECT_TRUE(Korvo::isAiAddonInstalled);
    EXPECT_EQ(Korvo::p2Controller->cpuController(), Korvo::p2FuzzyAI) << "the rule-based opponent comes first";

    SimpleAIBehaviour script;
    // Selecting the scripted opponent does two things: it hands the script over and makes that
    // opponent the active one in place of the rule-based one.
    Korvo::SetSimpleAI(2, &script);
    EXPECT_EQ(Korvo::p2Controller->cpuController(), Korvo::p2SimpleAI);
    EXPECT_EQ(static_cast<RecordingOpponents::Opponent*>(Korvo::p2SimpleAI)->behaviour, &script);
    EXPECT_TRUE(Korvo::p2SimpleAI->hasReferences()) << "initialised with the player's references";
    Korvo::SetRandomAI(2);
    EXPECT_EQ(Korvo::p2Controller->cpuController(), Korvo::p2RandomAI);

    // The start-up behaviour of the difficulty picks the personality; Any falls back to the first.
    AIInfo* calm = reinterpret_cast<AIInfo*>(&world.ann);
    // Both pointers merely serve as distinguishable marks. They do not point at real information
    // records, so they may be compared but not followed.
    AIInfo* wild = reinterpret_cast<AIInfo*>(&world.bob);
    auto set = [](AIInfo* info, AIBehavior behavior) {
        auto entry = std::make_shared<AIInstructionsSet>();
        entry->aiInfo = info;
        entry->behavior = behavior;
        return entry;
    };
    world.bob.aiInstructionsSet = {set(calm, AIBehavior::Defensive), set(wild, AIBehavior::Aggressive)};
    AIDifficultySettings aggressive;
    aggressive.startupBehavior = AIBehavior::Aggressive;
    auto* fuzzy = static_cast<RecordingOpponents::Opponent*>(Korvo::p2FuzzyAI);
    // The settings ask for Aggressive, and the second entry of Bob's list carries that behaviour,
    // so wild is chosen although calm comes first.
    Korvo::SetFuzzyAI(2, &world.bob, &aggressive);
    EXPECT_EQ(Korvo::p2Controller->cpuController(), fuzzy);
    EXPECT_EQ(fuzzy->info, wild);
    // No settings are passed here, and the first entry, calm, replaces wild.
    Korvo::SetAI(2, &world.bob);
    EXPECT_EQ(fuzzy->info, calm);
    // Without a character there is no list to choose from. The information is then cleared instead
    // of keeping calm from the call before.
    Korvo::SetFuzzyAI(2, nullptr, &aggressive);
    EXPECT_EQ(fuzzy->info, nullptr);

    // Player 1 is human: it gets the opponent but no personality.
    Korvo::SetFuzzyAI(1, &world.bob, &aggressive);
    EXPECT_EQ(static_cast<RecordingOpponents::Opponent*>(Korvo::p1FuzzyAI)->info, nullptr);
}

// An empty listener, there to give the animation events something to lose.
void AnyAnimation(AnimatorAnimationData*) {}

// What the engine keeps per thread outside the hub's own members goes with the hub too: the
// next hub on the thread (the next test, the next scene) starts from what a first one would.
TEST_F(KorvoTest, DestroyingTheHubPutsEveryThreadLocalBackAsBeforeAnyHub) {
    struct TouchUI final : InputMappingTouchUI {
        bool showTouchControls() const override { return true; }
        void SetShowTouchControls(bool) override {}
    };
    struct Configuration final : InputMappingConfiguration {
        bool showInputConfigurationUI() const override { return false; }
        void ShowInputConfigurationUI(std::function<void()>) override {}
    };
    Event<AnimatorAnimationData*>* animationEvents[] = {
        &AnimatorControl::OnAnimationBegin, &AnimatorControl::OnAnimationEnd, &AnimatorControl::OnAnimationLoop};
    Korvo& hub = world.CreateHub();
    world.StartMatch();
    Korvo::StartFight();
    world.Step(3);
    // These values differ from the defaults, so the comparison with a fresh state below would
    // notice a field that was not put back.
    Korvo::simulated.freeCamera = Korvo::simulated.freezePhysics = true;
    Korvo::simulated.normalizedCam = false;
    Korvo::PauseGame(true);
    FPLibrary::FPRandom::instance().Next();
    for (auto* event : animationEvents) {
        event->Add(AnimEvent::Of<&AnyAnimation>());
    }
    InputMappingController::inputSource = std::make_shared<HostInputSource>(nullptr);
    InputMappingController::touchInputUI = std::make_shared<TouchUI>();
    InputMappingController::inputConfiguration = std::make_shared<Configuration>();
    // Confirms that a game really is under way, since otherwise the tear-down would have little to
    // undo.
    ASSERT_TRUE(Korvo::simulated.gameRunning);

    world.scene.Destroy(&hub.sceneObject());
    // Destroying marks the object, and collecting takes it away for good. The world's own pointer
    // is cleared afterwards because it would refer to a hub that no longer exists.
    world.scene.CollectDestroyed();
    world.hub = nullptr;

    EXPECT_EQ(Korvo::KorvoInstance, nullptr);
    EXPECT_TRUE(Korvo::simulated == KorvoSimulatedState{});
    // The generator goes back to seed 1, the same seed the hub sets at start-up, and not to the
    // state the match had reached.
    EXPECT_EQ(FPLibrary::FPRandom::instance().GetState(), FPLibrary::FPRandom(1).GetState());
    for (auto* event : animationEvents) {
        EXPECT_FALSE(event->HasListeners());
    }
    EXPECT_EQ(InputMappingController::inputSource, nullptr);
    EXPECT_EQ(InputMappingController::touchInputUI, nullptr);
    EXPECT_EQ(InputMappingController::inputConfiguration, nullptr);
}

} // namespace
} // namespace Korvo3D
