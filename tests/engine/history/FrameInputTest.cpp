/*
 * Pins down how a FrameInput keeps its two axes and its button bits in agreement, and how it
 * compares, hashes and prints. The constructors take either axes with buttons or buttons alone,
 * and the direction bits follow from the axes in the first form and set them in the second.
 * Equality looks at the exact axis values, while the hash sees only their direction through the
 * bits.
 */
#include "engine/history/FrameInput.h"

#include <gtest/gtest.h>

#include <unordered_set>

using FPLibrary::Fix64;

namespace Korvo3D {

namespace {

using N = NetworkButtonPress;

} // namespace

TEST(FrameInput, TheDirectionBitsAlwaysMirrorTheAxes) {
    struct Case {
        const char* what;
        FrameInput input;
        Fix64 horizontal;
        Fix64 vertical;
        NetworkButtonPress buttons;
    };
    const Fix64 half = Fix64::Half;
    // Only the sign of an axis decides its bit: 0.5 gives Forward just as 1 would. Without axes, a
    // bit gives a full 1 or -1, and Forward with Back gives 0 and clears both bits.
    const Case cases[] = {
        {"axes set the bits", FrameInput(half, Fix64(-1), N::Button1, 3), half, Fix64(-1),
         N::Forward | N::Down | N::Button1},
        {"stale bits are cleared", FrameInput(Fix64(), Fix64(), N::Forward | N::Up | N::Start, 0), 0, 0, N::Start},
        {"bits contradicting the axes are replaced", FrameInput(Fix64(-1), Fix64(1), N::Forward | N::Down, 0), -1, 1,
         N::Back | N::Up},
        {"bits give the axes", FrameInput(N::Back | N::Down | N::Button12, 0), -1, -1, N::Back | N::Down | N::Button12},
        {"opposite bits cancel", FrameInput(N::Forward | N::Back | N::Up, FrameInput::NullSelectedOption), 0, 1, N::Up},
        {"neutral", FrameInput(), 0, 0, N::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.input.horizontalAxisRaw(), c.horizontal) << c.what;
        EXPECT_EQ(c.input.verticalAxisRaw(), c.vertical) << c.what;
        EXPECT_EQ(c.input.buttons(), c.buttons) << c.what;
    }
    EXPECT_EQ(FrameInput(half, Fix64(-1), N::Button1, 3).selectedOption(), 3);
    EXPECT_EQ(FrameInput().selectedOption(), FrameInput::NullSelectedOption);
    EXPECT_EQ(FrameInput::NullSelectedOption, -128);
}

TEST(FrameInput, EqualityComparesEverythingTheHashOnlyButtonsAndOption) {
    const FrameInput base(Fix64::Half, Fix64(), N::Button2, 1);
    const FrameInput otherAxis(Fix64(1), Fix64(), N::Button2, 1);
    EXPECT_EQ(base, FrameInput(base));
    EXPECT_TRUE(base.Equals(FrameInput(Fix64::Half, Fix64(), N::Button2, 1)));
    EXPECT_NE(base, otherAxis);
    // Axes of 0.5 and 1 both set Forward, so two unequal inputs share a hash.
    EXPECT_EQ(base.GetHashCode(), otherAxis.GetHashCode());
    EXPECT_NE(base, FrameInput(Fix64::Half, Fix64(), N::Button2, 2));
    EXPECT_NE(base, FrameInput(Fix64::Half, Fix64(), N::Button3, 1));
    // The hash is the button bits plus 1553 times the option, here 1. A neutral input has no bits
    // and option -128, which leaves -198784.
    EXPECT_EQ(base.GetHashCode(), static_cast<int32_t>(N::Forward | N::Button2) + 1553);
    EXPECT_EQ(FrameInput().GetHashCode(), -128 * 1553);
    const std::unordered_set<FrameInput> set = {base, otherAxis, base};
    // The repeated base is dropped, but otherAxis stays despite its equal hash, because the set
    // settles it by equality.
    EXPECT_EQ(set.size(), 2u);
}

TEST(FrameInput, TextForm) {
    // The text lists Forward and Down although only Button1 was passed, since the bits derived
    // from the axes are printed too.
    EXPECT_EQ(FrameInput(Fix64::Half, Fix64(-1), N::Button1, 3).ToString(),
              "[FrameInput | horizontalAxisRaw = 0.5 | verticalAxisRaw = -1 | buttons = Forward, Down, Button1 | "
              "selected option = 3]");
    EXPECT_EQ(FrameInput().ToString(),
              "[FrameInput | horizontalAxisRaw = 0 | verticalAxisRaw = 0 | buttons = None | selected option = -128]");
}

} // namespace Korvo3D
