/*
 * Tests the menu popup queue. Queued text is split at its first blank into a menu name and a
 * popup, lookups ignore case and take pairs in queue order, and at most kMenuPopupLimit pairs are
 * kept.
 */
#include "engine/menu/krMenuPopups.h"

#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

TEST(krMenuPopups, PairsAreSplitAtTheFirstBlankTakenInOrderAndCapped)
{
    ClearMenuPopups();
    QueueMenuPopupText(krString(u"Main.krMenu Confirm.krMenu Extra"));
    QueueMenuPopupText(krString(u"Main.krMenu"));
    QueueMenuPopupText(krString(u""));
    EXPECT_EQ(TakeMenuPopup(krString(u"MAIN.krMenu")).value_or(krString(u"-")).ToUtf8(),
              "Confirm.krMenu Extra");
    EXPECT_EQ(TakeMenuPopup(krString(u"Main.krMenu")).value_or(krString(u"-")).ToUtf8(), "");
    EXPECT_FALSE(TakeMenuPopup(krString(u"Main.krMenu")));
    EXPECT_TRUE(TakeMenuPopup(krString(u"")));

    ConsoleCapture console;
    // Three pairs past the limit are each refused with a warning, and the rest stay queued.
    for (size_t i = 0; i < kMenuPopupLimit + 3; ++i)
        QueueMenuPopup(krString(u"Never.krMenu"), krString(u"Popup.krMenu"));
    EXPECT_EQ(console.Count(u"too many popups"), 3);
    size_t taken = 0;
    while (TakeMenuPopup(krString(u"Never.krMenu")))
        ++taken;
    EXPECT_EQ(taken, kMenuPopupLimit);
}
