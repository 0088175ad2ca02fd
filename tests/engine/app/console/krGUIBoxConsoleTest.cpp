/*
 * Tests the GUI box console, a hub sink that shows each line in a message box. The test swaps in a
 * presenter through os::SetMessageBoxPresenter that records each box as caption|text. It holds the
 * first box open until the test releases it, which shows that an open box never stops printing.
 * BoxRecorder installs the presenter and puts the previous one back when it ends.
 */
#include "engine/app/console/krGUIBoxConsole.h"
#include "engine/core/console/krConsoleHub.h"
#include "platform/os/Event.h"
#include "platform/os/MessageBox.h"
#include "tests/engine/app/lua/krLuaHostTestFixture.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{

// Records each box; the first stays open until closeFirst is set.
struct ShownBoxes
{
    std::mutex mutex;
    std::vector<std::string> boxes;
    os::Event firstShown{false};
    os::Event closeFirst{false};
};
// Global because the presenter is a plain function with no context of its own.
ShownBoxes* s_shown = nullptr;

void RecordBox(std::string_view caption, std::string_view text)
{
    bool first;
    {
        std::lock_guard<std::mutex> lock(s_shown->mutex);
        first = s_shown->boxes.empty();
        s_shown->boxes.push_back(std::string(caption) + "|" + std::string(text));
    }
    // Only the first box blocks; every later one returns at once.
    if (!first) return;
    s_shown->firstShown.Set();
    s_shown->closeFirst.Wait();
}

class BoxRecorder
{
public:
    BoxRecorder()
    {
        s_shown = &shown;
        previous_ = os::SetMessageBoxPresenter(&RecordBox);
    }
    ~BoxRecorder()
    {
        os::SetMessageBoxPresenter(previous_);
        s_shown = nullptr;
    }
    ShownBoxes shown;

private:
    os::MessageBoxPresenter previous_;
};

TEST(GUIBoxConsoleTest, AnOpenBoxNeverHoldsUpPrinting)
{
    BoxRecorder recorder;
    {
        krConsoleHub hub;
        RecordingSink others;
        hub.AddSink(&others);
        krGUIBoxConsole boxes;
        hub.AddSink(&boxes);

        hub.Print(0, krString(u"^1first"));
        recorder.shown.firstShown.Wait();
        // The first box is open now; printing goes on regardless.
        hub.Print(0, krString(u"second"));
        hub.Print(0, krString(u""));
        // All three lines reach the other sink while the first box is still open.
        EXPECT_EQ(others.lines.size(), 3u);
        recorder.shown.closeFirst.Set();
    }
    // Checked after the block has ended, by which point the console has shown all three boxes with
    // their codes kept.
    EXPECT_EQ(recorder.shown.boxes,
              (std::vector<std::string>{"krEngine GUI box console|^1first", "krEngine GUI box console|second",
                                        "krEngine GUI box console|"}));
}

TEST_F(LuaHostTest, DebugFileShowsEveryLineOfTheFileInABox)
{
    BoxRecorder recorder;
    // Released up front, so no box in this test blocks.
    recorder.shown.closeFirst.Set();
    files.Put(u"Debug.lua", "print('^1one') error('two')");
    host.RunUtf8(0, "DebugFile('Debug.lua') print('after')");
    EXPECT_EQ(recorder.shown.boxes,
              (std::vector<std::string>{"krEngine GUI box console|^1one",
                                        "krEngine GUI box console|^6[string \"Debug.lua\"]:1: two"}));
    // The error is shown with a ^6 prefix, and the script still goes on to print after.
    EXPECT_EQ(TakeLines(),
              (std::vector<std::u16string>{u"^1one", u"^6[string \"Debug.lua\"]:1: two", u"after"}));
}

} // namespace
