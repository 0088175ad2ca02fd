#include "engine/core/base/krClassId.h"
#include "engine/core/scene/krPhaseMessages.h"

#include <gtest/gtest.h>

TEST(krClassId, WorkedExamples)
{
    const struct
    {
        const char* name;
        int32_t id;
    } cases[] = {
        {"abc", 739719567},             // seed 0
        {"krUserInput", 1660883677},    // seed 0
        {"krManualUpdate", 1843052931}, // seed 1
        {"krUpdate", 2092731123},       // seed 2
        {"", 1},                        // seed 0 leaves 0, seed 1 gives 1
        {"krSceneAdd", 2077446764},
        {"krTextButton", 302023994},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeClassId(c.name), c.id) << c.name;
}

TEST(krClassId, MessageClassesCarryNameAndId)
{
    static_assert(krUpdate::ClassId == 2092731123);
    EXPECT_TRUE(krManualUpdate::ClassName().EqualsW(u"krManualUpdate"));
    EXPECT_EQ(&krManualUpdate::ClassName(), &krManualUpdate::ClassName());
}
