// The live-object table behind weak handles: after any mix of insertions and
// removals (many in the middle of a run of colliding entries, some running
// round the table's end) every handle still in it is found and every removed
// one is not.
#include "engine/core/base/krHandleTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>

namespace
{

void ExpectHandleTableHolds(const krHandleTable& table, const std::map<uint64_t, void*>& expected,
                            uint64_t largest)
{
    ASSERT_EQ(table.Size(), expected.size());
    for (uint64_t handle = 1; handle <= largest; ++handle)
    {
        const auto found = expected.find(handle);
        EXPECT_EQ(table.Find(handle), found == expected.end() ? nullptr : found->second) << handle;
    }
}

} // namespace

TEST(HandleTable, FindsWhatStaysAfterRemovalsInCollidingAndWrappingRuns)
{
    // Handles as they count up, those left alive at a power-of-two stride, and far apart.
    struct Case
    {
        const char* name;
        uint64_t first;
        uint64_t stride;
    };
    const Case cases[] = {
        {"counting up", 1, 1}, {"every 64th", 5, 64}, {"every 1024th", 62, 1024}, {"spread", 3, 1000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        krHandleTable table;
        std::map<uint64_t, void*> expected;
        std::mt19937 random(7);
        int objects[400];
        uint64_t largest = 0;
        for (int i = 0; i < 400; ++i)
        {
            const uint64_t handle = c.first + uint64_t(i) * c.stride;
            largest = handle;
            table.Insert(handle, &objects[i]);
            expected[handle] = &objects[i];
            // Every third step takes away an entry at random, often one in the middle of a run.
            if (i % 3 == 2)
            {
                auto victim = expected.begin();
                std::advance(victim, long(random() % expected.size()));
                table.Erase(victim->first);
                expected.erase(victim);
            }
        }
        table.Erase(largest + 1); // not there: nothing changes
        table.Erase(0);
        ExpectHandleTableHolds(table, expected, largest);
        while (!expected.empty())
        {
            table.Erase(expected.begin()->first);
            expected.erase(expected.begin());
        }
        ExpectHandleTableHolds(table, expected, largest);
    }
}
