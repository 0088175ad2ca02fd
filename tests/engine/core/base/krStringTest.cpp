/*
 * Tests krString, whose copies share one buffer until Detach or an assignment gives one side its
 * own, together with the free string helpers beside it. A null handle acts as the empty string.
 * Name hashing and comparisons ignore case. Searches, substrings, trims, number parsing and UTF-8
 * conversion answer out-of-range or malformed input with empty, clamped or replacement results
 * rather than failing. Expected hashes are written as fixed numbers, so any change to hashing or
 * case folding shows up here.
 */
#include "engine/core/base/krString.h"
#include "engine/core/base/krStringCaseFold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <thread>
#include <vector>

namespace
{

// Copies the text out so EXPECT_EQ can compare and print it as a std::u16string.
std::u16string Text(const krString& s)
{
    return std::u16string(s.View());
}

TEST(krString, NullHandleReadsAsEmpty)
{
    krString s;
    EXPECT_EQ(s.Length(), 0);
    EXPECT_TRUE(s.Equals(krString(u"")));
    EXPECT_TRUE(s.EqualsW(nullptr));
    EXPECT_TRUE(s.EqualsW(u""));
    EXPECT_FALSE(s.NotEqualsW(nullptr));
    // A null handle hashes like krString(u"") does below, while HashBytes of empty is 0.
    EXPECT_EQ(s.Hash(), 234235u);
    EXPECT_EQ(s.HashBytes(), 0u);
    EXPECT_EQ(s.ToInt(), 0);
    EXPECT_EQ(s.ToFloat(), 0.0f);
    EXPECT_EQ(s.Substring({0, 5}).Length(), 0);
    // Find returns the string's length when nothing matches, which here is 0.
    EXPECT_EQ(s.Find(krString(u"x")), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(s.CStr()), "");
    EXPECT_TRUE(krString::Empty.IsEmpty());
    EXPECT_EQ(*s.GetText(), u'\0');
}

TEST(krString, CopiesShareUntilOneWrites)
{
    krString a(u"abc");
    krString b = a;
    // Equal CStr pointers show that the copy shares the buffer instead of duplicating it.
    EXPECT_EQ(a.CStr(), b.CStr());
    // Detach gives b a buffer of its own before the write, so a still reads abc.
    b.Detach().push_back(u'd');
    EXPECT_EQ(Text(a), u"abc");
    EXPECT_EQ(Text(b), u"abcd");

    krString c = a;
    // Assigning null through a shared copy empties only c.
    c.AssignUtf8(nullptr);
    EXPECT_EQ(c.Length(), 0);
    EXPECT_EQ(Text(a), u"abc");

    // Clone yields a separate buffer with the same text, unlike copy construction.
    krString clone = a.Clone();
    EXPECT_NE(clone.CStr(), a.CStr());
    EXPECT_EQ(Text(clone), u"abc");
}

TEST(krString, SelfAssignmentKeepsText)
{
    krString a(u"keep");
    krString& alias = a;
    a = alias;
    a.Assign(alias);
    EXPECT_EQ(Text(a), u"keep");
}

TEST(krString, CopiesCrossThreads)
{
    const krString shared(u"shared text");
    std::vector<std::thread> threads;
    // Four threads each make and detach 2000 copies, so the shared buffer is taken and released
    // from several threads at once; shared must come out unchanged.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    krString copy = shared;
                    krString other = copy;
                    other.Detach().push_back(u'!');
                }
            });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Text(shared), u"shared text");
}

TEST(krString, LengthsDifferOnlyForEmbeddedNul)
{
    // Length counts all 5 code units, while GetLength stops at the embedded NUL and gives 2.
    krString s(std::u16string_view(u"ab\0cd", 5));
    EXPECT_EQ(s.Length(), 5);
    EXPECT_EQ(s.GetLength(), 2);
}

TEST(krString, NameHash)
{
    // 0x332F1E87 and 858726023 are the same number, so all three spellings of Default hash alike.
    EXPECT_EQ(krString(u"Default").Hash(), 0x332F1E87u);
    EXPECT_EQ(krString(u"DEFAULT").Hash(), 0x332F1E87u);
    EXPECT_EQ(krString(u"default").Hash(), 858726023u);
    EXPECT_EQ(krString(u"abc").Hash(), 0x896366ACu);
    EXPECT_EQ(krString(u"WritePath").Hash(), 0xD34DCB45u);
    EXPECT_EQ(krString(u"").Hash(), 234235u);
    // Only ASCII folds: U+0161 contributes the byte 0x61 like 'a'.
    EXPECT_EQ(krString(u"\u0161").Hash(), krString(u"a").Hash());
    EXPECT_EQ(krString(u"\u0161").Hash(), 0xABF62021u);
    // É and é hash differently here, yet Equals treats them as equal, so for non-ASCII names equal
    // text does not imply equal Hash.
    EXPECT_EQ(krString(u"\u00C9").Hash(), 0x7CD19B97u);
    EXPECT_EQ(krString(u"\u00E9").Hash(), 0xE4F22D77u);
    EXPECT_TRUE(krString(u"\u00C9").Equals(krString(u"\u00E9")));

    EXPECT_EQ(HashStringW(u"WritePath"), 0xD34DCB45u);
    EXPECT_EQ(HashStringA("WritePath"), 0xD34DCB45u);
    // The lone byte 0xE9 hashes like U+00E9, because both contribute the same low byte.
    EXPECT_EQ(HashStringA("\xE9"), krString(u"\u00E9").Hash());
}

TEST(krString, HashBytes)
{
    EXPECT_EQ(krString(u"abc").HashBytes(), 0x37016CD1u);
    EXPECT_EQ(krString(u"").HashBytes(), 0u);
    // HashBytes is case-sensitive, unlike Hash.
    EXPECT_NE(krString(u"ABC").HashBytes(), krString(u"abc").HashBytes());
}

TEST(krString, CaseInsensitiveCompareAndOrder)
{
    // expected is the sign of a three-way comparison of a against b.
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"Textures", u"TEXTURES", 0},
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", 0}, // Latin-1 letters
        {u"\u03A3\u03C2", u"\u03C3\u03C3", 0},   // final sigma folds to sigma
        {u"\u0416", u"\u0436", 0},               // Cyrillic
        {u"\U00010400", u"\U00010428", 0},       // Deseret, outside the BMP
        {u"DAR\u212A", u"dark", 0},              // the Kelvin sign folds to k
        {u"a", u"B", -1},
        {u"abc", u"ab", 1},
        {u"", u"a", -1},
        {u"_", u"a", -1},               // '_' (0x5F) before 'a' once folded
        {u"\U00010000", u"\uFFFD", -1}, // code-unit order: surrogates first
        {u"e", u"\u00E9", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const krString a(c.a);
        const krString b(c.b);
        // Every comparison entry point is checked against the same case, so they must all agree on
        // folding and order.
        EXPECT_EQ(a.Equals(b), c.expected == 0);
        EXPECT_EQ(a.Less(b), c.expected < 0);
        EXPECT_EQ(b.Less(a), c.expected > 0);
        EXPECT_EQ(CompareStringsNoCase(c.a, -1, c.b, -1), c.expected);
        EXPECT_EQ(WStrEqualNoCase(c.a, c.b), c.expected == 0);
        // Unlike Hash, krHashNoCase must match for every equal case, including É/é, the sigmas and
        // the Deseret pair.
        EXPECT_EQ(krHashNoCase(a.View()) == krHashNoCase(b.View()), c.expected == 0);
    }
}

TEST(krString, MapKeyedByStringIgnoresCase)
{
    // With krStringLess, keys that differ only in case are one key, so the second Set overwrites
    // the value while the first spelling stays stored.
    std::map<krString, int, krStringLess> map;
    map[krString(u"Speed")] = 1;
    map[krString(u"SPEED")] = 2;
    map[krString(u"alpha")] = 3;
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[krString(u"speed")], 2);
    // alpha sorts before Speed under case-blind order, and EqualsW ignores case too.
    EXPECT_TRUE(map.begin()->first.EqualsW(u"ALPHA"));
}

TEST(krString, PrefixesAndSuffixes)
{
    const krString name(u"Main.krMenu");
    EXPECT_TRUE(name.EndsWithW(u".KRMENU"));
    EXPECT_TRUE(name.StartsWithW(u"main"));
    // A prefix longer than the string never matches.
    EXPECT_FALSE(name.StartsWithW(u"Main.krMenu.x"));
    EXPECT_TRUE(name.StartsWith(krString(u"")));
    EXPECT_TRUE(name.EndsWith(krString(u"MENU")));
    // With the roles swapped, the longer string cannot be a suffix of the shorter one.
    EXPECT_FALSE(krString(u"nu").EndsWith(name));
    EXPECT_TRUE(StrStartsWithNoCase("Service=x", "SERVICE="));
    EXPECT_TRUE(StrEndsWithNoCase("autoexec.LUA", ".lua"));
    EXPECT_FALSE(StrEndsWithNoCase("a", ".lua"));
    // These are UTF-8 byte strings, and É and é fold to each other.
    EXPECT_TRUE(StrEqualNoCase("\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89"));
    // ASCII compared in place, the rest folded in full after an equal prefix.
    EXPECT_TRUE(StrEqualNoCase("EffectEmitter", "effectemitter"));
    EXPECT_FALSE(StrEqualNoCase("Effect", "EffectEmitter"));
    // '[' and '{' are 0x20 apart, the same distance as a case pair, yet they must not compare
    // equal.
    EXPECT_FALSE(StrEqualNoCase("Effect[", "Effect{"));
    EXPECT_TRUE(StrEqualNoCase("Dark", "DAR\xE2\x84\xAA")); // the Kelvin sign folds to k
    EXPECT_FALSE(StrEqualNoCase("Darc", "DAR\xE2\x84\xAA"));
    EXPECT_TRUE(StrEqualNoCase(nullptr, ""));
    EXPECT_TRUE(krString(u"ABC").EqualsUtf8("abc"));
    EXPECT_TRUE(krString(u"ABC").NotEqualsUtf8("abd"));
}

TEST(krString, SubstringsAndTrimming)
{
    const krString s(u"abcdef");
    // Substring takes {start, count}. A count past the end is cut at the end, while a start past
    // the end, a zero count or a negative count all give empty.
    EXPECT_EQ(Text(s.Substring({2, 100})), u"cdef");
    EXPECT_EQ(Text(s.Substring({10, 3})), u"");
    EXPECT_EQ(Text(s.Substring({1, 0})), u"");
    EXPECT_EQ(Text(s.Substring({1, -2})), u"");
    EXPECT_EQ(Text(s.SubstringFrom(4)), u"ef");

    // TrimLeft strips spaces and NUL but stops at a tab, while TrimRight below does strip the
    // trailing tab.
    EXPECT_EQ(Text(krString(u"\tx").TrimLeft()), u"\tx");
    EXPECT_EQ(Text(krString(u" \tx").TrimLeft()), u"\tx");
    EXPECT_EQ(Text(krString(std::u16string_view(u"\0 a", 3)).TrimLeft()), u"a");
    EXPECT_EQ(Text(krString(u"x \t").TrimRight()), u"x");
    EXPECT_EQ(Text(krString(u"  ").Trim()), u"");
    EXPECT_EQ(Text(krString(u"  a b \t").Trim()), u"a b");
}

TEST(krString, Searches)
{
    // Find takes the needle, which occurrence to find, and the start index. It ignores case and
    // returns the length (3 here) when nothing matches, as for abcd and x.
    const krString abc(u"abc");
    // A needle that ends on the last character is found.
    EXPECT_EQ(abc.Find(krString(u"abc"), 1, 0), 0);
    EXPECT_EQ(abc.Find(krString(u"C"), 1, 0), 2);
    EXPECT_EQ(abc.Find(krString(u"b"), 1, 0), 1);
    EXPECT_EQ(abc.Find(krString(u"abcd"), 1, 0), 3);
    EXPECT_EQ(abc.Find(krString(u"x"), 1, 0), 3);
    // ReverseFind counts back from the start and answers -1 when nothing matches, unlike Find.
    EXPECT_EQ(abc.ReverseFind(krString(u"abc"), 1, 3), 0);
    EXPECT_EQ(abc.ReverseFind(krString(u"ABCD"), 1, 3), -1);

    const krString text(u"a.b.C.d");
    // The dots sit at 1, 3 and 5. The second from index 0 is at 3, and the first from index 2 is
    // also at 3.
    EXPECT_EQ(text.Find(krString(u"."), 2, 0), 3);
    EXPECT_EQ(text.Find(krString(u"."), 1, 2), 3);
    EXPECT_EQ(text.Find(krString(u"c"), 1, 0), 4);
    EXPECT_EQ(text.ReverseFind(krString(u"."), 1, 7), 5);
    // Counting back from 7, the third dot is at 1.
    EXPECT_EQ(text.ReverseFind(krString(u"."), 3, 7), 1);
    // Occurrence 0 never matches and so yields the length, 7.
    EXPECT_EQ(text.Find(krString(u"."), 0, 0), 7);

    // FindChar compares exact code units, so 'c' misses 'C'. A start at or past the end yields the
    // length, 7.
    EXPECT_EQ(text.FindChar(u'.', 3, 0), 5);
    EXPECT_EQ(text.FindChar(u'.', 1, 7), 7);
    EXPECT_EQ(text.FindChar(u'.', 1, 99), 7);
    EXPECT_EQ(text.FindChar(u'c', 1, 0), 7); // exact code units
    EXPECT_EQ(text.ReverseFindChar(u'.', 1, 7), 5);
    // Counting back from 4, the dots met are at 3 and then 1, so the second is 1.
    EXPECT_EQ(text.ReverseFindChar(u'.', 2, 4), 1);
    EXPECT_EQ(text.ReverseFindChar(u'c', 1, 7), -1);
}

TEST(krString, Numbers)
{
    // Each case gives the text, the index where parsing starts, and what ToInt and ToFloat must
    // return. Integer parsing stops at '.' or 'e' (3.75 gives 3, 1e3 gives 1), integers out of
    // range clamp to INT32_MAX or INT32_MIN, floats overflow to infinity, and text without a
    // number gives 0.
    struct Case
    {
        const char16_t* text;
        int32_t start;
        int32_t asInt;
        float asFloat;
    } cases[] = {
        {u"42", 0, 42, 42.0f},
        {u"  -17xyz", 0, -17, -17.0f},
        {u"+3.75", 0, 3, 3.75f},
        {u"1e3", 0, 1, 1000.0f},
        {u"x=12", 2, 12, 12.0f},
        {u"abc", 0, 0, 0.0f},
        {u"", 0, 0, 0.0f},
        {u"99999999999", 0, INT32_MAX, 99999999999.0f},
        {u"-99999999999", 0, INT32_MIN, -99999999999.0f},
        {u"0.5\u00E9", 0, 0, 0.5f},
        {u"1e300", 0, 1, INFINITY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Start 2 in the fourth case skips past "x=".
        EXPECT_EQ(krString(c.text).ToInt({c.start, 0}), c.asInt);
        EXPECT_EQ(krString(c.text).ToFloat({c.start, 0}), c.asFloat);
        // The free functions take no start index, so only the cases starting at 0 apply.
        if (c.start == 0)
        {
            EXPECT_EQ(WStrToInt(c.text), c.asInt);
            EXPECT_EQ(WStrToFloat(c.text), c.asFloat);
        }
    }
    EXPECT_EQ(WStrToInt(nullptr), 0);
    EXPECT_EQ(WStrToFloat(nullptr), 0.0f);
}

TEST(krString, Utf8Conversions)
{
    // The two bytes of é decode to one UTF-16 code unit.
    EXPECT_EQ(krString::ConvertUtf8("\xC3\xA9", 2).Length(), 1);
    EXPECT_EQ(Text(krString::FromUtf8("\xC3\xA9t\xC3\xA9")), u"\u00E9t\u00E9");
    EXPECT_EQ(Text(krString::FromUtf8Bytes("abcdef", 3)), u"abc");
    // The invalid byte 0xFF becomes U+FFFD, and decoding resumes at b.
    EXPECT_EQ(Text(krString::FromUtf8("a\xFF"
                                      "b")),
              u"a\uFFFDb");

    // Three-byte characters survive the way out.
    const krString cjk(u"\u65E5\u672C\u8A9E");
    EXPECT_EQ(cjk.ToUtf8(), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    EXPECT_EQ(cjk.DupUtf8(), cjk.ToUtf8());

    char buffer[5];
    // A 5-byte buffer holds one 3-byte character plus the terminator; the next character would
    // need 3 more bytes, so it is dropped rather than cut.
    EXPECT_STREQ(cjk.CopyUtf8(buffer, sizeof buffer), "\xE6\x97\xA5"); // whole characters only
    // 4 bytes hold abc and its terminator exactly.
    EXPECT_STREQ(krString(u"abc").CopyUtf8(buffer, 4), "abc");

    krString shared = krString::FromUtf8("old");
    krString copy = shared;
    // AssignUtf8 through a shared copy leaves the other holder unchanged.
    copy.AssignUtf8("n\xC3\xBC");
    EXPECT_EQ(Text(copy), u"n\u00FC");
    EXPECT_EQ(Text(shared), u"old");
}

} // namespace
