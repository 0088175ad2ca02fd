/*
 * Tests pin the printf-style formatting behind krString::Format, FormatToBuffer and
 * krFormatAppend: which conversions, flags, widths and length modifiers are honoured, and how
 * failures show. An argument of the wrong type, a missing argument, %n, an unknown conversion or a
 * dangling % gives an empty result, while extra arguments are ignored. Results over 4095
 * characters come back empty. FormatToBuffer returns 0 when the text does not fit, and
 * krFormatAppend reports TooLong after keeping text up to its limit.
 */
#include "engine/core/base/krFormat.h"
#include "engine/core/base/krString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Turns the result into std::u16string so that gtest compares and prints it.
template <class... Args> std::u16string Fmt(const char16_t* format, const Args&... args)
{
    return std::u16string(krString::Format(format, args...).View());
}

TEST(krFormat, PrintfConversions)
{
    const krString name(u"Car");
    EXPECT_EQ(Fmt(u"%s|%ls|%S|%hs", name, u"wide", "narrow", "\xC3\xA9"), u"Car|wide|narrow|\u00E9");
    EXPECT_EQ(Fmt(u"[%5s][%-5s][%.2s]", u"ab", u"ab", u"abc"), u"[   ab][ab   ][ab]");
    // Null string pointers of either width print as (null).
    EXPECT_EQ(Fmt(u"%s %S", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)),
              u"(null) (null)");
    EXPECT_EQ(Fmt(u"%c%C%lc", u'\u00E9', 'x', u'y'), u"\u00E9xy");

    // %u reads -1 as an unsigned 32-bit value, 4294967295.
    EXPECT_EQ(Fmt(u"%d %i %u", -5, 7, -1), u"-5 7 4294967295");
    EXPECT_EQ(Fmt(u"%x %X %#x %o %#o", 255, 255, 255, 8, 8), u"ff FF 0xff 10 010");
    EXPECT_EQ(Fmt(u"%x", -1), u"ffffffff");
    // As in C, %.0d of zero prints nothing, hence the empty field at the end.
    EXPECT_EQ(Fmt(u"%05d|%-5d|%+d|% d|%.3d|%.0d", 42, 42, 42, 42, 7, 0), u"00042|42   |+42| 42|007|");
    // The star takes width or precision from the next argument. 4 and 1 give three spaces then 1;
    // -3 and 2 give 2 and two spaces; precision 2 with 3 gives 03.
    EXPECT_EQ(Fmt(u"%*d|%-*d|%.*d", 4, 1, 3, 2, 2, 3), u"   1|2  |03");
    // %hd cuts 70000 to 16 bits, 70000 - 65536 = 4464; %hhu cuts 300 to 8 bits, giving 44.
    EXPECT_EQ(Fmt(u"%hd %hhu %lld %I64d", 70000, 300, int64_t(1) << 40, int64_t(-3)),
              u"4464 44 1099511627776 -3");
    // A 64-bit argument under plain %d keeps its full value.
    EXPECT_EQ(Fmt(u"%d", int64_t(5000000000)), u"5000000000");
    EXPECT_EQ(Fmt(u"%u", uint32_t(4000000000u)), u"4000000000");
    EXPECT_EQ(Fmt(u"%d%%", 50), u"50%");

    // %.0f rounds 2.5 to the even 2, and the # flag keeps the point after 3.
    EXPECT_EQ(Fmt(u"%f %.2f %.0f %#.0f", 1.5, 2.345f, 2.5, 3.0), u"1.500000 2.35 2 3.");
    EXPECT_EQ(Fmt(u"%e %.2E", 12345.678, 0.000123), u"1.234568e+04 1.23E-04");
    // %g turns to exponent form for 1e+06 and 1e-05, whose exponents fall outside the range -4 to
    // 5.
    EXPECT_EQ(Fmt(u"%g %g %g %g %G", 100000.0, 1000000.0, 0.0001, 0.5, 1e-5),
              u"100000 1e+06 0.0001 0.5 1E-05");
    EXPECT_EQ(Fmt(u"%#g %.3g", 1.0, 3.14159), u"1.00000 3.14");
    EXPECT_EQ(Fmt(u"%08.3f|%-8.2f|%+.1f", -3.14159, 2.5, 1.0), u"-003.142|2.50    |+1.0");
    EXPECT_EQ(Fmt(u"%a %A", 1.0, 0.5), u"0x1p+0 0X1P-1");
    EXPECT_EQ(Fmt(u"%f %5.1f %F", std::numeric_limits<double>::infinity(), -INFINITY, NAN), u"inf  -inf NAN");
    EXPECT_EQ(Fmt(u"%.14g", double(0.1f)), u"0.10000000149012");

    // %p gives 16 zero-padded hex digits without a prefix.
    EXPECT_EQ(Fmt(u"%p", reinterpret_cast<void*>(0x1234)), u"0000000000001234");
}

TEST(krFormat, WrongArgumentsAreFormatErrors)
{
    EXPECT_EQ(Fmt(u"%s", 5), u"");
    EXPECT_EQ(Fmt(u"%d", u"text"), u"");
    EXPECT_EQ(Fmt(u"%d", 1.5), u"");
    EXPECT_EQ(Fmt(u"%f", 1), u"");
    EXPECT_EQ(Fmt(u"%d %d", 1), u"");
    EXPECT_EQ(Fmt(u"%n", 1), u"");
    EXPECT_EQ(Fmt(u"%q", 1), u"");
    EXPECT_EQ(Fmt(u"abc%"), u"");
    EXPECT_EQ(Fmt(u"%*d", u"x", 1), u"");
    EXPECT_EQ(Fmt(u"%99999999d", 1), u"");
    // The surplus argument is ignored.
    EXPECT_EQ(Fmt(u"extra %d", 1, 2), u"extra 1");
}

TEST(krFormat, ResultLongerThan4095CharactersIsEmpty)
{
    for (const size_t length : {size_t(4094), size_t(4095), size_t(4096)})
    {
        const std::u16string text(length, u'x');
        const size_t expected = length <= 4095 ? length : 0;
        EXPECT_EQ(krString::Format(u"%s", text.c_str()).Length(), int32_t(expected));
        EXPECT_EQ(krString::Format(text.c_str()).Length(), int32_t(expected));
    }
    // Width 5000 alone passes the limit.
    EXPECT_EQ(krString::Format(u"%5000d", 1).Length(), 0);

    krString s(u"before");
    krString shared = s;
    // s is read as its old value, and the copy taken before keeps "before".
    s.AssignFormat(u"%s-%d", s, 1);
    EXPECT_EQ(s.View(), u"before-1");
    EXPECT_EQ(shared.View(), u"before");
}

TEST(krFormat, FormatToBuffer)
{
    char16_t buffer[8];
    // Seven characters fill all but the terminator's slot of eight. The text is kept whole, yet
    // the return is 0, while six characters return 6.
    EXPECT_EQ(FormatToBuffer(buffer, 8, u"%s", u"1234567"), 0);
    EXPECT_EQ(std::u16string_view(buffer), u"1234567");
    EXPECT_EQ(FormatToBuffer(buffer, 8, u"%s", u"123456"), 6);
    EXPECT_EQ(std::u16string_view(buffer), u"123456");
    // Nine digits are cut to seven plus the terminator, and 0 is returned.
    EXPECT_EQ(FormatToBuffer(buffer, 8, u"%d", 123456789), 0);
    EXPECT_EQ(std::u16string_view(buffer), u"1234567");

    buffer[0] = u'z';
    // A size of 0 writes nothing at all.
    EXPECT_EQ(FormatToBuffer(buffer, 0, u"%d", 1), 0);
    EXPECT_EQ(buffer[0], u'z');
}

TEST(krFormat, AppendWithoutLimitKeepsLongText)
{
    std::u16string out = u">";
    const std::u16string longText(10000, u'y');
    const auto args = krMakeFormatArgs(longText);
    EXPECT_EQ(krFormatAppend(out, u"%s", args, SIZE_MAX), krFormatResult::Ok);
    EXPECT_EQ(out.size(), 10001u);

    out.clear();
    // With a limit of 100 the first 100 characters stay and TooLong is returned.
    EXPECT_EQ(krFormatAppend(out, u"%s", args, 100), krFormatResult::TooLong);
    EXPECT_EQ(out.size(), 100u);
}

} // namespace
