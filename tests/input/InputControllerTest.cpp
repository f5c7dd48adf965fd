/*
 * Checks how a controller samples a device into stored events for a player's references, and what
 * frame input those events produce. The fixture initialises the controller with five references; a
 * test then sets the device's state, calls DoUpdate to sample it, and reads the result back
 * through GetInput. Nothing reaches the stored events between updates. Tests that go on to
 * FluxExtensions::ToFrameInput see the axes reduced to -1, 0 or 1 and the matching direction
 * buttons.
 */
#include "input/InputController.h"

#include "InputFixture.h"
#include "engine/history/FluxExtensions.h"

#include <gtest/gtest.h>

using FPLibrary::Fix64;

namespace Korvo3D {

using namespace InputFixture;

namespace {

struct InputControllerTest : ::testing::Test {
    PlayerReferences refs;
    MappedInputDevice device;
    // Holds the device's address, so the device is declared before it and destroyed after it.
    InputController controller{&device};

    void SetUp() override { controller.Initialize(refs.all); }
};

} // namespace

TEST_F(InputControllerTest, InitializeValuesEveryReferenceDefaultAndSortsThem) {
    for (const auto& reference : refs.all) {
        ASSERT_NE(controller.GetInput(reference.get()), nullptr);
        EXPECT_EQ(*controller.GetInput(reference.get()), InputEvents::Default);
    }
    EXPECT_EQ(controller.horizontalAxis(), refs.horizontal.get());
    EXPECT_EQ(controller.verticalAxis(), refs.vertical.get());
    // Punch, start and down-forward; with the two axes that makes the five references.
    EXPECT_EQ(controller.buttons().size(), 3u);
    EXPECT_EQ(controller.inputReferences().size(), 5u);

    // Same type, name and button as refs.punch but a separate object, so a lookup by contents
    // would wrongly find it.
    const auto stranger = Reference(InputType::Button, "P1Button1", ButtonPress::Button1);
    EXPECT_EQ(controller.GetInput(stranger.get()), nullptr) << "references are told apart by identity";
    EXPECT_EQ(controller.GetInput(nullptr), nullptr);

    // The first reference of the button, whatever its type.
    EXPECT_EQ(controller.GetInputReference(ButtonPress::Forward), refs.horizontal.get());
    EXPECT_EQ(controller.GetInputReference(ButtonPress::Start), refs.start.get());
    EXPECT_EQ(controller.GetInputReference(ButtonPress::Button9), nullptr);

    // The argument is the controller's own list, so clearing that list before copying from it
    // would leave nothing to initialise.
    controller.Initialize(controller.inputReferences());
    EXPECT_EQ(controller.inputReferences(), refs.all) << "re-initialised from its own list";
}

TEST_F(InputControllerTest, TwoHorizontalAxesAreBothSampledTheLaterIsTheAxis) {
    const auto second = Reference(InputType::HorizontalAxis, "P1Horizontal2");
    const AbstractInputController::References references{refs.horizontal, nullptr, second};
    controller.Initialize(references);
    EXPECT_EQ(controller.horizontalAxis(), second.get());
    EXPECT_EQ(controller.inputReferences().size(), 2u) << "empty references are skipped";

    device.state().SetAxis("P1Horizontal", -1);
    // Opposite in sign to the first axis, so the frame's +1 shows which of the two was used; 0.5
    // itself becomes a full push.
    device.state().SetAxis("P1Horizontal2", 0.5f);
    controller.DoUpdate();
    EXPECT_EQ(controller.GetInput(refs.horizontal.get())->axisRaw, Fix64(-1));
    EXPECT_EQ(controller.GetInput(second.get())->axisRaw, Fix64::Half);
    EXPECT_EQ(FluxExtensions::ToFrameInput(controller.inputs(), std::nullopt, true).horizontalAxisRaw(), Fix64(1))
        << "the frame keeps the last axis";
}

TEST_F(InputControllerTest, SamplingReadsAxesAndButtonsByTheirNames) {
    device.state().SetAxis("P1Horizontal", -0.5f);
    device.state().Press("P1Button1");
    device.state().SetAxis("P1Stick", 0.25f);
    EXPECT_EQ(*controller.GetInput(refs.horizontal.get()), InputEvents::Default) << "nothing before DoUpdate";
    controller.DoUpdate();
    EXPECT_EQ(*controller.GetInput(refs.horizontal.get()), InputEvents(-Fix64::Half, true));
    EXPECT_EQ(*controller.GetInput(refs.vertical.get()), InputEvents(Fix64(), false));
    EXPECT_EQ(*controller.GetInput(refs.punch.get()), InputEvents(true));
    EXPECT_EQ(*controller.GetInput(refs.start.get()), InputEvents(false));
    EXPECT_EQ(controller.ReadInput(nullptr), InputEvents::Default);

    // The joystick axis is added only for the input manager.
    refs.horizontal->joystickAxisName = "P1Stick";
    // The stick's 0.25 is ignored while inputManager is off, so the axis stays at -0.5.
    controller.DoUpdate();
    EXPECT_EQ(controller.GetInput(refs.horizontal.get())->axisRaw, -Fix64::Half);
    controller.inputManager = true;
    // Now the two are added: -0.5 + 0.25 = -0.25.
    controller.DoUpdate();
    EXPECT_EQ(controller.GetInput(refs.horizontal.get())->axisRaw, -Fix64::FromFloat(0.25f));

    // Keys and stick pushed fully the same way add up to 2: the axis stays a full push.
    for (const float push : {1.0f, -1.0f}) {
        device.state().SetAxis("P1Horizontal", push);
        device.state().SetAxis("P1Stick", push);
        controller.DoUpdate();
        EXPECT_EQ(controller.GetInput(refs.horizontal.get())->axisRaw, Fix64::FromFloat(push));
    }
}

TEST_F(InputControllerTest, QueriesAreBoundOnceAndUnboundOnesReadNeutral) {
    // Has neither a device nor queries, yet initialising and updating it must still work.
    InputController unbound;
    unbound.Initialize(refs.all);
    unbound.DoUpdate();
    EXPECT_EQ(*unbound.GetInput(refs.punch.get()), InputEvents::Default);

    InputController custom{&device};
    custom.getAxis = [](std::string_view) { return 0.0f; };
    // Answers differently from getAxis, so the 1 expected below proves that sampling uses the raw
    // query.
    custom.getAxisRaw = [](std::string_view) { return 1.0f; };
    custom.Initialize(refs.all);
    custom.DoUpdate();
    EXPECT_EQ(custom.GetInput(refs.vertical.get())->axisRaw, Fix64(1)) << "a bound query is kept";
    EXPECT_EQ(*custom.GetInput(refs.punch.get()), InputEvents(false)) << "the button query stays unbound";
}

TEST_F(InputControllerTest, StoredAxesAreDigitalAndStickDriftNeverBecomesAPress) {
    std::string error;
    ASSERT_TRUE(device.map().TryBind({"P1Horizontal", {"left stick x"}, {}}, error)) << error;
    ASSERT_TRUE(device.map().TryBind({"P1Vertical", {"left stick y"}, {}}, error)) << error;
    // The drift of (0.15, 0.1) used below has a length of about 0.18, just inside the radius of
    // 0.2, while the push of 0.3 is outside it.
    device.map().deadZone = DeadZone{DeadZoneShape::Radial, 0.2f};
    struct Case {
        const char* what;
        Vector2 stick;
        const char* axisName; // an axis value set directly instead
        float axisValue;
        // The direction expected in the frame: -1, 0 or 1, however far the axis was moved.
        int horizontal;
        int vertical;
    };
    const Case cases[] = {
        {"drift inside the dead zone", {0.15f, 0.1f}, nullptr, 0, 0, 0},
        {"slight push beyond it", {0.3f, 0}, nullptr, 0, 1, 0},
        {"down-left", {-0.6f, -0.6f}, nullptr, 0, -1, -1},
        {"0.3 reads as a full push", {}, "P1Horizontal", 0.3f, 1, 0},
        {"a tiny negative value is a full push back", {}, "P1Horizontal", -0.0001f, -1, 0},
        {"centred", {}, "P1Horizontal", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Otherwise an axis value set directly by one case would still be there in the next.
        device.state().Clear();
        device.state().SetStick("left stick", c.stick);
        if (c.axisName) {
            device.state().SetAxis(c.axisName, c.axisValue);
        }
        controller.DoUpdate();
        const FrameInput frame = FluxExtensions::ToFrameInput(controller.inputs(), std::nullopt, true);
        EXPECT_EQ(frame.horizontalAxisRaw(), Fix64(c.horizontal)) << c.what;
        EXPECT_EQ(frame.verticalAxisRaw(), Fix64(c.vertical)) << c.what;
        // The frame's direction buttons have to agree with the sign of its axis, and a centred
        // axis presses neither.
        EXPECT_EQ(HasFlag(frame.buttons(), NetworkButtonPress::Forward), c.horizontal > 0) << c.what;
        EXPECT_EQ(HasFlag(frame.buttons(), NetworkButtonPress::Back), c.horizontal < 0) << c.what;
    }

    // Without the dead zone the same drift is a full press: the zone is what keeps it out.
    device.map().deadZone.size = 0;
    device.state().Clear();
    device.state().SetStick("left stick", {0.15f, 0.1f});
    controller.DoUpdate();
    // 0.15 and 0.1 are both off centre, so each axis yields a full press. Comparing the whole
    // value also rules out further buttons.
    EXPECT_EQ(FluxExtensions::ToFrameInput(controller.inputs(), std::nullopt, true).buttons(),
              NetworkButtonPress::Forward | NetworkButtonPress::Up);
}

} // namespace Korvo3D
