/*
 * Pins down the menu message class ids and the layout of the menu data records. The first test
 * compares the id table with fixed values in order and checks that no two collide; the second
 * checks ComputeClassId against fixed ids for some function and key names; the third asserts field
 * offsets and pointer-sized fields at compile time and checks the default values of the render and
 * input records.
 */
#include "engine/core/base/krClassId.h"
#include "engine/menu/krMenuMessageIds.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

TEST(krMenuMessages, TheClassIdsFollowFromTheNamesInRegistrationOrder)
{
    constexpr std::array<int32_t, 26> expected = {
        150584407,  19457710,   424416542,  284983338,  1558436939, 279033883,  1126276156,
        1596222978, 1553242020, 1594750601, 1388177655, 142181969,  1707175477, 1217569518,
        1411921822, 880665398,  1648004840, 446511472,  1258523756, 1616189583, 2094662994,
        1904746266, 107531920,  1345568304, 516908945,  2059842292,
    };
    // std::array equality compares element by element, so reordering the registrations fails here
    // as well as renaming them.
    EXPECT_EQ(kMenuMessageIds, expected);
    // The set drops duplicates, so a size of 26 means every id is distinct.
    EXPECT_EQ(std::set<int32_t>(kMenuMessageIds.begin(), kMenuMessageIds.end()).size(), 26u);
}

TEST(krMenuMessages, FunctionKeysAndAnAliasHashAsClassNames)
{
    const std::pair<const char*, int32_t> keys[] = {
        {"krLuaFunc", 905557765},  {"krRunCommandFunc", 500096224},       {"krPushLinkFunc", 80751426},
        {"krTextKey", 1389588809}, {"krMultiListSelectFunc", 1050102733},
    };
    // The name is streamed with each failure, so a mismatch names its key.
    for (const auto& [name, id] : keys)
        EXPECT_EQ(ComputeClassId(name), id) << name;
}

TEST(krMenuMessages, OnlyThePositionRecordBeginsWithItsItem)
{
    // Compile-time checks: only the position record starts with its item; the value and call
    // records start with their properties.
    static_assert(offsetof(krMenuPosData, item) == 0);
    static_assert(offsetof(krMenuValueData, properties) == 0);
    static_assert(offsetof(krMenuCallData, properties) == 0);
    // Pointers travel in fields of their own size, never in 32-bit words.
    static_assert(sizeof(krMenuCallData::stack) == sizeof(void*));
    static_assert(sizeof(krGameMenuUpdateData::properties) == sizeof(void*));
    // The record's defaults: opaque colour, no highlighted item and a highlight colour whose first
    // channel is 1.
    krGameMenuRenderData render;
    EXPECT_EQ(render.colour[3], 1.0f);
    EXPECT_EQ(render.highlightItem, nullptr);
    EXPECT_EQ(render.highlightColour[0], 1.0f);
    krGameMenuInputData input;
    // An input record starts at depth 1.
    EXPECT_EQ(input.depth, 1);
}

} // namespace
