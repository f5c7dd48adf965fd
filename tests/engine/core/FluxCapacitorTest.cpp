/*
 * Drives the frame loop through whole matches in a headless world and checks what happens in each
 * step: input reading, frame delay, pausing, the round timer and the way rounds and games are
 * decided. The fixture swaps in a history that records saved frames and subscribes callbacks that
 * collect alerts and winners. Tests then set up a situation, such as a held button or a fighter
 * with no life left, step the world and compare counters and lists. Many of the expected values
 * are step counts, at sixty steps to a second.
 */
#include "support/HubWorld.h"

#include "fighter/ProjectileMoveScript.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using testing::HubWorld;
using testing::StandInFighter;

// Keeps the frames it is asked to save, and trims like a history of that many frames would.
class RecordingHistory final : public FrameHistory {
public:
    // Trimming leaves this list alone, so it shows the frames ever saved while first and count
    // describe what is still held.
    std::vector<std::int64_t> saved;
    std::int64_t first = 0;
    int count = 0;

    void Initialize(std::int64_t firstFrame, int) override {
        first = firstFrame;
        count = 0;
    }
    void SaveFrame(std::int64_t frame, const FluxFrameInput&) override {
        saved.push_back(frame);
        // Derived from the frame number instead of being incremented, so saving a frame a second
        // time does not count it twice. With first at 1, saving frame 3 gives 3 - 1 + 1 = 3.
        count = static_cast<int>(frame - first + 1);
    }
    bool IsEmpty() const override { return count == 0; }
    std::int64_t FirstStoredFrame() const override { return first; }
    // Drops the oldest frame by moving first forward. The false on an empty history tells the
    // caller that nothing is left to trim.
    bool RemoveNextFrame() override {
        if (count == 0) {
            return false;
        }
        ++first;
        --count;
        return true;
    }
};

class FluxCapacitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateHub();
        auto history = std::make_unique<RecordingHistory>();
        // The raw pointer is taken before the move, because the loop owns the history afterwards
        // and the tests still need to read it.
        history_ = history.get();
        Korvo::fluxCapacitor->SetHistory(std::move(history));
        Korvo::OnNewAlert.Add(Delegate<void(const std::string&, CharacterInfo*)>::Of(recordAlert));
        Korvo::OnRoundEnds.Add(Delegate<void(CharacterInfo*, CharacterInfo*)>::Of(recordRoundEnd));
        Korvo::OnGameEnds.Add(Delegate<void(CharacterInfo*, CharacterInfo*)>::Of(recordGameEnd));
    }

    // Holds player 1's first button: the next step samples it and reads it into its frame.
    void HoldButton1() { world.device.held.insert("P1Button1"); }

    FluxPlayerInputBuffer& buffer(int player) {
        return Korvo::fluxCapacitor->PlayerManager().GetPlayer(player)->inputBuffer();
    }

    // Starts a match whose first round is under way.
    void StartFighting() {
        world.StartMatch();
        Korvo::StartFight();
    }

    // Sets the life total and nothing else; the loop notices it during the next step, which is why
    // the tests step before they look for the consequences.
    static void KnockOut(int player) { HubWorld::fighter(player).currentLifePoints = 0; }

    // Steps until the condition holds; false when it does not within the limit.
    bool StepUntil(const std::function<bool()>& condition, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            world.Step();
        }
        return condition();
    }

    HubWorld world;
    RecordingHistory* history_ = nullptr;
    std::vector<std::string> alerts;
    std::vector<std::string> roundWinners; // "" for a draw
    std::vector<std::string> gameWinners;
    std::function<void(const std::string&, CharacterInfo*)> recordAlert =
        [this](const std::string& text, CharacterInfo*) { alerts.push_back(text); };
    std::function<void(CharacterInfo*, CharacterInfo*)> recordRoundEnd = [this](CharacterInfo* winner, CharacterInfo*) {
        roundWinners.push_back(winner != nullptr ? winner->characterName : "");
    };
    std::function<void(CharacterInfo*, CharacterInfo*)> recordGameEnd = [this](CharacterInfo* winner, CharacterInfo*) {
        gameWinners.push_back(winner->characterName);
    };
};

// With no delay, the frame read in a step is the frame simulated in it. After five steps the
// counter is 5, frames 0 to 4 have been saved, and both the input buffer and the history have been
// trimmed to start at frame 3.
TEST_F(FluxCapacitorTest, ALocalGameReadsAndAppliesOneFramePerStep) {
    // A partial tilt of -0.3 has to come back as a full -1 together with the Back button.
    world.device.axes["P1Horizontal"] = -0.3f;
    HoldButton1();
    for (std::int64_t frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(Korvo::currentFrame, frame);
        world.Step();
        bool confirmed = false;
        EXPECT_TRUE(buffer(1).TryCheckIfInputIsConfirmed(frame, confirmed) && confirmed);
        EXPECT_EQ(buffer(1).LastFrame(), frame) << "nothing read ahead";
    }
    EXPECT_EQ(Korvo::currentFrame, 5);
    EXPECT_EQ(history_->saved, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(buffer(1).FirstFrame(), 3) << "trimmed to the frames a rollback may need";
    EXPECT_EQ(history_->FirstStoredFrame(), 3);
    std::optional<FrameInput> input;
    ASSERT_TRUE(buffer(1).TryGetInput(4, input) && input);
    EXPECT_EQ(input->buttons(), NetworkButtonPress::Back | NetworkButtonPress::Button1);
    EXPECT_EQ(input->horizontalAxisRaw(), Fix64(-1)) << "axes are stored as digital input, as configured";
}

// A frame needs the input of both players. Without player 2's controller three steps all stay on
// frame 0, nothing is saved, and player 1's buffer still ends at frame 0 because the stored input
// is not read again. Once the controller is back, a single step completes the frame.
TEST_F(FluxCapacitorTest, AFrameWithoutAPlayersInputIsRetriedAndTheCounterWaits) {
    KorvoController* player2 = Korvo::p2Controller;
    Korvo::p2Controller = nullptr;
    world.Step(3);
    EXPECT_EQ(Korvo::currentFrame, 0);
    EXPECT_TRUE(history_->saved.empty());
    EXPECT_EQ(buffer(1).LastFrame(), 0) << "player 1's frame is read once and kept";

    Korvo::p2Controller = player2;
    world.Step();
    EXPECT_EQ(Korvo::currentFrame, 1);
    EXPECT_EQ(history_->saved, std::vector<std::int64_t>{0});
}

// With a delay of 2 the first step reads up to frame 0 + 2 * 2 = 4. Each later step moves that
// limit by one, so three more steps reach frame 7 while the counter reaches 4.
TEST_F(FluxCapacitorTest, AFrameDelayReadsEachFrameUpToTwiceTheDelayAheadOnce) {
    NetworkOptions& network = *world.config->networkOptions;
    network.applyFrameDelayOffline = true;
    network.frameDelayType = NetworkFrameDelay::Fixed;
    network.defaultFrameDelay = 2;

    HoldButton1();
    world.Step();
    EXPECT_EQ(buffer(1).LastFrame(), 4) << "frames 0 to 4 are read in the first step";
    // Frames 2 to 4 were stored while the button was down, so letting go now must not change them;
    // frame 7 is sampled after the release and holds no button.
    world.device.held.clear();
    world.Step(3);
    EXPECT_EQ(buffer(1).LastFrame(), 7) << "then one new frame per step";
    EXPECT_EQ(Korvo::currentFrame, 4);
    std::optional<FrameInput> input;
    for (std::int64_t frame = 2; frame <= 4; ++frame) {
        ASSERT_TRUE(buffer(1).TryGetInput(frame, input) && input);
        EXPECT_EQ(input->buttons(), NetworkButtonPress::Button1) << "frame " << frame << " is not read again";
    }
    ASSERT_TRUE(buffer(1).TryGetInput(7, input) && input);
    EXPECT_EQ(input->buttons(), NetworkButtonPress::None);
}

// Player 1's controller as a computer opponent would be: it decides in DoFixedUpdate, holding
// Button1 on every odd decision it makes.
class DecidingController final : public AbstractInputController {
public:
    int decisions = 0;
    // Returns the default so that a press can only come from DoFixedUpdate, which ties the stored
    // input to the number of decisions made.
    InputEvents ReadInput(const InputReferences*) override { return InputEvents::Default; }
    void DoFixedUpdate() override {
        ++decisions;
        // The first decision presses the button, the second releases it, the third presses again.
        // The parity of the count therefore tells which decision a stored frame came from.
        inputs().Set(GetInputReference(ButtonPress::Button1), InputEvents(decisions % 2 == 1));
    }
};

// The controllers take their sample right before the loop reads a frame it has not stored: the
// decision of a step is in the frame that step simulates, and a frame stored already (read
// ahead by a delay, or waiting for the other player) takes none.
TEST_F(FluxCapacitorTest, AStepsSampleIsTheInputOfTheFrameItReadsAndStoredFramesTakeNone) {
    NetworkOptions& network = *world.config->networkOptions;
    network.applyFrameDelayOffline = true;
    network.frameDelayType = NetworkFrameDelay::Fixed;
    network.defaultFrameDelay = 1;
    DecidingController deciding;
    AbstractInputController* human = Korvo::p1Controller->humanController();
    Korvo::p1Controller->SetHumanController(&deciding);
    // A frame that is not stored is reported as a failure and then read as not held, so the
    // optional is not dereferenced while empty.
    const auto holds = [this](std::int64_t frame) {
        std::optional<FrameInput> input;
        EXPECT_TRUE(buffer(1).TryGetInput(frame, input) && input) << "frame " << frame;
        return input && HasFlag(input->buttons(), NetworkButtonPress::Button1);
    };

    world.Step();
    EXPECT_EQ(deciding.decisions, 1) << "frames 0 to 2 come from one sample";
    EXPECT_TRUE(holds(0) && holds(1) && holds(2));
    world.Step();
    EXPECT_EQ(deciding.decisions, 2);
    EXPECT_FALSE(holds(3)) << "the second decision feeds the frame read in its step";

    // Without player 2's controller the loop plays the frames player 2 had read ahead, then
    // waits at frame 4 with player 1's frames read up to 6.
    KorvoController* player2 = Korvo::p2Controller;
    Korvo::p2Controller = nullptr;
    // Player 2 had been read up to frame 3, so frames 2 and 3 play and the third step stops at
    // frame 4. Player 1 is read during all three steps, adding frames 4, 5 and 6.
    world.Step(3);
    ASSERT_EQ(Korvo::currentFrame, 4);
    ASSERT_EQ(buffer(1).LastFrame(), 6);
    const int waiting = deciding.decisions;
    world.Step(3);
    EXPECT_EQ(deciding.decisions, waiting) << "nothing new to read while the loop waits";
    // Back: frame 4 plays on what player 1 has; the step after reads frame 7, sampled anew.
    Korvo::p2Controller = player2;
    // The first of these steps simulates frame 4 and needs no sample, as player 1 is stored up to
    // 6. The second is at frame 5, whose limit is 7, and so takes the one new decision.
    world.Step(2);
    EXPECT_EQ(deciding.decisions, waiting + 1);
    EXPECT_EQ(holds(7), deciding.decisions % 2 == 1);
    // The deciding controller is a local of this test, so the original one goes back before it is
    // destroyed.
    Korvo::p1Controller->SetHumanController(human);
}

// Pausing does not stop the frame counter, the history, local actions or the HUD. Synchronized
// actions, the round timer and the fighters stand still, and go on with the first step after the
// pause.
TEST_F(FluxCapacitorTest, APausedFrameStepsOnlyWhatDoesNotDependOnTime) {
    StartFighting();
    Korvo::PauseGame(true);
    int local = 0;
    int synchronized = 0;
    std::function<void()> countLocal = [&] { ++local; };
    std::function<void()> countSynchronized = [&] { ++synchronized; };
    Korvo::DelayLocalAction(Action::Of(countLocal), 1);
    // A delay of one step would run out at once if paused frames counted; it has to survive three
    // of them and run in the first unpaused one.
    Korvo::DelaySynchronizedAction(Action::Of(countSynchronized), 1);
    const Fix64 timer = Korvo::simulated.timer;
    const int hudSteps = world.hudCalls().steps;

    world.Step(3);
    EXPECT_EQ(Korvo::currentFrame, 3);
    EXPECT_EQ(history_->saved.size(), 3u);
    EXPECT_EQ(local, 1);
    EXPECT_EQ(synchronized, 0);
    EXPECT_EQ(world.hudCalls().steps, hudSteps + 3);
    EXPECT_EQ(Korvo::simulated.timer, timer);
    EXPECT_EQ(HubWorld::fighter(1).calls.steps, 0);

    Korvo::PauseGame(false);
    world.Step();
    EXPECT_EQ(synchronized, 1);
    EXPECT_EQ(HubWorld::fighter(1).calls.steps, 1);
    EXPECT_LT(Korvo::simulated.timer, timer);
}

TEST_F(FluxCapacitorTest, TheFightersGetTheirFramesInputsAndLoseTheirDestroyedProjectiles) {
    StartFighting();
    StandInFighter& p1 = HubWorld::fighter(1);
    auto& flying = world.scene.Create("Flying", Korvo::gameEngine).AddComponent<ProjectileMoveScript>();
    auto& spent = world.scene.Create("Spent", Korvo::gameEngine).AddComponent<ProjectileMoveScript>();
    spent.destroyMe = true;
    p1.projectiles = {&flying, &spent};
    HoldButton1();
    world.Step();
    EXPECT_EQ(p1.calls.animationSteps, 1);
    ASSERT_EQ(p1.calls.currentInputs.size(), 1u);
    // Inputs are looked up by the address of their configured reference, so the test takes the
    // pointer from the config itself. The third entry is the one HoldButton1 presses.
    const InputReferences* button1 = world.config->player1_Inputs[2].get();
    ASSERT_NE(p1.calls.currentInputs[0].Find(button1), nullptr);
    EXPECT_TRUE(p1.calls.currentInputs[0].Find(button1)->button);
    // The projectile marked destroyMe is taken out of the fighter's list within the step, while
    // the other stays.
    EXPECT_EQ(p1.projectiles, std::vector<ProjectileMoveScript*>{&flying});
}

TEST_F(FluxCapacitorTest, AnOptionRequestReachesTheHudOnceAtTheNextFrame) {
    StartFighting();
    Korvo::fluxCapacitor->RequestOptionSelection(2, 5);
    // There is no player 3, so this request must not reach the HUD. The list below holds one
    // entry, with the option first and the player second.
    Korvo::fluxCapacitor->RequestOptionSelection(3, 1);
    world.Step();
    EXPECT_FALSE(Korvo::fluxCapacitor->PendingOptionSelection(2));
    world.Step(2);
    EXPECT_EQ(world.hudCalls().options, (std::vector<std::pair<int, int>>{{5, 2}}));
}

// At this speed a step takes 1/60 off the timer. The first step goes from 3 to about 2.98, which
// makes the whole second 2 and ticks. After 60 steps the timer has not yet dropped below 2, and
// step 61 takes it to about 1.98 for the second tick.
TEST_F(FluxCapacitorTest, TheRoundTimerCountsDownAndTicksEachWholeSecond) {
    StartFighting();
    world.config->roundOptions->_timerSpeed = 100;
    Korvo::SetTimer(Fix64(3));
    std::vector<Fix64> ticks;
    std::function<void(Fix64)> tick = [&](Fix64 time) { ticks.push_back(time); };
    Korvo::OnTimer.Add(Delegate<void(Fix64)>::Of(tick));
    world.Step();
    EXPECT_EQ(Korvo::simulated.intTimer, 2) << "3 - 1/60 has fallen below 3";
    world.Step(59);
    EXPECT_EQ(Korvo::simulated.intTimer, 2);
    world.Step();
    EXPECT_EQ(Korvo::simulated.intTimer, 1);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_LT(ticks[1], Fix64(2));

    Korvo::gameMode = GameMode::TrainingRoom;
    const Fix64 frozen = Korvo::simulated.timer;
    world.Step(10);
    EXPECT_EQ(Korvo::simulated.timer, frozen) << "the training room does not run the clock";
}

TEST_F(FluxCapacitorTest, TimeOverGivesTheRoundToTheHigherShareOfLife) {
    struct Case {
        int life1, full1, life2, full2;
        const char* winner;
    };
    const Case cases[] = {
        {500, 1000, 250, 500, ""},     // equal shares, different lives: a draw
        {400, 1000, 600, 1000, "Bob"}, // 0.4 against 0.6
        {900, 1000, 100, 200, "Ann"},
    };
    for (const Case& c : cases) {
        // A new world for each case lets the full life totals be set before the hub is created and
        // the match starts.
        HubWorld round;
        round.ann.lifePoints = c.full1;
        round.bob.lifePoints = c.full2;
        round.CreateHub();
        std::vector<std::string> winners;
        // Reads the winner's name without a null check, which relies on OnRoundEnds not being
        // raised for the draw.
        std::function<void(CharacterInfo*, CharacterInfo*)> ends = [&](CharacterInfo* winner, CharacterInfo*) {
            winners.push_back(winner->characterName);
        };
        int timeOvers = 0;
        std::function<void()> over = [&] { ++timeOvers; };
        Korvo::OnRoundEnds.Add(Delegate<void(CharacterInfo*, CharacterInfo*)>::Of(ends));
        Korvo::OnTimeOver.Add(Delegate<void()>::Of(over));
        round.StartMatch();
        Korvo::StartFight();
        HubWorld::fighter(1).currentLifePoints = c.life1;
        HubWorld::fighter(2).currentLifePoints = c.life2;
        // Less than one step of 1/60 second, so the time is up in the first step. The second step
        // shows that the time-over event is not raised again.
        Korvo::SetTimer(Fix64::FromDouble(0.01));
        round.Step(2);

        EXPECT_EQ(timeOvers, 1);
        EXPECT_TRUE(Korvo::IsTimerPaused());
        EXPECT_TRUE(Korvo::simulated.lockInputs && Korvo::simulated.lockMovements);
        EXPECT_EQ(winners,
                  std::string(c.winner).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.winner})
            << c.life1 << "/" << c.full1 << " against " << c.life2 << "/" << c.full2;
        if (std::string(c.winner).empty()) {
            EXPECT_EQ(Korvo::simulated.currentRound, 1);
            // Long enough for the pause after the draw to pass and the next round to begin, with
            // no round credited to either fighter.
            round.Step(200);
            EXPECT_EQ(Korvo::simulated.currentRound, 2) << "a draw still leads to the next round";
            EXPECT_EQ(HubWorld::fighter(1).roundsWon + HubWorld::fighter(2).roundsWon, 0);
        }
    }
}

// Ann wins two rounds in a row. The first win must not end the game, and the second ends it
// without a third round.
TEST_F(FluxCapacitorTest, BestOfThreeIsDecidedByTwoWins) {
    world.config->roundOptions->slowMotionKO = false;
    StartFighting();
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(Korvo::simulated.currentRound, round);
        KnockOut(2);
        ASSERT_TRUE(StepUntil([&] { return roundWinners.size() == static_cast<std::size_t>(round); }));
        if (round == 1) {
            EXPECT_TRUE(gameWinners.empty());
            // The next round: fighters reset, the fight starts again.
            ASSERT_TRUE(StepUntil([&] { return Korvo::simulated.currentRound == 2; }));
            EXPECT_EQ(HubWorld::fighter(1).calls.resets, std::vector<bool>{true});
            EXPECT_EQ(HubWorld::fighter(2).calls.resets, std::vector<bool>{false});
            // The next round counts as under way once its timer runs; knocking player 2 out sooner
            // would test a different moment than in round one.
            ASSERT_TRUE(StepUntil([&] { return !Korvo::IsTimerPaused(); }));
        }
    }
    EXPECT_EQ(roundWinners, (std::vector<std::string>{"Ann", "Ann"}));
    EXPECT_EQ(gameWinners, std::vector<std::string>{"Ann"});
    EXPECT_EQ(HubWorld::fighter(1).roundsWon, 2);
    EXPECT_EQ(HubWorld::fighter(1).calls.outros, 1);
    EXPECT_TRUE(Korvo::player1WonLastBattle);
    ASSERT_TRUE(StepUntil([] { return Korvo::cameraScript->killCamMove; }));
}

// Calls SetWinner directly, which leaves out the knock-out and its delays. The challenge keeps
// three rounds configured, so there the game can end after one win only because of the challenge
// flag on the winning fighter.
TEST_F(FluxCapacitorTest, ASingleRoundOrAChallengeIsDecidedByOneWin) {
    for (bool challenge : {false, true}) {
        HubWorld match;
        match.config->roundOptions->totalRounds = challenge ? 3 : 1;
        match.CreateHub();
        std::vector<std::string> winners;
        std::function<void(CharacterInfo*, CharacterInfo*)> ends = [&](CharacterInfo* winner, CharacterInfo*) {
            winners.push_back(winner->characterName);
        };
        Korvo::OnGameEnds.Add(Delegate<void(CharacterInfo*, CharacterInfo*)>::Of(ends));
        match.StartMatch();
        HubWorld::fighter(2).runningChallenge = challenge;
        Korvo::fluxCapacitor->SetWinner(Korvo::p2ControlsScript);
        EXPECT_EQ(winners, std::vector<std::string>{"Bob"}) << (challenge ? "challenge" : "one round");
    }
}

TEST_F(FluxCapacitorTest, ADoubleKnockOutIsADrawAndTheNextRoundFollows) {
    world.config->roundOptions->slowMotionKO = false;
    StartFighting();
    KnockOut(1);
    KnockOut(2);
    world.Step();
    EXPECT_EQ(alerts.back(), "K.O.");
    // The K.O. alert comes in the frame of the knock-out, but the draw is announced only after the
    // wait that follows it.
    ASSERT_TRUE(StepUntil([&] { return alerts.back() == "Draw"; }));
    ASSERT_TRUE(StepUntil([&] { return Korvo::simulated.currentRound == 2; }));
    // The recording callback would add an entry even for a null winner, so an empty list shows
    // that the round-end event was not raised at all.
    EXPECT_TRUE(roundWinners.empty());
    EXPECT_EQ(HubWorld::fighter(1).roundsWon + HubWorld::fighter(2).roundsWon, 0);
    EXPECT_EQ(HubWorld::fighter(1).calls.movesKilled, 1);
}

// The decision first waits a second and then looks again every half second while a fighter is in
// the air. After 60 + 90 steps with player 2 airborne nothing has been decided and no move has
// been killed. Once he lands, the next check falls within 30 steps.
TEST_F(FluxCapacitorTest, AKnockOutWaitsInHalfSecondsForBothFightersToLand) {
    world.config->roundOptions->slowMotionKO = false;
    StartFighting();
    HubWorld::fighter(2).physics().grounded = false;
    KnockOut(2);
    world.Step();
    world.Step(60 + 30 * 3); // a second, then three half-second retries
    EXPECT_TRUE(roundWinners.empty());
    EXPECT_EQ(HubWorld::fighter(1).calls.movesKilled, 0);
    HubWorld::fighter(2).physics().grounded = true;
    world.Step(30);
    EXPECT_EQ(roundWinners, std::vector<std::string>{"Ann"});
}

TEST_F(FluxCapacitorTest, AKnockOutBeforeTheFightersOwnStartIsDecidedOnce) {
    world.config->roundOptions->slowMotionKO = false;
    world.StartMatch();
    ASSERT_TRUE(StepUntil([] { return !Korvo::IsTimerPaused(); })) << "the round's fight, two seconds in";
    // Knocked out a second before the fighters' own start (five seconds in) comes due.
    world.Step(240 - static_cast<int>(Korvo::currentFrame));
    KnockOut(2);
    // Runs to frame 400, well past the start due at frame 300. That start must neither announce
    // the fight a second time nor lead to a second decision.
    world.Step(160);
    EXPECT_EQ(roundWinners, std::vector<std::string>{"Ann"});
    EXPECT_EQ(std::count(alerts.begin(), alerts.end(), "Fight!"), 1);
}

// The delays are counted in steps and are not stretched by the slow motion. The speed is still
// 0.25 after 59 steps and back to normal at step 60; the round is open after 239 steps and decided
// at step 240, four seconds of 60 steps.
TEST_F(FluxCapacitorTest, ASlowMotionKnockOutCountsItsDelaysInStepsOfNormalLength) {
    RoundOptions& rounds = *world.config->roundOptions;
    rounds.slowMotionKO = true;
    rounds._slowMoSpeed = Fix64::FromDouble(0.25);
    rounds._slowMoTimer = 1;
    StartFighting();
    KnockOut(2);
    // The frame of the knock-out is the first of each countdown.
    world.Step();
    EXPECT_EQ(Korvo::simulated.timeScale, Fix64::FromDouble(0.25));
    world.Step(58);
    EXPECT_EQ(Korvo::simulated.timeScale, Fix64::FromDouble(0.25));
    world.Step();
    EXPECT_EQ(Korvo::simulated.timeScale, world.config->_gameSpeed) << "back to speed after one second of steps";
    world.Step(239 - 60);
    EXPECT_TRUE(roundWinners.empty());
    world.Step();
    EXPECT_EQ(roundWinners, std::vector<std::string>{"Ann"}) << "decided after four seconds of steps";
}

} // namespace
} // namespace Korvo3D
