/*
 * Checks that krRandomText picks a number in a range and keeps the pick under its name, ignoring
 * letter case, until a call record with ClearReference 1 clears it. Also checks that PickInRange
 * stays in range at the int32 limits. The fixture saves the random state, seeds 1 so the draws are
 * known, and restores the saved state after each test.
 */
#include "engine/menu/krRandomText.h"
#include "engine/core/math/krRandom.h"
#include "tests/engine/menu/krMenuFuncRecords.h"
#include "tests/support/krLanguageTestFile.h"
#include "tools/krl/KrlWriter.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

class RandomTextTest : public ::testing::Test
{
protected:
    RandomTextTest() : kept_(GetRandomState()) { SeedRandom(1); }
    ~RandomTextTest() override { SeedRandom(kept_); }

    krString Text(LinkAttributes attributes)
    {
        auto record = MakeMenuRecord<krMenuTextData>(attributes);
        function.OnText(record);
        return record.text;
    }
    int32_t Number(LinkAttributes attributes) { return Text(attributes).ToInt(); }
    void Clear(LinkAttributes attributes)
    {
        auto record = MakeMenuRecord<krMenuCallData>(attributes);
        function.OnReference(record);
    }

    krRandomText function;

private:
    uint32_t kept_;
};

} // namespace

// Seed 1 draws 41, 18467, 6334, 26500.
TEST_F(RandomTextTest, ChoiceIsRememberedUntilCleared)
{
    const LinkAttributes hint = {{u"Name", u"Hint"}, {u"Start", u"10"}, {u"End", u"15"}};
    // Start 10 and End 15 give a span of 5, so the first draw, 41, gives 10 + 41 mod 5 = 11.
    EXPECT_EQ(Number(hint), 11);
    EXPECT_EQ(Number(hint), 11);
    // The key ignores letter case.
    EXPECT_EQ(Number({{u"Name", u"HINT"}, {u"Start", u"0"}, {u"End", u"1000"}}), 11);
    Clear({{u"Name", u"Hint"}, {u"ClearReference", u"0"}});
    EXPECT_EQ(Number(hint), 11);
    Clear({{u"Name", u"Hint"}, {u"ClearReference", u"1"}});
    // The next draw, 18467, gives 10 + 18467 mod 5 = 12, which shows the earlier reads drew only
    // once.
    EXPECT_EQ(Number(hint), 12);
}

TEST_F(RandomTextTest, EmptyNameClearsEveryChoice)
{
    EXPECT_EQ(Number({{u"Name", u"A"}, {u"Start", u"10"}, {u"End", u"15"}}), 11);
    EXPECT_EQ(Number({{u"Name", u"B"}, {u"Start", u"10"}, {u"End", u"15"}}), 12);
    Clear({{u"Name", u"A"}, {u"ClearReference", u"1"}});
    // B's pick is kept with no range given, and clearing A drew nothing, since the next draw is
    // still 6334.
    EXPECT_EQ(Number({{u"Name", u"B"}}), 12);
    Clear({{u"ClearReference", u"1"}});
    EXPECT_EQ(Number({{u"Name", u"B"}, {u"Start", u"10"}, {u"End", u"15"}}), 14); // 6334 mod 5
}

TEST_F(RandomTextTest, EndBelowStartPicksAboveStart)
{
    // With End below Start the span is 10 − 7 = 3, so the draws 41, 18467, 6334 and 26500 give 10
    // plus 2, 2, 1 and 1.
    for (const int32_t expected : {12, 12, 11, 11})
    {
        Clear({{u"ClearReference", u"1"}});
        EXPECT_EQ(Number({{u"Start", u"10"}, {u"End", u"7"}}), expected);
    }
}

TEST(RandomTextRange, EdgesNeverFaultAndStayInRange)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const struct
    {
        int32_t start, end, random, expected;
    } cases[] = {
        {0, 0, 41, 0},          // both missing: the empty range shows Start
        {5, 5, 32767, 5},       //
        {kMax, kMin, 41, kMax}, // the sum kept within 32 bits
        {kMin, kMax, 32767, kMin + 32767},
        {-10, -5, 3, -7},
    };
    // For −10 to −5 the span is 5 and 3 mod 5 = 3, giving −7.
    for (const auto& c : cases)
        EXPECT_EQ(PickInRange(c.start, c.end, c.random), c.expected) << c.start << " " << c.end;
}

TEST_F(RandomTextTest, EmptyRangeIsRemembered)
{
    // A range left empty picks Start, 0, and keeps that pick under E.
    EXPECT_EQ(Number({{u"Name", u"E"}}), 0);
    EXPECT_EQ(Number({{u"Name", u"E"}, {u"Start", u"3"}, {u"End", u"9"}}), 0);
}

// The demo's loading screen: its hint range reads the demo language's texts.
TEST_F(RandomTextTest, ShowsTheLanguageTextOfThePickedNumber)
{
    LanguageTestFile language(krl::DemoEntries());
    const krString hint = Text({{u"Name", u"LoadingHint"}, {u"Start", u"10"}, {u"End", u"15"}});
    EXPECT_EQ(hint.ToUtf8(), krEngine::Global().GetLanguageTable().GetText(krString(u"11")).ToUtf8());
    EXPECT_EQ(hint.ToUtf8().rfind("Hint: ", 0), 0u);
}
