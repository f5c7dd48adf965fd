// A rollback on the default pack's scripted match, once the match has warmed up: the load of an
// earlier frame and the frames simulated again allocate nothing, whatever the boxers do in them.

#include "app/HeadlessMatch.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "engine/history/FluxSyncTest.h"
#include "support/AllocationCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using testing::AllocationCount;

// The intros are over and the boxers trade punches from here on.
constexpr int kWarmUpFrames = 400;
constexpr int kDeepest = 8;

TEST(RollbackAllocationTest, ARollbackOfOneOrEightFramesAllocatesNothingOnceTheMatchIsWarm) {
    HeadlessMatchOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.opponents = HeadlessOpponents::Scripted;
    options.seed = 7;
    options.syncTestFrames = kDeepest; // the history holds the frames a rollback of 8 goes back to
    auto made = HeadlessMatch::Create(options);
    ASSERT_TRUE(made.match) << (made.errors.empty() ? "" : made.errors.front());
    HeadlessMatch& match = *made.match;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        ASSERT_TRUE(match.Step());
    }

    for (const int depth : {1, kDeepest}) {
        SCOPED_TRACE("a rollback of " + std::to_string(depth));
        std::vector<std::string> allocating;
        std::size_t mostSpawned = 0;
        for (int i = 0; i < 600; ++i) {
            ASSERT_TRUE(match.Step());
            const std::int64_t current = Korvo::currentFrame;
            const std::uint64_t before = AllocationCount();
            ASSERT_TRUE(Korvo::fluxCapacitor->RollbackTo(current - depth, current - 1));
            const std::uint64_t allocations = AllocationCount() - before;
            ASSERT_EQ(Korvo::currentFrame, current);
            if (allocations != 0) {
                allocating.push_back("frame " + std::to_string(current) + ": " + std::to_string(allocations));
            }
            mostSpawned = std::max(mostSpawned, Korvo::instantiatedObjects.size());
        }
        EXPECT_GT(mostSpawned, 0u) << "the frames simulated again spawn hit effects";
        EXPECT_TRUE(allocating.empty()) << allocating.size() << " rollbacks allocate, the first at "
                                        << allocating.front();
    }
    EXPECT_TRUE(match.syncTest()->failure().empty()) << match.syncTest()->failure();
}

} // namespace
} // namespace Korvo3D
