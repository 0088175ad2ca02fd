/*
 * Checks that the number parsers follow C library rules while ignoring the process's numeric
 * locale. They skip leading space and a sign, stop at the first character that does not belong,
 * clamp on overflow, and accept hex floats, inf and nan.
 */
#include "platform/os/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace
{

TEST(NumberText, IgnoresTheProcessLocale)
{
    // A locale with a decimal comma, when the machine has one; the "C" rules hold regardless.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // If the machine lacks this locale, setlocale fails and the checks below still hold.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(os::ParseDouble("2.5"), 2.5);
    // The comma ends the number, so "2,5" reads as 2, not 2.5.
    EXPECT_EQ(os::ParseDouble("2,5"), 2.0);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, ParsesLikeTheCLibrary)
{
    EXPECT_EQ(os::ParseInt32(" \t-12abc"), -12);
    EXPECT_EQ(os::ParseInt32("+7"), 7);
    // Integers are read in base 10 only, so "0x10" stops after the leading 0.
    EXPECT_EQ(os::ParseInt32("0x10"), 0);
    EXPECT_EQ(os::ParseInt32("x"), 0);
    // 4294967296 is 2^32, which is beyond int32, so the result clamps to the limit of matching
    // sign.
    EXPECT_EQ(os::ParseInt32("4294967296"), INT32_MAX);
    EXPECT_EQ(os::ParseInt32("-4294967296"), INT32_MIN);
    EXPECT_EQ(os::ParseDouble("1.5e2x"), 150.0);
    EXPECT_EQ(os::ParseDouble("0x1p3"), 8.0);
    EXPECT_TRUE(std::isinf(os::ParseDouble("inf")));
    EXPECT_TRUE(std::isnan(os::ParseDouble("nan")));
    EXPECT_EQ(os::ParseDouble(""), 0.0);
}

} // namespace
