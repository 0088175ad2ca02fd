// The live tool windows' conversions: what a typed text does to a float or an
// integer (a prefix is read; nothing, non-finite or out-of-range keeps the
// value), degrees and radians, and colours packed for the chooser.
#include "editor/world/krToolWindowText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace
{

// Each case starts from 7 and shows what the text leaves behind. A readable leading number
// replaces the value, and anything else keeps the 7. "1e39" and "1e400" are both beyond float's
// range, so they keep it, as do "nan" and "inf". " +2.5" shows that leading blanks and a plus sign
// are accepted.
TEST(krToolWindowText, FloatTextsTakeTheirLeadingNumberOrKeepTheValue)
{
    struct Case
    {
        const char* text;
        float taken;
    };
    for (const Case c : {Case{"", 7.0f}, Case{"abc", 7.0f}, Case{"12abc", 12.0f}, Case{"1e3", 1000.0f},
                         Case{"1e400", 7.0f}, Case{"nan", 7.0f}, Case{"inf", 7.0f}, Case{"1e39", 7.0f},
                         Case{" +2.5", 2.5f}, Case{"-0", -0.0f}, Case{"0.1", 0.1f}})
    {
        float value = 7.0f;
        TakeToolFloat(c.text, value);
        EXPECT_EQ(value, c.taken) << c.text;
        // EXPECT_EQ counts -0.0 as equal to 0.0, so the sign is checked on its own to prove that
        // "-0" gives negative zero.
        EXPECT_EQ(std::signbit(value), std::signbit(c.taken)) << c.text;
    }
    // Shown with six significant digits: 0.1f prints as "0.1" rather than its full binary
    // expansion, and 1234567 rounds to 1.23457 in exponent form.
    EXPECT_EQ(ShowToolFloat(0.1f), "0.1");
    EXPECT_EQ(ShowToolFloat(1234567.0f), "1.23457e+06");
}

TEST(krToolWindowText, IntegerTextsTakeTheirLeadingIntegerOrKeepTheValue)
{
    struct Case
    {
        const char* text;
        int32_t taken;
    };
    // From 512: "1e3" gives 1 because reading stops at the 'e'. "2147483648" is one past INT_MAX
    // and keeps 512, while "-2147483648" is exactly INT_MIN and is taken.
    for (const Case c : {Case{"", 512}, Case{"abc", 512}, Case{"12abc", 12}, Case{"1e3", 1}, Case{"nan", 512},
                         Case{"-0", 0}, Case{"2000000000", 2000000000}, Case{"2147483648", 512},
                         Case{"-2147483648", INT_MIN}, Case{"99999999999999999999", 512}})
    {
        int32_t value = 512;
        TakeToolInteger(c.text, value);
        EXPECT_EQ(value, c.taken) << c.text;
    }
}

TEST(krToolWindowText, AnglesShowDegreesAndKeepRadians)
{
    // Exact float comparisons: each expected constant is the nearest float to the degree value
    // times pi over 180.
    EXPECT_EQ(RadiansOf(45.0f), 0.78539819f);
    EXPECT_EQ(RadiansOf(90.0f), 1.5707964f);
    EXPECT_EQ(RadiansOf(180.0f), 3.1415927f);
    EXPECT_EQ(ShowToolFloat(DegreesOf(0.78539819f)), "45");
    // The round trip through radians comes back close enough that six digits show "35".
    EXPECT_EQ(ShowToolFloat(DegreesOf(RadiansOf(35.0f))), "35");
}

TEST(krToolWindowText, ColoursAreClampedBeforeTheyArePacked)
{
    struct Case
    {
        krColor color;
        ui::ColorRef packed;
    };
    // As the cases show, each channel is clamped to 0..1 before packing, with red in the lowest
    // byte. 1.5 packs as 0xFF, -0.1 and NaN as 0, +infinity as 0xFF and -infinity as 0. Alpha is
    // not packed.
    for (const Case c :
         {Case{{0.5f, 1.0f, 0.2f, 1.0f}, 0x0033FF7Fu}, Case{{1.0f, 1.0f, 1.0f, 1.0f}, 0x00FFFFFFu},
          Case{{1.5f, 0.0f, 0.0f, 1.0f}, 0x000000FFu}, Case{{-0.1f, 0.0f, 0.0f, 1.0f}, 0u},
          Case{{NAN, INFINITY, -INFINITY, 1.0f}, 0x0000FF00u}})
        EXPECT_EQ(PackToolColor(c.color), c.packed) << c.color.r;
    krColor back{0.0f, 0.0f, 0.0f, 0.25f};
    // 0x7F comes back as 127/255, about 0.498, not the 0.5 that was packed. 0xFF and 0x33 return
    // to exactly 1.0 and 0.2.
    UnpackToolColor(0x0033FF7F, back);
    EXPECT_EQ(back.r, 0.49803922f);
    EXPECT_EQ(back.g, 1.0f);
    EXPECT_EQ(back.b, 0.2f);
    EXPECT_EQ(back.a, 0.25f) << "the fourth component stays";
}

} // namespace
