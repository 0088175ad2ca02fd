// The HUD map's list of shown entities: each id once, in the order added, and
// one taken off may come back at the end.
#include "game/modes/krHUDMapEntities.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(krHUDMapEntities, ListsEachIdOnceInOrderAndTakesItBackAfterRemoval)
{
    krHUDMapEntities map;
    for (const int32_t id : {7, 3, 7, 9, 3})
        map.AddOnce(id);
    EXPECT_EQ(map.GetShownIds(), (std::vector<int32_t>{7, 3, 9}));
    map.RemoveFirst(3);
    map.RemoveFirst(42);
    EXPECT_FALSE(map.Holds(3));
    EXPECT_TRUE(map.Holds(9));
    map.AddOnce(3);
    map.AddOnce(7);
    EXPECT_EQ(map.GetShownIds(), (std::vector<int32_t>{7, 9, 3}));
    map.RemoveFirst(7);
    map.RemoveFirst(7);
    EXPECT_EQ(map.GetShownIds(), (std::vector<int32_t>{9, 3}));
}

} // namespace
