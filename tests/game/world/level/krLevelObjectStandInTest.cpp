/*
 * A plain ambient name stays audible, while one climbing out through parent folders with a
 * wildcard is silenced; both keep their names and one console line results, and a tram from a
 * model path reports length 1.
 */
#include "game/world/level/krLevelObjectStandIn.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

TEST(krLevelObjectStandIn, AmbientNamesThatReachOtherFilesLeaveTheEmitterSilent)
{
    ConsoleCapture console;
    krAmbientSound birds(nullptr);
    birds.Load(krString(u"Birds"));
    EXPECT_FALSE(birds.silent);
    EXPECT_EQ(birds.name.View(), u"Birds");
    krAmbientSound escape(nullptr);
    escape.Load(krString(u"..\\..\\Music\\*"));
    EXPECT_TRUE(escape.silent);
    EXPECT_EQ(escape.name.View(), u"..\\..\\Music\\*");
    EXPECT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(krTram(nullptr, krString(u"Models\\Tram_Rear.KRM"), 0, 0.0f, false).GetLength(), 1.0f);
}

} // namespace
