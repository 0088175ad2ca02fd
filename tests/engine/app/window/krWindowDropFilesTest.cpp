/*
 * Dropping files on an engine window turns each path into a script call chosen by the path's
 * ending, with the path passed as an argument rather than as script text. The fixture swaps in a
 * host whose functions only record their name and arguments into calls. Drop posts the paths
 * through the scripted window system and pumps the window once. TakeCalls then reads calls back in
 * order and empties it. The tests cover ending matching in any case, paths full of quotes, the
 * mission editor claiming script files, and a failing call that does not stop the ones after it.
 */
#include "engine/app/lua/krLuaHost.h"
#include "tests/engine/app/window/krWindowTestFixture.h"

#include <string>

namespace
{

using Strings = std::vector<std::string>;

// Script functions that record their name and their arguments' bytes.
constexpr const char* kDropRecorders = R"(
calls = {}
local function recorder(name)
    return function(...)
        calls[#calls + 1] = name
        for i = 1, select('#', ...) do calls[#calls + 1] = select(i, ...) end
    end
end
createmenu = recorder('createmenu')
setlanguage = recorder('setlanguage')
languagerefresh = recorder('languagerefresh')
menurefresh = recorder('menurefresh')
loadscript = recorder('loadscript')
)";

class WindowDropTest : public WindowTest
{
protected:
    WindowDropTest()
    {
        hub.AddSink(&scriptLines);
        // The previous scriptHost is kept and restored in the destructor, so this host serves only
        // this test's drops.
        previousHost = scriptHost;
        scriptHost = &host;
        host.RunUtf8(0, kDropRecorders);
        // The window is made after the host swap, so any drop it handles goes to the recorders.
        window = MakeWindow();
    }
    ~WindowDropTest() override
    {
        window.reset();
        scriptHost = previousHost;
        // The opener is set through a static member, so it would outlive the test unless it is
        // cleared here.
        krWindow::SetMissionEditorOpener(nullptr);
    }

    void Drop(Strings paths)
    {
        // The paths arrive as a posted message, so nothing happens until the window pumps.
        system.PostDroppedFiles(window->GetHandle(), std::move(paths));
        window->PumpMessages();
    }

    Strings TakeCalls()
    {
        lua_State* state = host.GetState();
        Strings calls;
        lua_getglobal(state, "calls");
        // Reads entries 1, 2, 3 and so on until lua_tolstring gives NULL, which a nil past the end
        // does. The length lets bytes after a NUL survive.
        for (int i = 1;; ++i)
        {
            lua_rawgeti(state, -1, i);
            size_t length = 0;
            const char* text = lua_tolstring(state, -1, &length);
            if (!text)
            {
                lua_pop(state, 1);
                break;
            }
            calls.emplace_back(text, length);
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
        // Emptying the table makes the next TakeCalls see only later calls.
        host.RunUtf8(0, "calls = {}");
        return calls;
    }

    krConsoleHub hub;
    RecordingSink scriptLines;
    krLuaHost host{size_t(8) << 20, &hub};
    krLuaHost* previousHost = nullptr;
    std::unique_ptr<krWindow> window;
};

TEST_F(WindowDropTest, FilesBecomeScriptCallsByTheirEndingInTheOrderDropped)
{
    // Traced: the .krMenu path gives createmenu(path). The .krl path gives setlanguage(path), then
    // languagerefresh() and menurefresh(). The .txt path gives no call. .KRMENU in capitals still
    // gives createmenu.
    Drop({"C:\\Data\\Main.krMenu", "/lang/English.krl", "/docs/readme.txt", "/menus/Level.KRMENU"});
    EXPECT_EQ(TakeCalls(), (Strings{"createmenu", "C:\\Data\\Main.krMenu", "setlanguage", "/lang/English.krl",
                                    "languagerefresh", "menurefresh", "createmenu", "/menus/Level.KRMENU"}));
    // After the drop is handled, the dropped-file list has no open count left.
    EXPECT_EQ(system.GetDroppedFiles().OpenCount(), 0u);
    EXPECT_TRUE(scriptLines.lines.empty());
}

TEST_F(WindowDropTest, APathIsAnArgumentAndNeverScriptText)
{
    // The path holds quotes, a long-bracket close, a newline and a comment. Pasted into script
    // text, it would set pwned; passed as an argument, it is only a string.
    const std::string hostile = "/tmp/it's ]] \"q\" \\'\npwned = true --').krMenu";
    Drop({hostile, "/tmp/')pwned=true--.krScript"});
    EXPECT_EQ(TakeCalls(), (Strings{"createmenu", hostile, "loadscript", "/tmp/')pwned=true--.krScript"}));
    lua_getglobal(host.GetState(), "pwned");
    EXPECT_TRUE(lua_isnil(host.GetState(), -1));
    lua_pop(host.GetState(), 1);
}

TEST_F(WindowDropTest, TheMissionEditorTakesScriptFilesWhileItRuns)
{
    // The opener lambda captures nothing, so it reaches the test's state through statics. Both are
    // reset here because statics keep their values between runs.
    static std::vector<std::u16string> opened;
    static bool editorRuns;
    opened.clear();
    krWindow::SetMissionEditorOpener(
        [](const krString& path)
        {
            opened.emplace_back(path.View());
            return editorRuns;
        });

    editorRuns = true;
    // The opener returns true, so it claims the file and no script call follows. When it returns
    // false, the file falls back to loadscript. Both paths go to the opener first.
    Drop({"C:\\Missions\\One.krScript"});
    EXPECT_TRUE(TakeCalls().empty());
    editorRuns = false;
    Drop({"C:\\Missions\\Two.KRSCRIPT"});
    EXPECT_EQ(TakeCalls(), (Strings{"loadscript", "C:\\Missions\\Two.KRSCRIPT"}));
    EXPECT_EQ(opened,
              (std::vector<std::u16string>{u"C:\\Missions\\One.krScript", u"C:\\Missions\\Two.KRSCRIPT"}));
}

TEST_F(WindowDropTest, AFailingCallIsReportedAndTheRestStillRun)
{
    // With setlanguage removed, the .KRL drop's first call fails. languagerefresh, menurefresh and
    // the menu's createmenu still run, and the failure shows as exactly one console line.
    host.RunUtf8(0, "setlanguage = nil");
    Drop({"/lang/German.KRL", "/menus/Main.krMenu"});
    EXPECT_EQ(TakeCalls(), (Strings{"languagerefresh", "menurefresh", "createmenu", "/menus/Main.krMenu"}));
    ASSERT_EQ(scriptLines.lines.size(), 1u);
    EXPECT_EQ(scriptLines.lines[0].substr(0, 2), u"^6");
}

} // namespace
