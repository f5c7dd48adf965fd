/*
 * Plays a three-step script into a scripted input device and reads it back through the InputDevice
 * interface, to show that each applied step replaces the one before it.
 */
#include "host/headless/ScriptedInputDevice.h"

#include <gtest/gtest.h>

namespace Korvo3D {

TEST(ScriptedInputDeviceTest, EachStepHoldsExactlyItsInput) {
    InputMap map;
    std::string error;
    ASSERT_TRUE(map.TryBind({"P1Horizontal", {"d", "left stick x"}, {"a"}}, error));
    ScriptedInputDevice device(std::move(map));
    device.SetScript({
        {{"d", "P1Button1"}, {}, {}},
        {{}, {{"P2Horizontal", -1}}, {{"left stick", {0.1f, 0}}}},
        {{}, {}, {{"left stick", {-1, 0}}}},
    });
    const InputDevice& input = device;

    device.ApplyStep(0);
    EXPECT_EQ(input.GetAxisRaw("P1Horizontal"), 1);
    EXPECT_TRUE(input.GetButton("P1Button1"));
    // P1Horizontal is bound to the stick, whose 0.1 reads as 0, while P2Horizontal has no binding
    // here and takes its -1 straight from the script.
    device.ApplyStep(1);
    EXPECT_EQ(input.GetAxisRaw("P1Horizontal"), 0) << "the dead zone applies to scripted sticks too";
    EXPECT_FALSE(input.GetButton("P1Button1")) << "nothing carries over from the previous step";
    EXPECT_EQ(input.GetAxisRaw("P2Horizontal"), -1);
    device.ApplyStep(2);
    EXPECT_EQ(input.GetAxisRaw("P1Horizontal"), -1);
    // The script ends at step 2, so a step past the end reads as no input.
    device.ApplyStep(3);
    EXPECT_EQ(input.GetAxisRaw("P1Horizontal"), 0);
    EXPECT_EQ(input.GetAxisRaw("P2Horizontal"), 0);
}

} // namespace Korvo3D
