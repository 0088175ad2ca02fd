// The string array: exact growth with deep copies, shrinks that keep the
// strings past the count, copies that share nothing with their source.
#include "engine/core/base/krStringArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Copies each element's text out, so a whole array compares by value in one EXPECT_EQ.
std::vector<std::u16string> ArrayTexts(const krStringArray& array)
{
    std::vector<std::u16string> texts;
    for (const krString& text : array)
        texts.emplace_back(text.View());
    return texts;
}

// The fully released state: no block, with count and capacity both zero.
void ExpectEmpty(const krStringArray& array)
{
    EXPECT_EQ(array.Data(), nullptr);
    EXPECT_EQ(array.Count(), 0u);
    EXPECT_EQ(array.Capacity(), 0u);
}

TEST(krStringArray, EmptyingAnEmptyArrayLeavesItWithoutBlock)
{
    krStringArray array;
    array.Resize(0);
    ExpectEmpty(array);
    array.Reset(true);
    ExpectEmpty(array);
    array.Resize(3);
    // Unlike a shrink to a nonzero count, which keeps the capacity, Resize(0) must give the block
    // up.
    array.Resize(0);
    ExpectEmpty(array);
}

TEST(krStringArray, GrowthIsExactAndFillsFromOneStringOrWalksAnArray)
{
    krStringArray nulls;
    // The third argument is the step through the source. With step 0, one source (here null, read
    // as empty) fills every slot. With step 1, the source is walked as an array.
    nulls.Resize(3, nullptr, 0);
    EXPECT_EQ(nulls.Capacity(), 3u);
    EXPECT_EQ(ArrayTexts(nulls), (std::vector<std::u16string>{u"", u"", u""}));

    const krString four[] = {krString(u"a"), krString(u"b"), krString(u"c"), krString(u"d")};
    krStringArray walked;
    walked.Resize(4, four, 1);
    EXPECT_EQ(ArrayTexts(walked), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));

    krStringArray repeated{krString(u"x"), krString(u"y")};
    const krString fill(u"s");
    // x and y are kept, and the 5 − 2 = 3 new slots each get their own copy of fill, so the
    // capacity is exactly 5 and nothing is shared.
    repeated.Resize(5, &fill, 0);
    EXPECT_EQ(repeated.Capacity(), 5u);
    EXPECT_EQ(ArrayTexts(repeated), (std::vector<std::u16string>{u"x", u"y", u"s", u"s", u"s"}));
    for (const krString& text : repeated)
        EXPECT_FALSE(text.IsShared()) << "every element is a string of its own";
    EXPECT_FALSE(fill.IsShared());
}

TEST(krStringArray, AShrinkKeepsTheStringsPastTheCountForTheNextGrowthWithinTheCapacity)
{
    const krString three[] = {krString(u"one"), krString(u"two"), krString(u"three")};
    krStringArray array;
    array.Resize(3, three, 1);
    // Shrinking from 3 to 2 keeps the block and leaves "three" in slot 2, so Resize(3) brings it
    // back.
    array.Resize(2);
    EXPECT_EQ(array.Capacity(), 3u);
    EXPECT_EQ(ArrayTexts(array), (std::vector<std::u16string>{u"one", u"two"}));
    array.Resize(3);
    EXPECT_EQ(ArrayTexts(array), (std::vector<std::u16string>{u"one", u"two", u"three"}));
    // Growing past the capacity copies the kept elements, and the strings left
    // past a shrink go with the old block.
    array.Resize(1);
    // Resize(1) left "two" and "three" past the count. Asking for 4 exceeds capacity 3, so the new
    // block receives only "one" and three empty strings.
    array.Resize(4);
    EXPECT_EQ(ArrayTexts(array), (std::vector<std::u16string>{u"one", u"", u"", u""}));
}

TEST(krStringArray, ACopyHasExactlyItsCountAndSharesNoString)
{
    krStringArray empty;
    empty.Resize(4);
    empty.Resize(1);
    // This leaves count 0 with capacity 4, and a copy must ignore the capacity and come out with
    // no block at all.
    empty.pop_back();
    EXPECT_EQ(empty.Capacity(), 4u);
    ExpectEmpty(krStringArray::CopyConstruct(empty));

    const krString texts[] = {krString(u"a"), krString(u"b"), krString(u"c")};
    krStringArray source;
    // Step 0 fills all five slots with copies of "a". After the shrink to 3, assigning texts[1]
    // and texts[2] makes those two slots share with texts, while slot 0 keeps a string of its own.
    source.Resize(5, texts, 0);
    source.Resize(3);
    source[1] = texts[1];
    source[2] = texts[2];
    // The copy gets exactly count 3 and deep copies, so neither source nor texts gains another
    // sharer.
    const krStringArray copy = krStringArray::CopyConstruct(source);
    EXPECT_EQ(copy.Capacity(), 3u);
    EXPECT_EQ(ArrayTexts(copy), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    for (const krString& text : copy)
        EXPECT_FALSE(text.IsShared());
    EXPECT_FALSE(source[0].IsShared()) << "the source's own string, untouched by the copy";
    EXPECT_TRUE(source[1].IsShared()) << "still shared with texts only";
}

TEST(krStringArray, ResizingToAMillionAndBackStaysSound)
{
    krStringArray array{krString(u"kept")};
    const krString fill(u"f");
    // 999,999 new slots each take a copy of fill, and slot 0 must survive the reallocation.
    array.Resize(1000000, &fill, 0);
    EXPECT_EQ(array.Count(), 1000000u);
    EXPECT_EQ(array[999999].View(), u"f");
    EXPECT_EQ(array[0].View(), u"kept");
    array.Resize(0);
    ExpectEmpty(array);
}

TEST(krStringArray, AppendingAndErasingKeepTheOrder)
{
    krStringArray array;
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e", u"f"})
        array.push_back(krString(text));
    array.erase(array.begin() + 1, array.begin() + 3);
    EXPECT_EQ(ArrayTexts(array), (std::vector<std::u16string>{u"a", u"d", u"e", u"f"}));
    // The moved-from array is left with no block, exactly as ExpectEmpty checks.
    krStringArray moved = std::move(array);
    ExpectEmpty(array);
    EXPECT_EQ(moved.size(), 4u);
}

} // namespace
