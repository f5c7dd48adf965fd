/*
 * Runs two complete engines at once, one per thread, and checks that each ends with results of its
 * own. Both threads go through the same function and meet at one barrier before the first step and
 * again after each step, so neither gets more than a step ahead. The outcomes are plain copies,
 * compared only after both threads have joined.
 */
#include "support/HubWorld.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using testing::HubWorld;

struct Outcome {
    std::int64_t frame = 0;
    int round = 0;
    int roundsWonByAnn = 0;
    int fightAlerts = 0;
    std::size_t pendingActions = 0;
    Fix64 timer;
    std::vector<std::string> unlocked;
};

// One engine on the calling thread, stepped in lockstep with the other: anything the two
// shared would show in the other's outcome.
Outcome RunEngine(int knockOutAt, const std::string& unlocked, std::barrier<>& together) {
    HubWorld world;
    world.config->roundOptions->slowMotionKO = false;
    world.CreateHub();
    Outcome outcome;
    std::function<void(const std::string&, CharacterInfo*)> alert = [&](const std::string& text, CharacterInfo*) {
        // The comparison adds 1 or 0, so other alerts leave the count unchanged.
        outcome.fightAlerts += text == "Fight!";
    };
    Korvo::OnNewAlert.Add(Delegate<void(const std::string&, CharacterInfo*)>::Of(alert));
    Korvo::UnlockCharacterInVersusMode(unlocked == "Ann" ? &world.ann : &world.bob);
    world.StartMatch();
    together.arrive_and_wait();
    for (int step = 0; step < 400; ++step) {
        // Passing -1 means no step matches, so that run has no knockout.
        if (step == knockOutAt) {
            HubWorld::fighter(2).currentLifePoints = 0;
        }
        world.Step();
        // Both threads must arrive equally often, 401 times each; a thread that left the loop
        // early would leave the other blocked here.
        together.arrive_and_wait();
    }
    outcome.frame = Korvo::currentFrame;
    outcome.round = Korvo::simulated.currentRound;
    outcome.roundsWonByAnn = HubWorld::fighter(1).roundsWon;
    outcome.pendingActions = Korvo::delayedSynchronizedActions.size();
    outcome.timer = Korvo::simulated.timer;
    outcome.unlocked = Korvo::unlockedCharactersInVersusMode;
    return outcome;
}

TEST(KorvoThreadsTest, TwoHubsOnTwoThreadsDoNotShareTheirState) {
    std::barrier together(2);
    Outcome fighting;
    Outcome idle;
    std::thread first([&] { fighting = RunEngine(150, "Ann", together); });
    std::thread second([&] { idle = RunEngine(-1, "Bob", together); });
    first.join();
    second.join();

    EXPECT_EQ(fighting.frame, 400);
    EXPECT_EQ(idle.frame, 400);
    // Player 2's life is emptied at step 150, which leaves 250 steps for the round to be won and
    // round 2 to begin.
    EXPECT_EQ(fighting.roundsWonByAnn, 1);
    EXPECT_EQ(idle.roundsWonByAnn, 0);
    EXPECT_EQ(fighting.round, 2);
    EXPECT_EQ(idle.round, 1);
    EXPECT_EQ(idle.fightAlerts, 1);
    EXPECT_NE(fighting.timer, idle.timer);
    EXPECT_EQ(fighting.unlocked, std::vector<std::string>{"Ann"});
    EXPECT_EQ(idle.unlocked, std::vector<std::string>{"Bob"});
}

} // namespace
} // namespace Korvo3D
