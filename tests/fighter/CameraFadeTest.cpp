// The screen fade: its timing in steps, its callback, and its removal once transparent; and
// the round fade of a real match, out to black before the next round and back in after it.

#include "fighter/CameraFade.h"
#include "app/HeadlessMatch.h"
#include "engine/core/Korvo.h"
#include "support/GoldenMatch.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;

// Runs fades at 60 steps a second, so that durations in seconds become step counts a test can
// name. The fade is reached through a static instance, which outlives a test unless it is removed.
class CameraFadeTest : public ::testing::Test {
protected:
    CameraFadeTest() : _step(Korvo::_fixedDeltaTime) { Korvo::SetFixedDeltaTime(Fix64::One / Fix64(60)); }
    // Die removes an overlay the test may leave, since a finished fade-out stays up, and the step
    // length found at the start is put back for the tests that follow.
    ~CameraFadeTest() override {
        CameraFade::Die();
        Korvo::SetFixedDeltaTime(_step);
    }

    // Counts from 1 and returns the step in which the callback first ran, or -1 if it had not by
    // `limit`. `calls` must be 0 on entry, or the first step is taken for the end. The instance is
    // fetched anew each step because a completed fade-in removes it.
    static int StepsUntilFinished(int& calls, int limit) {
        for (int step = 1; step <= limit; ++step) {
            if (CameraFade* fade = CameraFade::instance()) {
                fade->DoFixedUpdate();
            }
            if (calls > 0) {
                return step;
            }
        }
        return -1;
    }

private:
    Fix64 _step;
};

TEST_F(CameraFadeTest, AFadeOutReachesItsColourAfterItsDurationAndAFadeInEndsByRemovingTheOverlay) {
    int calls = 0;
    CameraFade::StartAlphaFade({0, 0, 0, 1}, false, Fix64(2), Fix64::Zero, [&] { ++calls; });
    ASSERT_NE(CameraFade::instance(), nullptr);
    EXPECT_EQ(CameraFade::instance()->currentColor().a, 0);
    EXPECT_NEAR(StepsUntilFinished(calls, 200), 120, 1) << "two seconds of steps";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CameraFade::instance()->currentColor().a, 1);

    calls = 0;
    CameraFade::StartAlphaFade({0, 0, 0, 1}, true, Fix64(1), Fix64::Zero, [&] { ++calls; });
    EXPECT_NEAR(StepsUntilFinished(calls, 200), 60, 1);
    EXPECT_EQ(CameraFade::instance(), nullptr) << "gone once transparent";
}

// With no duration the callback runs inside StartAlphaFade itself, before any DoFixedUpdate.
TEST_F(CameraFadeTest, NoDurationEndsAtOnceAndStillCallsBack) {
    int calls = 0;
    CameraFade::StartAlphaFade({1, 1, 1, 1}, false, Fix64::Zero, Fix64::Zero, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    ASSERT_NE(CameraFade::instance(), nullptr);
    EXPECT_EQ(CameraFade::instance()->currentColor().a, 1);
    CameraFade::StartAlphaFade({1, 1, 1, 1}, true, Fix64::Zero, Fix64::Zero, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(CameraFade::instance(), nullptr);
}

TEST(RoundFade, TheScreenFadesOutBeforeTheNextRoundAndBackInAfterIt) {
    auto match = std::move(HeadlessMatch::Create(testing::GoldenMatchOptions()).match);
    ASSERT_TRUE(match);
    float darkest = 0;
    std::int64_t secondRoundAt = -1;
    // Runs on for 120 frames after the second round is seen: noticed at frame 1000, the loop ends
    // at 1120. If the match ends before that round, secondRoundAt stays -1.
    while (match->Step() && (secondRoundAt < 0 || match->frames() < secondRoundAt + 120)) {
        if (const CameraFade* fade = CameraFade::instance()) {
            darkest = std::max(darkest, fade->currentColor().a);
        }
        if (secondRoundAt < 0 && match->rounds() == 2) {
            secondRoundAt = match->frames();
        }
    }
    ASSERT_GE(secondRoundAt, 0) << "the match reached its second round";
    EXPECT_GT(darkest, 0.9f) << "faded out between the rounds";
    EXPECT_EQ(CameraFade::instance(), nullptr) << "and back in once the round began";
}

} // namespace
} // namespace Korvo3D
