/*
 * Checks the conversions between single logical buttons and a set of bits, in both directions, and
 * the text made from the bits. The lowest four bits are the directions, then come twelve buttons
 * and start, seventeen bits in all. Listing follows an order of its own rather than the bit order,
 * so ListOf hands the tests a vector whose order is compared too.
 */
#include "engine/history/NetworkButtonPressExtensions.h"

#include <gtest/gtest.h>

#include <vector>

namespace Korvo3D {

namespace {

std::vector<ButtonPress> ListOf(NetworkButtonPress flags) {
    const ButtonPressList list = NetworkButtonPressExtensions::ToButtonPresses(flags);
    return {list.begin(), list.end()};
}

} // namespace

TEST(NetworkButtonPressExtensions, EachLogicalButtonHasItsBitAndDiagonalsHaveNone) {
    using B = ButtonPress;
    using N = NetworkButtonPress;
    // A diagonal gives None instead of the bits of its two directions, and so do values outside
    // the mapped buttons, here 21 and -1.
    const std::pair<ButtonPress, NetworkButtonPress> cases[] = {
        {B::Forward, N::Forward},
        {B::Back, N::Back},
        {B::Up, N::Up},
        {B::Down, N::Down},
        {B::Button1, N::Button1},
        {B::Button2, N::Button2},
        {B::Button7, N::Button7},
        {B::Button12, N::Button12},
        {B::Start, N::Start},
        {B::DownBack, N::None},
        {B::DownForward, N::None},
        {B::UpForward, N::None},
        {B::UpBack, N::None},
        {static_cast<B>(21), N::None},
        {static_cast<B>(-1), N::None},
    };
    for (const auto& [button, flag] : cases) {
        EXPECT_EQ(NetworkButtonPressExtensions::ToNetworkButtonPress(button), flag) << static_cast<int>(button);
    }
    EXPECT_EQ(static_cast<int32_t>(N::Button1), 16);
    EXPECT_EQ(static_cast<int32_t>(N::Button12), 32768);
    EXPECT_EQ(static_cast<int32_t>(N::Start), 65536);

    // Several buttons are joined with OR, and DownForward adds nothing: neither Down nor Forward
    // shows up in the result.
    const ButtonPress several[] = {B::Up, B::Button3, B::DownForward, B::Start};
    EXPECT_EQ(NetworkButtonPressExtensions::ToNetworkButtonPress(several), N::Up | N::Button3 | N::Start);
}

TEST(NetworkButtonPressExtensions, ToButtonPressesListsDirectionsUpDownBackForwardThenButtonsThenStart) {
    using B = ButtonPress;
    using N = NetworkButtonPress;
    EXPECT_EQ(ListOf(N::Forward | N::Up | N::Button1), (std::vector{B::Up, B::Forward, B::Button1}));
    EXPECT_EQ(ListOf(N::None), std::vector<ButtonPress>{});

    // Bits 0 to 16 set, 131071. The loop below relies on Button1 to Button12 being consecutive
    // values.
    const NetworkButtonPress all = static_cast<NetworkButtonPress>((1 << 17) - 1);
    std::vector<ButtonPress> expected = {B::Up, B::Down, B::Back, B::Forward};
    for (int button = static_cast<int>(B::Button1); button <= static_cast<int>(B::Button12); ++button) {
        expected.push_back(static_cast<B>(button));
    }
    expected.push_back(B::Start);
    EXPECT_EQ(ListOf(all), expected);
    // Listing and converting back gives the same bits.
    const std::vector<ButtonPress> listed = ListOf(all);
    EXPECT_EQ(NetworkButtonPressExtensions::ToNetworkButtonPress(listed), all);
}

TEST(NetworkButtonPressExtensions, ToStringNamesTheBitsFromTheLowest) {
    using N = NetworkButtonPress;
    EXPECT_EQ(NetworkButtonPressExtensions::ToString(N::None), "None");
    EXPECT_EQ(NetworkButtonPressExtensions::ToString(N::Button1 | N::Forward | N::Down), "Forward, Down, Button1");
    // Bit 20 has no name, so the number itself is printed.
    EXPECT_EQ(NetworkButtonPressExtensions::ToString(static_cast<N>(1 << 20)), "1048576");
}

} // namespace Korvo3D
