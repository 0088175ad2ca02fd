/*
 * Tests krColor's conversion to packed 32-bit ARGB and its partial update from comma-separated
 * text blended by a factor. Both are checked case by case, including out-of-range, NaN and
 * malformed input.
 */
#include "engine/core/math/krColor.h"

#include "engine/core/base/krString.h"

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
    // Alpha goes in the top byte, then red, green and blue. For example, 0.2, 0.4, 0.6 and 0.8
    // times 255 give 51, 102, 153 and 204, that is 0x33, 0x66, 0x99 and 0xCC.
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
    // The NaN case shows a NaN channel comes out as 0 and an infinite one as 0xFF.
    for (const Case& c : cases)
        EXPECT_EQ(c.color.ToARGB(), c.argb)
            << c.color.r << " " << c.color.g << " " << c.color.b << " " << c.color.a;
}

TEST(krColor, BlendFromString)
{
    struct Case
    {
        const char* text;
        float factor;
        krColor expected;
    };
    const krColor start{0.2f, 0.4f, 0.6f, 0.8f};
    // Each listed value moves its channel from the old value by the factor. With factor 0.5, red
    // becomes 0.2 + (1 - 0.2) * 0.5 = 0.6 and green becomes 0.4 + (0.5 - 0.4) * 0.5 = 0.45. A
    // factor below 0 or NaN changes nothing, one above 1 acts as 1, values past the fourth are
    // ignored, and unlisted channels keep their value.
    const Case cases[] = {
        {"1,0.5", 1.0f, {1.0f, 0.5f, 0.6f, 0.8f}},
        {"1,0.5", 0.5f, {0.6f, 0.45f, 0.6f, 0.8f}},
        {"1,0.5", -1.0f, start},
        {"1,0.5", NAN, start},
        {"1,0.5", 3.0f, {1.0f, 0.5f, 0.6f, 0.8f}},
        {"0.1,0.2,0.3,0.4,0.9", 1.0f, {0.1f, 0.2f, 0.3f, 0.4f}},
        {" 0.5 , 0.25", 1.0f, {0.5f, 0.25f, 0.6f, 0.8f}},
        // No number at a position reads as 0.
        {"abc", 1.0f, {0.0f, 0.4f, 0.6f, 0.8f}},
        {"", 1.0f, {0.0f, 0.4f, 0.6f, 0.8f}},
        {"1,,x,", 1.0f, {1.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        // Each case starts from the same color. In "1,,x," the empty field, the x and the empty
        // field after the last comma all read as 0, down to alpha.
        krColor color = start;
        color.BlendFromString(krString::FromUtf8(c.text), c.factor);
        EXPECT_FLOAT_EQ(color.r, c.expected.r) << c.text << " " << c.factor;
        EXPECT_FLOAT_EQ(color.g, c.expected.g) << c.text << " " << c.factor;
        EXPECT_FLOAT_EQ(color.b, c.expected.b) << c.text << " " << c.factor;
        EXPECT_FLOAT_EQ(color.a, c.expected.a) << c.text << " " << c.factor;
    }
}

} // namespace
