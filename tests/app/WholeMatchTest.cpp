// Whole matches of the default pack: the committed result of a scripted match (the golden
// digest, which every compiler and optimisation level must reproduce), and the sync test over a
// whole match at several depths.

#include "app/HeadlessMatch.h"
#include "app/MatchEventLog.h"
#include "engine/history/FluxSyncTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace Korvo3D {
namespace {

// The match the golden result is of: `korvo --headless --opponents scripted --seed 7`.
HeadlessMatchOptions GoldenMatch() {
    HeadlessMatchOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.opponents = HeadlessOpponents::Scripted;
    options.seed = 7;
    return options;
}

std::string GoldenResult() {
    std::ifstream file(KORVO_SOURCE_DIR "/tests/golden/scripted-match.txt");
    std::string line;
    std::getline(file, line);
    return line;
}

// Plays the match and returns its result line, as the program prints it.
std::string ResultOf(HeadlessMatchOptions options, const FluxSyncTest** sync = nullptr) {
    auto made = HeadlessMatch::Create(std::move(options));
    if (!made.match) {
        return made.errors.empty() ? "not built" : made.errors.front();
    }
    std::ostringstream out;
    MatchEventLog log(out, MatchEventLog::Format::Text);
    made.match->onStep = [&log](std::int64_t) { log.Step(); };
    const HeadlessMatchEnd end = made.match->Run();
    if (sync != nullptr) {
        *sync = made.match->syncTest();
        EXPECT_TRUE(*sync != nullptr && (*sync)->failure().empty()) << ((*sync) ? (*sync)->failure() : "none");
    }
    EXPECT_EQ(end, HeadlessMatchEnd::Decided);
    log.Finish({made.match->winner(), made.match->rounds(), made.match->frames(), HeadlessMatch::StateDigest()});
    std::istringstream lines(out.str());
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        last = line;
    }
    return last;
}

TEST(WholeMatch, AScriptedMatchEndsInTheCommittedResult) {
    const std::string golden = GoldenResult();
    ASSERT_FALSE(golden.empty()) << "tests/golden/scripted-match.txt";
    EXPECT_EQ(ResultOf(GoldenMatch()), golden)
        << "the match or its state changed; if on purpose, commit the new result line";
}

class WholeMatchSyncTest : public ::testing::TestWithParam<int> {};

TEST_P(WholeMatchSyncTest, EveryFrameSimulatesTheSameAgainAndTheMatchIsUnchanged) {
    HeadlessMatchOptions options = GoldenMatch();
    options.syncTestFrames = GetParam();
    const FluxSyncTest* sync = nullptr;
    EXPECT_EQ(ResultOf(std::move(options), &sync), GoldenResult()) << "simulating again changes nothing";
    ASSERT_NE(sync, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Depths, WholeMatchSyncTest, ::testing::Values(1, 8, 29));

} // namespace
} // namespace Korvo3D
