/*
 * Checks that a tram built without a model reports a length of one.
 */
#include "game/world/objects/krLevelObjectStandIn.h"

#include <gtest/gtest.h>

namespace
{

TEST(krLevelObjectStandIn, TramsWithoutAModelAreOneLong)
{
    EXPECT_EQ(krTram(nullptr, krString(u"Models\\Tram_Rear.KRM"), 0, 0.0f, false).GetLength(), 1.0f);
}

} // namespace
