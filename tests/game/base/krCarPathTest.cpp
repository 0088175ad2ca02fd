// The successor a choice number picks on a racing path.
#include "game/base/records/krCarPath.h"

#include <gtest/gtest.h>

#include <cstdint>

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
    } cases[] = {{0, 1},
                 {1, 2},
                 {2, 2},
                 {3, 1},
                 {5, 2},
                 // A negative choice counts as 0.
                 {-1, 1},
                 {-5, 1},
                 {INT32_MIN, 1},
                 {INT32_MAX, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(krCarPath::GetNextNode(path[0], path, c.choice), &path[size_t(c.taken)]);
    }
    // Nothing choosable past the first: the first.
    path[0].successors = {3, 3};
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 1), &path[3]);
}

TEST(CarPath, ARecordThatLeadsNowhereHasNoNextNode)
{
    krCarPath path(2);
    // An end record: the car keeps its record.
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 0), nullptr);
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 7), nullptr);
    path[0].successors = {7};
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 0), nullptr);
    // A successor outside the path is passed over while stepping back.
    path[0].successors = {1, -4};
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 1), &path[1]);
}
