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
#include <thread>

namespace Korvo3D {
namespace {

using test_support::LinkedMatch;
using test_support::SideResult;

void ExpectSameEnd(const std::array<SideResult, 2>& results) {
    for (const SideResult& result : results) {
        EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors.front());
        EXPECT_TRUE(result.digest) << result.finalLine;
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
        if (c.faults.lossPercent > 0) {
            EXPECT_GT(results[0].statistics.rollbacks + results[1].statistics.rollbacks, 0);
        }
    }
}

TEST(NetworkMatchTest, APartitionThatNeverHealsEndsBothSidesTimedOut) {
    LinkedMatch match;
    match.faults.delayMs = 30;
    match.faults.partitions = {{2000, std::numeric_limits<std::int64_t>::max()}};
    match.frames = 1800;
    match.timeoutMs = 2000;
    for (const SideResult& result : match.Play()) {
        EXPECT_FALSE(result.digest);
        EXPECT_EQ(result.reason, DisconnectReason::TimedOut) << DisconnectReasonName(result.reason);
        EXPECT_NE(result.finalLine.find("timed out"), std::string::npos) << result.finalLine;
    }
}

TEST(NetworkMatchTest, AStateThatPartsStopsBothSidesAtTheSameFrame) {
    test_support::TempDirectory reports;
    LinkedMatch match;
    match.faults.delayMs = 30;
    match.reportDirectory = reports.Path();
    match.hostile = [](NetworkFluxCapacitor&, std::int64_t step) {
        // Over several steps: a rollback that reloads a frame before one change undoes it.
        if (step >= 200 && step < 210) {
            Korvo::p1ControlsScript->currentLifePoints -= FPLibrary::Fix64(1);
        }
    };
    const auto results = match.Play();
    for (const SideResult& result : results) {
        EXPECT_FALSE(result.digest);
        EXPECT_NE(result.finalLine.find("desynchronized after frame"), std::string::npos) << result.finalLine;
    }
    EXPECT_EQ(results[0].finalLine, results[1].finalLine);
    std::size_t written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(reports.Path())) {
        written += entry.path().filename().string().starts_with("desync-frame-") ? 1U : 0U;
    }
    EXPECT_EQ(written, 2u);
}

// Messages the client's frame loop receives as if from the host, none of which may change
// anything: each is dropped and counted, and the match ends as it would have.
TEST(NetworkMatchTest, AHostilePeerIsDroppedAndCounted) {
    const WireOptions wire;
    auto input = [&](std::int32_t player, std::int64_t ack, std::vector<FrameInputPair> entries) {
        return Serialize(InputBufferMessage{player, 0, ack, std::move(entries)}, wire);
    };
    auto withCount = [&](std::int32_t count) {
        auto bytes = input(1, 0, {});
        for (int i = 0; i < 4; ++i) {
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
             return input(1, 0, {{f - 40, punch}, {f - 39, punch}});
         },
         MessageDrop::Stale},
        {"a seed message",
         [&](std::int64_t) {
             return std::vector<std::uint8_t>{1, 1, 0, 0, 0};
         },
         MessageDrop::UnknownType},
        {"cut short",
         [&](std::int64_t) {
             auto b = input(1, 0, {});
             b.pop_back();
             return b;
         },
         MessageDrop::Truncated},
    };
    LinkedMatch match;
    match.faults = {30, 10, 5, 5, 5, {}};
    match.hostile = [&](NetworkFluxCapacitor& loop, std::int64_t step) {
        const std::int64_t frame = Korvo::currentFrame;
        if (step >= 100 && step % 20 == 0 && static_cast<std::size_t>(step / 20 - 5) < cases.size()) {
            const auto bytes = cases[static_cast<std::size_t>(step / 20 - 5)].bytes(frame);
            loop.OnMessageReceived(bytes);
        }
    };
    const auto results = match.Play();
    ExpectSameEnd(results);
    for (const Case& c : cases) {
        EXPECT_GE(results[1].statistics.drops[static_cast<std::size_t>(c.drop)], 1) << c.name;
    }
}

} // namespace
} // namespace Korvo3D
