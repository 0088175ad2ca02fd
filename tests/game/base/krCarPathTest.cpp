// The successor a choice number picks on a racing path.
#include "game/base/krCarPath.h"

#include <gtest/gtest.h>

TEST(CarPath, AChoiceStepsBackToAChoosableSuccessor)
{
    // Record 0 leads to A (1) and B (2), both choosable, and C (3), which is not.
    krCarPath path(4);
    path[0].successors = {1, 2, 3};
    path[3].flags = krCarPathNode::kNetFlag;
    const struct
    {
        int32_t choice;
        int32_t taken;
    } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 1}, {5, 2}, {-1, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(GetNextNode(path[0], path, c.choice), &path[size_t(c.taken)]);
    }
    // Nothing choosable past the first: the first.
    path[0].successors = {3, 3};
    EXPECT_EQ(GetNextNode(path[0], path, 1), &path[3]);
}

TEST(CarPath, ARecordThatLeadsNowhereHasNoNextNode)
{
    krCarPath path(2);
    EXPECT_EQ(GetNextNode(path[0], path, 0), nullptr);
    path[0].successors = {7};
    EXPECT_EQ(GetNextNode(path[0], path, 0), nullptr);
    path[0].successors = {1, -4};
    EXPECT_EQ(GetNextNode(path[0], path, 1), &path[1]);
}
