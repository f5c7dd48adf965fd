/*
 * Writes raw keys, sticks and axes into a device's InputState and reads them back through the
 * names an InputMap binds. Most tests share the bindings from PlayerMap, and the dead zone test
 * changes its copy before moving it into a device. State is sticky: a pressed key stays held until
 * Clear, so the order of the steps within a test matters. The last test leaves the device out and
 * checks which bindings the map accepts.
 */
#include "host/MappedInputDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Korvo3D {

namespace {

// In each binding the first list pushes the axis towards 1 and the second towards -1. P1Crouch has
// only a negative entry, so it is held when the left stick's y goes below centre.
InputMap PlayerMap() {
    InputMap map;
    std::string error;
    const InputBinding bindings[] = {
        {"P1Horizontal", {"d", "right", "left stick x"}, {"a", "left"}},
        {"P1Vertical", {"w", "left stick y"}, {"s"}},
        {"P1Button1", {"j", "joystick button 0", "touch button 1"}, {}},
        {"P1Crouch", {}, {"left stick y"}},
    };
    for (const InputBinding& binding : bindings) {
        EXPECT_TRUE(map.TryBind(binding, error)) << error;
    }
    return map;
}

} // namespace

TEST(MappedInputDeviceTest, BoundNamesReadTheirKeysButtonsAndSticks) {
    MappedInputDevice device(PlayerMap());
    InputState& state = device.state();
    EXPECT_EQ(device.GetAxisRaw("P1Horizontal"), 0);
    EXPECT_FALSE(device.GetButton("P1Button1"));

    state.Press("a");
    EXPECT_EQ(device.GetAxisRaw("P1Horizontal"), -1);
    state.Press("right");
    EXPECT_EQ(device.GetAxisRaw("P1Horizontal"), 0) << "opposite keys cancel";
    // Now "a", "right" and "d" are all held: one negative key against two positive ones, which
    // leaves 1.
    state.Press("d");
    EXPECT_EQ(device.GetAxisRaw("P1Horizontal"), 1) << "clamped";
    EXPECT_EQ(device.GetAxis("P1Horizontal"), 1);

    state.Press("joystick button 0");
    EXPECT_TRUE(device.GetButton("P1Button1"));
    EXPECT_TRUE(device.GetButton("a")) << "a physical name reads itself";

    // Four inputs are still held from the steps above and would mix with the stick readings.
    state.Clear();
    state.SetStick("left stick", {0, -1});
    EXPECT_EQ(device.GetAxisRaw("P1Vertical"), -1);
    EXPECT_TRUE(device.GetButton("P1Crouch")) << "a stick pushed the bound way holds a button";
    EXPECT_FALSE(device.GetButton("P1Vertical")) << "an axis name is no button";
    EXPECT_EQ(device.GetAxisRaw("left stick y"), -1);

    state.Clear();
    state.Press("P1Button1");
    // An axis set under its authored name comes back as 0.5 exactly, with no dead zone rescaling.
    state.SetAxis("P1Horizontal", 0.5f);
    EXPECT_TRUE(device.GetButton("P1Button1")) << "authored names can be set directly";
    EXPECT_EQ(device.GetAxisRaw("P1Horizontal"), 0.5f);
    EXPECT_EQ(device.GetAxisRaw("Unbound"), 0);
}

TEST(MappedInputDeviceTest, TheDeadZoneKeepsDriftAwayFromTheControllers) {
    struct Case {
        DeadZoneShape shape;
        float size;
        Vector2 stick;
        Vector2 expected;
    };
    // Outside the dead zone the length is rescaled to (length - size) / (1 - size), so 0.6 gives
    // 0.4 / 0.8 = 0.5. Radial uses the length of the whole stick and keeps its direction: (0.15,
    // 0.15) is 0.2121 long, which leaves 0.01517, or 0.0107 on each axis. (1, 1) is longer than 1
    // and is cut to unit length. PerAxis treats x and y apart. With size 1 the divisor would be
    // zero, yet the result must be 0.
    const Case cases[] = {
        {DeadZoneShape::Radial, 0.2f, {0.15f, 0.1f}, {0, 0}}, // drift
        {DeadZoneShape::Radial, 0.2f, {0.6f, 0}, {0.5f, 0}},  // rescaled from the edge
        {DeadZoneShape::Radial, 0.2f, {0, 1}, {0, 1}},        // full deflection stays full
        {DeadZoneShape::Radial, 0.2f, {1, 1}, {0.70710677f, 0.70710677f}},
        {DeadZoneShape::Radial, 0.2f, {0.15f, 0.15f}, {0.0107233f, 0.0107233f}}, // just outside, radially
        {DeadZoneShape::PerAxis, 0.2f, {0.15f, 0.9f}, {0, 0.875f}},              // a pure vertical
        {DeadZoneShape::PerAxis, 0.2f, {-0.6f, 0.1f}, {-0.5f, 0}},
        {DeadZoneShape::Radial, 0, {0.01f, 0}, {0.01f, 0}}, // disabled
        {DeadZoneShape::Radial, 1, {1, 0}, {0, 0}},         // swallows everything
    };
    for (const Case& c : cases) {
        InputMap map = PlayerMap();
        map.deadZone = {c.shape, c.size};
        MappedInputDevice device(std::move(map));
        device.state().SetStick("left stick", c.stick);
        EXPECT_NEAR(device.GetAxisRaw("P1Horizontal"), c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(device.GetAxisRaw("P1Vertical"), c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y;
    }
}

TEST(MappedInputDeviceTest, DriftIsExactlyZeroSoDigitalModeSeesNoPress) {
    MappedInputDevice device(PlayerMap()); // the default dead zone
    // The stick is 0.13 long, which has to lie inside the default dead zone.
    device.state().SetStick("left stick", {-0.12f, 0.05f});
    EXPECT_EQ(device.GetAxisRaw("P1Horizontal"), 0.0f);
    // Negative zero compares equal to zero, so the check above would miss a -0.12 that was merely
    // multiplied by zero.
    EXPECT_FALSE(std::signbit(device.GetAxisRaw("P1Horizontal")));
    EXPECT_FALSE(device.GetButton("P1Crouch"));
}

TEST(MappedInputDeviceTest, BrokenDeviceValuesReadAsCentred) {
    MappedInputDevice device(PlayerMap());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    device.state().SetStick("left stick", {nan, std::numeric_limits<float>::infinity()});
    // P2Horizontal is not bound in PlayerMap, so this covers a value set directly on an axis as
    // well as one from a stick.
    device.state().SetAxis("P2Horizontal", nan);
    EXPECT_EQ(device.GetAxisRaw("P1Horizontal"), 0);
    EXPECT_EQ(device.GetAxisRaw("P1Vertical"), 0) << "infinity is not finite either";
    EXPECT_EQ(device.GetAxisRaw("P2Horizontal"), 0);
    device.state().SetStick("left stick", {-7, 0});
    EXPECT_EQ(device.GetAxisRaw("P1Horizontal"), -1);
}

TEST(MappedInputDeviceTest, BindingsNameOnlyKnownPhysicalInputs) {
    InputMap map;
    std::string error;
    EXPECT_FALSE(map.TryBind({"P1Horizontal", {"lefft"}, {}}, error));
    EXPECT_EQ(error, "Input \"P1Horizontal\" is bound to \"lefft\", which is no known key, button or stick axis.");
    EXPECT_FALSE(map.TryBind({"P1Vertical", {}, {"left stick z"}}, error));
    EXPECT_FALSE(map.TryBind({"", {"a"}, {}}, error));
    // A refused binding leaves no entry behind.
    EXPECT_EQ(map.Find("P1Horizontal"), nullptr);
    for (const char* name : {"a", "z", "0", "space", "left shift", "f12", "joystick button 19", "touch button 1",
                             "right stick x", "touch stick y"}) {
        // The same name is bound again on each pass, so a repeated TryBind must succeed too.
        EXPECT_TRUE(map.TryBind({"Test", {name}, {}}, error)) << name;
    }
}

} // namespace Korvo3D
