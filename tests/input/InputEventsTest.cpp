/*
 * Pins down how an event derives its held flag from an axis value, and its axis value from a plain
 * button state.
 */
#include "input/InputEvents.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;

TEST(InputEvents, AnAxisIsHeldWheneverItIsOffCentre) {
    EXPECT_EQ(InputEvents(Fix64::FromDouble(-0.0001)).button, true);
    EXPECT_EQ(InputEvents(Fix64(0)).button, false);
    EXPECT_EQ(InputEvents(true), InputEvents(Fix64(0), true));
    EXPECT_EQ(InputEvents(), InputEvents::Default);
}

} // namespace
} // namespace Korvo3D
