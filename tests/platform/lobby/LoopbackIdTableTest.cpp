// The loopback's id table finds every id it was given, and no other, through
// growth, replacement, clearing and ids that crowd the same slots.
#include "platform/lobby/LoopbackIdTable.h"

#include <gtest/gtest.h>

#include <map>

using lobby::LoopbackIdTable;

TEST(LoopbackIdTable, FindsWhatItWasGivenAndNothingElse)
{
    LoopbackIdTable<int> table;
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Find(7), nullptr);
    std::map<uint64_t, int> expected;
    const auto set = [&](uint64_t id, int value)
    {
        table.Set(id, value);
        expected[id] = value;
    };
    // The platform's individual-account ids, the id 0, the largest one, and
    // ids that differ only in bits the multiplier pushes out of the top.
    for (uint64_t n = 1; n <= 40; ++n)
        set(0x0110000100000000ull | (n % 2 ? 0x80000000ull | n : n), int(n));
    set(0, -1);
    set(UINT64_MAX, -2);
    for (uint64_t n = 1; n <= 8; ++n)
        set(n << 60, int(100 + n));
    set(0x0110000100000002ull, 55); // replaced
    for (const auto& [id, value] : expected)
    {
        const int* found = table.Find(id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(*found, value) << id;
    }
    for (const uint64_t absent :
         {uint64_t(1), uint64_t(0x0110000100000001), uint64_t(9) << 60, UINT64_MAX - 1})
        EXPECT_EQ(table.Find(absent), nullptr) << absent;
    table.Clear();
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Find(UINT64_MAX), nullptr);
    table.Set(5, 6);
    ASSERT_NE(table.Find(5), nullptr);
    EXPECT_EQ(*table.Find(5), 6);
}
