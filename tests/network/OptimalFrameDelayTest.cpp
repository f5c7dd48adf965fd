#include "network/NetworkFluxCapacitor.h"

#include <gtest/gtest.h>

#include <limits>

namespace Korvo3D {
namespace {

TEST(OptimalFrameDelayTest, HalfTheRoundTripInFramesAndOneMoreWithinTheBounds) {
    struct Case {
        std::int64_t ping;
        int fps;
        int minimum;
        int maximum;
        int delay;
    };
    const Case cases[] = {
        {100, 60, 0, 30, 4}, // 3 frames of 50 ms, and one
        {100, 60, 4, 30, 4},
        {0, 60, 0, 30, 1},
        {0, 60, 4, 30, 4},     // clamped up
        {17, 60, 0, 30, 2},    // 0.51 frames round up
        {1000, 60, 4, 10, 10}, // clamped down
        {-50, 60, 0, 30, 1},   // a negative round trip counts as none
        {std::numeric_limits<std::int32_t>::min(), 60, 0, 30, 1},
        {std::numeric_limits<std::int64_t>::max(), 60, 0, 30, 30},
        {100, 0, 3, 30, 3}, // no frame rate: no division by it
        {100, 60, 8, 2, 8}, // a maximum below the minimum
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OptimalFrameDelay(c.ping, c.fps, c.minimum, c.maximum), c.delay)
            << "ping " << c.ping << " fps " << c.fps << " bounds " << c.minimum << "-" << c.maximum;
    }
}

} // namespace
} // namespace Korvo3D
