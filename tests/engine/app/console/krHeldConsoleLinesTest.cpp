/*
 * Checks that lines printed to a hub before any sink listens are held and passed on when released.
 * A second Release adds nothing, and later lines go straight through. Past the kept limit, the
 * first kMostLines lines are kept and one closing line counts the rest.
 */
#include "engine/app/console/krHeldConsoleLines.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

using Lines = std::vector<std::u16string>;

TEST(krHeldConsoleLines, LinesPrintedBeforeAConsoleListensReachItOnceWhenReleased)
{
    krConsoleHub hub;
    krHeldConsoleLines held(&hub);
    krConsoleHub::Printf(&hub, "^6[string \"Config.cfg\"]:3: unfinished string");
    krConsoleHub::Printf(&hub, "second");
    RecordingSink console;
    hub.AddSink(&console);
    held.Release();
    held.Release();
    krConsoleHub::Printf(&hub, "later");
    EXPECT_EQ(console.lines, (Lines{u"^6[string \"Config.cfg\"]:3: unfinished string", u"second", u"later"}));
}

TEST(krHeldConsoleLines, KeepsABoundedNumberAndCountsTheRest)
{
    krConsoleHub hub;
    krHeldConsoleLines held(&hub);
    for (size_t i = 0; i < krHeldConsoleLines::kMostLines + 3; ++i)
        krConsoleHub::Printf(&hub, "line %d", int(i));
    RecordingSink console;
    hub.AddSink(&console);
    held.Release();
    // Printing kMostLines + 3 lines gives kMostLines kept lines plus one line counting the 3 left
    // out.
    ASSERT_EQ(console.lines.size(), krHeldConsoleLines::kMostLines + 1);
    EXPECT_EQ(console.lines.front(), u"line 0");
    EXPECT_EQ(console.lines.back(), u"(3 more lines of the start were not kept)");
}

} // namespace
