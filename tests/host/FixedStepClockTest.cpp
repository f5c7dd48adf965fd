#include "host/FixedStepClock.h"
#include "host/RealTimeClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace Korvo3D {

TEST(FixedStepClockTest, RealTimeStepsFollowTheClockWithoutDrift) {
    ManualRealTimeClock time(1000);
    RealTimeFixedStepClock steps(time, 60);
    EXPECT_EQ(steps.TakeDueSteps(), 0); // the first call only starts the count
    int total = 0;
    // An hour of frames at an awkward rate: the total is exact, whatever the rounding of each.
    for (int frame = 0; frame < 144 * 3600; ++frame) {
        time.Advance(1.0 / 144);
        total += steps.TakeDueSteps();
    }
    EXPECT_NEAR(total, 60 * 3600, 1);
}

TEST(FixedStepClockTest, RealTimeBacklogIsCappedAndDropped) {
    ManualRealTimeClock time;
    RealTimeFixedStepClock steps(time, 60, 5);
    steps.TakeDueSteps();
    time.Advance(2.0); // a two-second stall
    EXPECT_EQ(steps.TakeDueSteps(), 5);
    EXPECT_EQ(steps.TakeDueSteps(), 0);
    time.Advance(1.0 / 60);
    EXPECT_EQ(steps.TakeDueSteps(), 1);
}

TEST(FixedStepClockTest, ManualClocksMoveOnlyWhenTold) {
    ManualFixedStepClock steps;
    EXPECT_EQ(steps.TakeDueSteps(), 0);
    steps.AddSteps(2);
    steps.AddSteps(1);
    EXPECT_EQ(steps.TakeDueSteps(), 3);
    EXPECT_EQ(steps.TakeDueSteps(), 0);

    ManualRealTimeClock time(5);
    time.Advance(-1);
    time.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(time.Now(), 5);
    time.Advance(0.5);
    EXPECT_EQ(time.Now(), 5.5);
}

} // namespace Korvo3D
