/*
 * Checks that FormatBool writes True or False into the string it is given and returns that same
 * string, judging only the low byte (0x100 gives False, 0x1FF True), while a copy taken beforehand
 * keeps its old text.
 */
#include "editor/krFormatBool.h"
#include "engine/core/base/krString.h"

#include <gtest/gtest.h>

TEST(FormatBool, OnlyTheLowByteCountsAndSharersKeepTheirText)
{
    struct Case
    {
        uint32_t value;
        const char16_t* text;
    };
    for (const Case c : {Case{0, u"False"}, Case{1, u"True"}, Case{0x100, u"False"}, Case{0x1FF, u"True"},
                         Case{0xFFFFFFFFu, u"True"}})
    {
        krString shown(u"before");
        const krString sharer = shown;
        krString& result = FormatBool(shown, c.value);
        EXPECT_EQ(&result, &shown);
        EXPECT_EQ(std::u16string(shown.CStr()), c.text) << c.value;
        EXPECT_EQ(std::u16string(sharer.CStr()), u"before") << c.value;
    }
    krString null;
    EXPECT_EQ(std::u16string(FormatBool(null, 0).CStr()), u"False");
}
