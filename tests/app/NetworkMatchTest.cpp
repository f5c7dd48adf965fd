/*
 * Plays whole matches between two linked sides over a faulty link and checks that both come to the
 * same end. A test sets the faults and bounds on a LinkedMatch, calls Play, and compares the two
 * results. A side that reached a regular end has a digest of its state, while one that timed out
 * or desynchronized has none and tells why in its final line. Through the hostile callback a test
 * can change the state or hand bytes to the frame loop while the match runs.
 */
#include "app/NetworkMatch.h"

#include "definitions/CharacterInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"
#include "network/InMemoryLink.h"
#include "network/NetworkFluxCapacitor.h"
#include "support/LinkedMatch.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <fstream>
#include <thread>

namespace Korvo3D {
namespace {

using test_support::LinkedMatch;
using test_support::SideResult;

// Each side is checked by itself before the two are compared, because two missing digests or two
// equal error lines would also compare equal.
void ExpectSameEnd(const std::array<SideResult, 2>& results) {
    for (const SideResult& result : results) {
        EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors.front());
        EXPECT_TRUE(result.digest) << result.finalLine;
        // Played to its decision, in the headless match's words.
        EXPECT_TRUE(result.finalLine.starts_with("result: winner player ")) << result.finalLine;
        EXPECT_EQ(result.statistics.failedRollbacks, 0);
    }
    EXPECT_EQ(results[0].finalLine, results[1].finalLine);
    EXPECT_EQ(results[0].digest, results[1].digest);
}

TEST(NetworkMatchTest, BothSidesEndInTheSameStateOverABadLink) {
    struct Case {
        const char* name;
        LinkFaults faults;
    };
    // The faults begin with delay, jitter and loss, and end with the partitions, each a start and
    // an end. The last case is cut off from 3000 to 4500 and must still play to its decision
    // afterwards.
    const Case cases[] = {
        {"perfect", {}},
        {"delay and jitter", {50, 30, 0, 0, 0, {}}},
        {"loss, duplication and reordering", {50, 10, 5, 5, 5, {}}},
        {"heavy loss", {20, 20, 30, 10, 20, {}}},
        {"partition that heals", {30, 0, 2, 0, 2, {{3000, 4500}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedMatch match;
        match.faults = c.faults;
        const auto results = match.Play();
        ExpectSameEnd(results);
        // Rollbacks are demanded only where messages are lost, since without loss the inputs may
        // arrive in time. Either side may be the one that guessed wrong, so the two counts are
        // added.
        if (c.faults.lossPercent > 0) {
            EXPECT_GT(results[0].statistics.rollbacks + results[1].statistics.rollbacks, 0);
        }
    }
}

// A bound on the frames stops an undecided match where both sides stand, in the headless
// match's words for the frame cap.
TEST(NetworkMatchTest, ABoundOnTheFramesStopsBothSidesUndecidedAlike) {
    LinkedMatch match;
    match.faults = {30, 10, 5, 0, 5, {}};
    match.frames = 300;
    const auto results = match.Play();
    for (const SideResult& result : results) {
        // Stopping at the bound is a regular end, so the digest is there although nobody won.
        EXPECT_TRUE(result.digest) << result.finalLine;
        EXPECT_TRUE(result.finalLine.starts_with("result: no winner (")) << result.finalLine;
        // A bound of 300 is reported as 301 frames. The commas on both sides keep a longer number
        // such as 3010 from matching.
        EXPECT_NE(result.finalLine.find(", frames 301, "), std::string::npos) << result.finalLine;
    }
    EXPECT_EQ(results[0].finalLine, results[1].finalLine);
}

TEST(NetworkMatchTest, APartitionThatNeverHealsEndsBothSidesTimedOut) {
    LinkedMatch match;
    match.faults.delayMs = 30;
    // The link goes silent at 2000 and stays so. Neither side can be told of the end by the other,
    // so each has to find the timeout by itself and still give the same reason.
    match.faults.partitions = {{2000, std::numeric_limits<std::int64_t>::max()}};
    match.frames = 1800;
    match.timeoutMs = 2000;
    for (const SideResult& result : match.Play()) {
        EXPECT_FALSE(result.digest);
        EXPECT_EQ(result.reason, DisconnectReason::TimedOut) << DisconnectReasonName(result.reason);
        EXPECT_NE(result.finalLine.find("timed out"), std::string::npos) << result.finalLine;
    }
}

// However the two states part, both sides stop at the same frame, and each side's report names
// it and lists both states, the fields that differ first.
TEST(NetworkMatchTest, AStateThatPartsStopsBothSidesAtTheSameFrame) {
    struct Case {
        const char* name;
        // Called with the frame loop and the step while the match runs. One case changes the state
        // directly, the other hands the loop a message that player 1 never sent.
        std::function<void(NetworkFluxCapacitor&, std::int64_t step)> hostile;
        // The first field that differs, when both sides still hold their states.
        const char* firstDifference;
    };
    const Case cases[] = {
        {"a life changed on one side",
         [](NetworkFluxCapacitor&, std::int64_t step) {
             // Over several steps: a rollback that reloads a frame before one change undoes it.
             if (step >= 200 && step < 210) {
                 // This goes past the inputs, so frames that are simulated again after a rollback
                 // do not repeat the change.
                 Korvo::p1ControlsScript->currentLifePoints -= FPLibrary::Fix64(1);
             }
         },
         "player1.fighter.character.currentLifePoints"},
        // Between two digests: the other side's decision is the only thing to compare.
        {"a decision on a frame this side plays on from",
         [](NetworkFluxCapacitor& loop, std::int64_t step) {
             if (step == 200) {
                 // It claims, as player 1, that the match was decided 47 frames from now. This
                 // side passes that frame without a decision, and that contradiction is what has
                 // to stop both.
                 const StateDigestMessage decided{1, Korvo::currentFrame + 47, 1, NetworkMessageType::MatchDecided};
                 loop.OnMessageReceived(Serialize(decided));
             }
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so the files counted below belong to this match alone.
        test_support::TempDirectory reports;
        LinkedMatch match;
        match.faults.delayMs = 30;
        match.reportDirectory = reports.Path();
        match.hostile = c.hostile;
        const auto results = match.Play();
        for (const SideResult& result : results) {
            EXPECT_FALSE(result.digest);
            EXPECT_NE(result.finalLine.find("desynchronized after frame"), std::string::npos) << result.finalLine;
        }
        // The line names the frame after which the states parted, so equal lines mean that both
        // sides stopped at the same one.
        EXPECT_EQ(results[0].finalLine, results[1].finalLine);
        std::vector<std::filesystem::path> written;
        for (const auto& entry : std::filesystem::directory_iterator(reports.Path())) {
            written.push_back(entry.path());
        }
        // One report for each side. The directory is listed in no particular order, so both files
        // go through the same checks and neither is taken for a certain player's.
        ASSERT_EQ(written.size(), 2u);
        for (const auto& path : written) {
            SCOPED_TRACE(path.string());
            std::ifstream in(path);
            const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(report.starts_with("Desynchronized after frame ")) << report.substr(0, 200);
            // The other side's listing has to arrive even though the match has already stopped.
            // Without it a report could not show both states.
            EXPECT_EQ(report.find("did not arrive"), std::string::npos);
            EXPECT_NE(report.find("State of player 1 "), std::string::npos);
            EXPECT_NE(report.find("State of player 2 "), std::string::npos);
            if (c.firstDifference != nullptr) {
                const std::size_t differ = report.find("Fields that differ");
                ASSERT_NE(differ, std::string::npos);
                // The first field stands on the line after the heading, so the text is cut just
                // behind that line break.
                const std::string first = report.substr(report.find('\n', differ) + 1, 200);
                EXPECT_TRUE(first.starts_with(c.firstDifference)) << first;
            }
        }
    }
}

// Messages the client's frame loop receives as if from the host, none of which may change
// anything: each is dropped and counted, and the match ends as it would have.
TEST(NetworkMatchTest, AHostilePeerIsDroppedAndCounted) {
    const WireOptions wire;
    // Messages go through the real serializer, so each is well formed except for the one thing its
    // case is about.
    auto input = [&](std::int32_t player, std::int64_t ack, std::vector<FrameInputPair> entries) {
        return Serialize(InputBufferMessage{player, 0, ack, std::move(entries)}, wire);
    };
    // Writes a false entry count into a message that has no entries. The receiver has to refuse
    // the count before it reads or reserves anything by it.
    auto withCount = [&](std::int32_t count) {
        auto bytes = input(1, 0, {});
        for (int i = 0; i < 4; ++i) {
            // The count is stored lowest byte first from offset 21, so 2^31 - 1 becomes FF FF FF
            // 7F. The offset follows the wire layout and has to move if a field before the count
            // changes its size.
            bytes[21 + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * i));
        }
        return bytes;
    };
    const FrameInput punch(NetworkButtonPress::Button1, FrameInput::NullSelectedOption);
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>(std::int64_t frame)> bytes;
        MessageDrop drop;
    };
    // The lambdas hold the helpers and the punch by reference, so those have to live until Play
    // has returned.
    const std::vector<Case> cases = {
        {"sent as the client's own player",
         [&](std::int64_t f) {
             return input(2, 0, {{f + 1, punch}});
         },
         MessageDrop::WrongSender},
        {"a count of 2^31 - 1", [&](std::int64_t) { return withCount(std::numeric_limits<std::int32_t>::max()); },
         MessageDrop::EntryCount},
        {"a gap of 2^62",
         [&](std::int64_t f) {
             // The sum still fits into 64 bits, but filling in every frame between the two entries
             // would never come to an end.
             return input(1, 0, {{f, punch}, {f + (std::int64_t{1} << 62), punch}});
         },
         MessageDrop::Gap},
        {"frames far ahead",
         [&](std::int64_t f) {
             return input(1, 0, {{f + 20, punch}});
         },
         MessageDrop::Gap},
        {"an acknowledgement of frames never sent", [&](std::int64_t f) { return input(1, f + 1000, {}); },
         MessageDrop::FrameOutOfRange},
        {"old frames again, with other input",
         [&](std::int64_t f) {
             // The punch differs from what was played on those frames, so accepting it would
             // rewrite history that both sides have already simulated.
             return input(1, 0, {{f - 40, punch}, {f - 39, punch}});
         },
         MessageDrop::Stale},
        {"a seed message",
         [&](std::int64_t) {
             return std::vector<std::uint8_t>{1, 1, 0, 0, 0};
         },
         MessageDrop::UnknownType},
        {"a decision sent as the client's own player",
         [&](std::int64_t f) {
             return Serialize(StateDigestMessage{2, f, 1, NetworkMessageType::MatchDecided});
         },
         MessageDrop::WrongSender},
        {"a state report from the middle of a listing",
         [&](std::int64_t f) {
             // The text is ten bytes longer than one piece, so it is sent in two. Only the last
             // piece is delivered, and the receiver is missing what comes before it.
             auto piece = SerializeStateReport(1, f, std::string(StateReportPieceBytes + 10, 'x')).back();
             return piece;
         },
         MessageDrop::Gap},
        {"cut short",
         [&](std::int64_t) {
             auto b = input(1, 0, {});
             // One byte is missing at the very end, so everything before it still reads as a valid
             // message.
             b.pop_back();
             return b;
         },
         MessageDrop::Truncated},
    };
    LinkedMatch match;
    match.faults = {30, 10, 5, 5, 5, {}};
    match.hostile = [&](NetworkFluxCapacitor& loop, std::int64_t step) {
        const std::int64_t frame = Korvo::currentFrame;
        // One case is sent every 20 steps, starting at step 100: step 100 gives 100 / 20 - 5 = 0,
        // step 120 gives 1, and step 280 gives 9, the last of the ten. The lower bound is tested
        // first because a negative index would become huge in the cast.
        if (step >= 100 && step % 20 == 0 && static_cast<std::size_t>(step / 20 - 5) < cases.size()) {
            const auto bytes = cases[static_cast<std::size_t>(step / 20 - 5)].bytes(frame);
            loop.OnMessageReceived(bytes);
        }
    };
    const auto results = match.Play();
    // Had one of the messages taken effect on the client, the two digests would part.
    ExpectSameEnd(results);
    for (const Case& c : cases) {
        // At least one and not an exact count, because three cases share Gap and two share
        // WrongSender, and the link's own duplicates may add to a counter. The second result is
        // the client's, which received the messages.
        EXPECT_GE(results[1].statistics.drops[static_cast<std::size_t>(c.drop)], 1) << c.name;
    }
}

} // namespace
} // namespace Korvo3D
