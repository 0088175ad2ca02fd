/*
 * Checks that krColor::ToARGB packs float channels into one value, with alpha in the top byte and
 * then red, green and blue, each scaled to 0-255 and clamped to that range.
 */
#include "engine/core/krColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{

TEST(krColor, ToARGB)
{
    struct Case
    {
        krColor color;
        uint32_t argb;
    };
    // 0.2, 0.4, 0.6 and 0.8 times 255 give 51, 102, 153 and 204, that is 0x33, 0x66, 0x99 and
    // 0xCC; NaN gives 0 and infinity 0xFF.
    const Case cases[] = {
        {krColor::Red, 0xFFFF0000},
        {krColor::Grey, 0xFF7F7F7F},
        {krColor::Orange, 0xFFFF7F00},
        {krColor::Transparent, 0x00000000},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0xCC336699},
        // Out-of-range channels saturate rather than wrap (1.5 would wrap to 0x7E).
        {{1.5f, 0.0f, 0.0f, 1.0f}, 0xFFFF0000},
        {{-0.5f, 0.0f, 0.0f, 1.0f}, 0xFF000000},
        {{1e30f, -1e30f, 0.0f, 1.0f}, 0xFFFF0000},
        {{NAN, 0.0f, 0.0f, INFINITY}, 0xFF000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.color.ToARGB(), c.argb)
            << c.color.r << " " << c.color.g << " " << c.color.b << " " << c.color.a;
}

} // namespace
