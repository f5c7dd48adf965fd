// The stats program's engine: counting a match from its events, and playing many matches of
// the default pack on several threads.

#include "app/MatchStats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace Korvo3D {
namespace {

using ::testing::HasSubstr;

// Without fields an event carries an empty object. A default json value would be null, on which
// the library's value() throws.
MatchEvent Event(std::string name, std::int64_t frame,
                 nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
    return {std::move(name), frame, "", std::move(fields)};
}

// The event that closes a match. An undecided one has a null winner, and a decided one names
// player 1. It carries no frame of its own, as the length of the match is one of its fields.
MatchEvent Result(bool decided, std::int64_t frames) {
    nlohmann::ordered_json fields;
    fields["winner"] = decided ? nlohmann::ordered_json{{"player", 1}} : nlohmann::ordered_json();
    fields["frames"] = frames;
    return {"result", std::nullopt, "", fields};
}

// Ends are counted by round and not by event. Two knock-outs before one draw are a single
// knock-out round, while a round winner between them makes two.
TEST(MatchTally, CountsHowEachRoundEndedAndWhoWon) {
    struct Case {
        const char* name;
        std::vector<MatchEvent> events;
        int knockOuts, timeOvers, drawn, undecided;
        std::array<int, 2> roundWins, matchWins;
    };
    // The numbers stand in the order of the struct. In the last row both rounds run out of time,
    // one is drawn and one goes to player 2, and the match is still undecided because its result
    // names no winner.
    const std::vector<Case> cases = {
        {"a double knock-out is one drawn round",
         {Event("knockOut", 500, {{"player", 1}}), Event("knockOut", 500, {{"player", 2}}), Event("roundDraw", 500),
          Result(false, 900)},
         1,
         0,
         1,
         1,
         {0, 0},
         {0, 0}},
        {"knock-outs in two rounds are two",
         {Event("knockOut", 500, {{"player", 2}}), Event("roundWinner", 560, {{"player", 1}}),
          Event("knockOut", 900, {{"player", 2}}), Event("roundWinner", 960, {{"player", 1}}),
          Event("matchWinner", 960, {{"player", 1}}), Result(true, 961)},
         2,
         0,
         0,
         0,
         {2, 0},
         {1, 0}},
        {"time over, drawn and won",
         {Event("timeOver", 3600), Event("roundDraw", 3600), Event("timeOver", 7200),
          Event("roundWinner", 7200, {{"player", 2}}), Result(false, 8000)},
         0,
         2,
         1,
         1,
         {0, 1},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchTally tally;
        for (const MatchEvent& event : c.events) {
            tally.Add(event);
        }
        EXPECT_EQ(tally.knockOutRounds, c.knockOuts);
        EXPECT_EQ(tally.timeOverRounds, c.timeOvers);
        EXPECT_EQ(tally.drawnRounds, c.drawn);
        EXPECT_EQ(tally.undecided, c.undecided);
        EXPECT_EQ(tally.roundWins, c.roundWins);
        // The second case names its winner in a matchWinner event and again in the result, and
        // must still count one win.
        EXPECT_EQ(tally.matchWins, c.matchWins);
        // The result event is what counts the match, and each case has exactly one.
        EXPECT_EQ(tally.matches, 1);
    }
}

// An event of another kind, such as roundBegins, adds to none of the strikes. The frames come from
// the result alone, so they sum to 100 + 100 and the frames of the single events do not matter.
TEST(MatchTally, CountsStrikesAndSumsMatches) {
    MatchTally first;
    for (const char* name : {"hit", "hit", "block", "parry", "roundBegins"}) {
        first.Add(Event(name, 10));
    }
    first.Add(Event("knockDown", 20, {{"player", 2}, {"life", 14.5}}));
    // A fall with no life left is not counted, so each match has one knock-down and the two
    // together have two.
    first.Add(Event("knockDown", 30, {{"player", 2}, {"life", 0}})); // the knock-out's fall
    first.Add(Result(true, 100));
    MatchTally both = first;
    both += first;
    EXPECT_EQ(both.hits, 4);
    EXPECT_EQ(both.blocks, 2);
    EXPECT_EQ(both.parries, 2);
    EXPECT_EQ(both.knockDowns, 2);
    EXPECT_EQ(both.matches, 2);
    EXPECT_EQ(both.frames, 200);
}

// The caller chooses only the threads, so two plans from here describe the same matches. Two seeds
// give each pairing the two matches that are checked below.
StatsPlan SmallPlan(int threads) {
    StatsPlan plan;
    plan.contentDirectory = KORVO_SOURCE_DIR "/content";
    plan.pairings = StatsPairings::RoundRobin;
    plan.seeds = 2;
    plan.firstSeed = 5;
    plan.rounds = 1;
    plan.roundTimer = FPLibrary::Fix64(20);
    plan.frameCap = 60 * 60 * 2;
    plan.threads = threads;
    return plan;
}

// Matches may finish in another order on several threads, so the results have to be put together
// in an order that does not depend on it.
TEST(MatchStats, TheTableIsTheSameOnOneThreadOrMany) {
    const StatsResult alone = PlayStats(SmallPlan(1));
    const StatsResult together = PlayStats(SmallPlan(3));
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(alone.errors.empty()) << alone.errors.front();
    ASSERT_TRUE(together.errors.empty()) << together.errors.front();
    EXPECT_EQ(together.threads, 3);
    // Each boxer meets each other one once and never itself: 3 x 2 / 2 = 3.
    ASSERT_EQ(alone.pairings.size(), 3u) << "three boxers meet in three pairings";
    std::ostringstream one, many;
    PrintStatsTable(one, SmallPlan(1), alone);
    // Printed with the one-thread plan as well, so that a difference can only come from the
    // results.
    PrintStatsTable(many, SmallPlan(1), together);
    // Only the heading, which names the threads, differs.
    const auto body = [](const std::string& table) { return table.substr(table.find('\n')); };
    // The text is compared from the first line break on, which covers every printed row of the
    // table.
    EXPECT_EQ(body(one.str()), body(many.str()));
    for (const PairingStats& pairing : together.pairings) {
        SCOPED_TRACE(pairing.ids[0] + " v " + pairing.ids[1]);
        EXPECT_EQ(pairing.tally.matches, 2);
        // A match ends with a win for one side or undecided, so the three counts add up to the two
        // seeds.
        EXPECT_EQ(pairing.tally.matchWins[0] + pairing.tally.matchWins[1] + pairing.tally.undecided, 2);
        EXPECT_GE(pairing.tally.Rounds(), 2) << "every match played its round to an end";
    }
    EXPECT_THAT(one.str(), HasSubstr("Ada Reyes v Bruno Kane"));
    EXPECT_THAT(one.str(), HasSubstr("Mika Sato"));
}

TEST(MatchStats, APackThatDoesNotLoadIsReported) {
    StatsPlan plan = SmallPlan(1);
    plan.contentDirectory = "/nonexistent/pack";
    // The failure comes back in the result and not as an exception, and no pairing is listed
    // beside it.
    const StatsResult result = PlayStats(plan);
    ASSERT_FALSE(result.errors.empty());
    EXPECT_THAT(result.errors.front(), HasSubstr("pack: (root): no such directory"));
    EXPECT_TRUE(result.pairings.empty());
}

} // namespace
} // namespace Korvo3D
