#include "engine/menu/krMenuColorBlend.h"

#include <gtest/gtest.h>

namespace
{
struct MenuBlendCase
{
    float factor;
    float expected[4];
};

// From black, "1,0.5" names red and green only: blue and alpha keep their values,
// and factors outside [0, 1] count as their nearest end.
TEST(krMenuColorBlend, MovesNamedComponentsTowardsTheTextByTheClampedFactor)
{
    const MenuBlendCase cases[] = {
        {1.0f, {1.0f, 0.5f, 0.0f, 1.0f}},
        {0.5f, {0.5f, 0.25f, 0.0f, 1.0f}},
        {2.0f, {1.0f, 0.5f, 0.0f, 1.0f}},
        {-1.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const MenuBlendCase& c : cases)
    {
        SCOPED_TRACE(c.factor);
        krMenuColorData record;
        record.colour[0] = record.colour[1] = record.colour[2] = 0.0f;
        record.colour[3] = 1.0f;
        BlendMenuColor(record, krString(u"1,0.5"), c.factor);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(record.colour[i], c.expected[i]) << "component " << i;
    }
}

} // namespace
