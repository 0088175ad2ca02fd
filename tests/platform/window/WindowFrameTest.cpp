/*
 * Checks that os::AdjustWindowRect grows a client rectangle by the frame of each style and that
 * os::ClientRectFromWindowRect gives the same client back, and that points packed with
 * os::PackPoint keep negative coordinates.
 */
#include "platform/window/WindowFrame.h"
#include "platform/window/WindowConstants.h"

#include <gtest/gtest.h>

namespace
{

using os::WindowRect;

TEST(WindowFrameTest, StylesAddTheirFrameAndTheInverseGivesTheClientBack)
{
    // From this client rectangle the overlapped style adds 8 on the left, right and bottom and 31
    // at the top; caption adds 3, 26, 3, 3; border adds 1 on each side; popup adds nothing.
    const WindowRect client{100, 50, 1124, 818};
    const struct
    {
        uint32_t style;
        WindowRect outer;
    } cases[] = {
        {os::kStylePopup, client},
        {os::kStyleOverlappedWindow, {92, 19, 1132, 826}},
        {os::kStyleCaption, {97, 24, 1127, 821}},
        {os::kStyleBorder, {99, 49, 1125, 819}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(os::AdjustWindowRect(client, c.style, 0), c.outer);
        EXPECT_EQ(os::ClientRectFromWindowRect(c.outer, c.style, 0), client);
    }
}

TEST(WindowFrameTest, PackedPointsKeepNegativeCoordinates)
{
    const intptr_t packed = os::PackPoint(-8, 300);
    EXPECT_EQ(os::PackedLow(packed), -8);
    EXPECT_EQ(os::PackedHigh(packed), 300);
    // 1024 (0x400) sits in the low 16 bits and 768 (0x300) in the high 16 bits.
    EXPECT_EQ(os::PackPoint(1024, 768), intptr_t(0x03000400));
}

} // namespace
