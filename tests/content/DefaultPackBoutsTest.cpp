// Whole bouts of the default pack between its computer opponents, as korvo-stats plays them:
// the boxers close in, trade, block, and the rounds end by knock-out.

#include "app/MatchStats.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

TEST(DefaultPackBouts, RandomOpponentsTradeBlockAndKnockEachOtherOut) {
    StatsPlan plan;
    plan.contentDirectory = KORVO_SOURCE_DIR "/content";
    plan.pairings = StatsPairings::RoundRobin;
    plan.seeds = 4;
    plan.threads = 3;
    const StatsResult result = PlayStats(plan);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    MatchTally all;
    for (const PairingStats& pairing : result.pairings) {
        all += pairing.tally;
    }
    ASSERT_GT(all.Rounds(), 0);
    EXPECT_EQ(all.undecided, 0) << "every match is decided";
    EXPECT_GE(all.knockOutRounds * 10, all.Rounds() * 7) << "most rounds end by knock-out";
    EXPECT_GE(all.hits, all.Rounds() * 10) << "punches land";
    EXPECT_GE(all.blocks, all.Rounds() * 2) << "a guard held back blocks some of them";
}

} // namespace
} // namespace Korvo3D
