/*
 * Checks the conversion between a map of input events, keyed by input reference, and the compact
 * frame input, in both directions. The fixture supplies the references and builds maps from them.
 * One test takes each map to a frame, back to a map and to a frame again; the other starts from
 * frames and looks at how the reference list shapes the resulting map.
 */
#include "engine/history/FluxExtensions.h"

#include "input/InputFixture.h"

#include <gtest/gtest.h>

using FPLibrary::Fix64;

namespace Korvo3D {

using namespace InputFixture;

namespace {

using N = NetworkButtonPress;

struct FluxExtensionsTest : ::testing::Test {
    PlayerReferences refs;

    // Keys are the raw pointers held by refs, so a lookup succeeds only with the same fixture's
    // references.
    InputEventsMap Map(Fix64 horizontal, Fix64 vertical, bool punch, bool start, bool downForward) const {
        InputEventsMap map;
        map.Set(refs.horizontal.get(), InputEvents(horizontal));
        map.Set(refs.vertical.get(), InputEvents(vertical));
        map.Set(refs.punch.get(), InputEvents(punch));
        map.Set(refs.start.get(), InputEvents(start));
        map.Set(refs.downForward.get(), InputEvents(downForward));
        return map;
    }
};

} // namespace

TEST_F(FluxExtensionsTest, AMapBecomesAFrameAndBack) {
    struct Case {
        const char* what;
        InputEventsMap map;
        std::optional<int8_t> option;
        bool digital;
        FrameInput expected;
    };
    const Fix64 third = Fix64::FromFloat(0.3f);
    // With digital set, 0.3 and -0.3 become 1 and -1; without it the axis keeps 0.3. A missing
    // option is stored in the frame as NullSelectedOption and must come back as nullopt.
    const Case cases[] = {
        {"digital axes", Map(third, -third, true, false, false), 2, true, FrameInput(1, -1, N::Button1, 2)},
        {"analog axes kept", Map(third, 0, false, true, false), std::nullopt, false,
         FrameInput(third, 0, N::Start, FrameInput::NullSelectedOption)},
        {"the diagonal has no bit", Map(0, 0, false, false, true), std::nullopt, true, FrameInput()},
        {"neutral", Map(0, 0, false, false, false), std::nullopt, true, FrameInput()},
    };
    for (const Case& c : cases) {
        const FrameInput frame = FluxExtensions::ToFrameInput(c.map, c.option, c.digital);
        EXPECT_EQ(frame, c.expected) << c.what << ": " << frame.ToString();

        // Back to a map: every reference valued from the frame, the option given back.
        InputEventsMap events;
        const std::optional<int8_t> option = FluxExtensions::GetInputEvents(refs.all, frame, events);
        EXPECT_EQ(option, c.option) << c.what;
        ASSERT_EQ(events.size(), refs.all.size()) << c.what;
        EXPECT_EQ(*events.Find(refs.punch.get()), *c.map.Find(refs.punch.get())) << c.what;
        EXPECT_EQ(*events.Find(refs.downForward.get()), InputEvents(false)) << c.what << ": dropped";
        // Compared with the frame rather than the source map, because a digital conversion has
        // already turned 0.3 into 1.
        EXPECT_EQ(*events.Find(refs.horizontal.get()), InputEvents(frame.horizontalAxisRaw())) << c.what;
        EXPECT_EQ(FluxExtensions::ToFrameInput(events, option, c.digital), frame) << c.what << ": round trip";
    }
}

TEST_F(FluxExtensionsTest, ButtonReferencesReadTheirBitEvenForDirections) {
    // A button standing for Forward is held whenever the frame's horizontal axis is positive.
    const auto forwardButton = Reference(InputType::Button, "P1Forward", ButtonPress::Forward);
    // Three entries but only two distinct pointers, which is why the map ends up with two values.
    const AbstractInputController::References references{refs.horizontal, forwardButton, forwardButton};
    // Button3 has no reference in this list, so its bit adds no entry.
    auto [events, option] = FluxExtensions::GetInputEvents(references, FrameInput(N::Forward | N::Button3, 5));
    EXPECT_EQ(option, 5);
    EXPECT_EQ(events.size(), 2u) << "a reference listed twice has one value";
    EXPECT_EQ(*events.Find(forwardButton.get()), InputEvents(true));
    EXPECT_EQ(*events.Find(refs.horizontal.get()), InputEvents(Fix64(1)));

    // Reused maps are refilled, not appended to.
    FluxExtensions::GetInputEvents(references, FrameInput(), events);
    EXPECT_EQ(events.size(), 2u);
    // The map held true for this button from the previous call, so false shows that the old value
    // was replaced.
    EXPECT_EQ(*events.Find(forwardButton.get()), InputEvents(false));
}

} // namespace Korvo3D
