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
        // Short names need seeds far from 0: 2^23 for these, 2^15 and 2^7.
        {"a", 677698337},
        {"0", 1412590993},
        {"<", 1631516405},
        {"ab", 383477325},
        {"<a>", 1954076827},
        // Seed 0 leaves 0 here too.
        {"\x22\x85\x95\xB1", 79764919},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeClassId(c.name), c.id) << c.name;
}

// Every id a one-character name has is known at compile time: the seed is not
// looked for by trying 2^23 of them, which no constant evaluation allows.
constexpr bool OneCharacterIdsArePositive()
{
    for (char c = ' '; c <= '~'; ++c)
        if (ComputeClassId(&c, 1) <= 0) return false;
    return true;
}
static_assert(ComputeClassId("a") == 677698337);
static_assert(OneCharacterIdsArePositive());

TEST(krClassId, MessageClassesCarryNameAndId)
{
    static_assert(krUpdate::ClassId == 2092731123);
    EXPECT_TRUE(krManualUpdate::ClassName().EqualsW(u"krManualUpdate"));
    EXPECT_EQ(&krManualUpdate::ClassName(), &krManualUpdate::ClassName());
}
