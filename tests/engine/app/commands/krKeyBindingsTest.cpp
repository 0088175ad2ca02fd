/*
 * Tests the bind, unbind and unbindall script commands against the global engine's binding list.
 * The fixture points the global engine at a scripted input device and at the test's script host,
 * and its destructor undoes both so later tests start clean. Frame presses and releases keys, then
 * runs one engine frame. That frame's input pass matches the bindings and queues their command
 * lines, which the frame runs at its end.
 */
#include "engine/app/commands/krKeyBindings.h"
#include "tests/engine/app/commands/krAppCommandsTestFixture.h"
#include "tests/support/krScriptedInput.h"

namespace
{

using Lines = std::vector<std::u16string>;

class KeyBindingsTest : public AppCommandsTest
{
protected:
    KeyBindingsTest()
    {
        krEngine::Global().Init(nullptr, nullptr, &input.device);
        krEngine::Global().SetScriptRunner(&host);
    }
    ~KeyBindingsTest() override
    {
        krEngine::Global().Init(nullptr, nullptr, nullptr);
        krEngine::Global().SetScriptRunner(nullptr);
    }

    // The test reads the engine's list directly, so it checks what bind stored rather than only
    // what later runs.
    std::vector<krCommandBinding>& Bindings() { return krEngine::Global().GetKeyBindings(); }

    // One engine frame: its input pass dispatches the bindings, its end runs the queued lines.
    void Frame(std::set<int32_t> pressed, std::set<int32_t> released = {})
    {
        for (int32_t key : pressed)
            input.Press(key);
        for (int32_t key : released)
            input.Release(key);
        krEngine::Global().Frame();
    }

    ScriptedInput input;
};

TEST_F(KeyBindingsTest, ModesAreReadWithoutRegardToCase)
{
    host.RunUtf8(0,
                 "bind('krk_f1', 'down', 'a()') bind('KRK_F1', 'Up', 'b()') bind('KRK_F1', 'PRESSED', 'c()') "
                 "bind('KRK_F1', 'HELD', 'd()') bind('KRK_F1', '', 'e()')");
    ASSERT_EQ(Bindings().size(), 5u);
    // The expected modes, traced through the five bind calls: down is 0, up is 1 and pressed is 2,
    // each matched without regard to case. HELD and the empty string are not recognised modes, so
    // both are stored as -1.
    const int32_t modes[] = {0, 1, 2, -1, -1};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Bindings()[i].keyCode, 59);
        EXPECT_EQ(Bindings()[i].mode, modes[i]);
    }
    EXPECT_EQ(Bindings()[3].command.ToUtf8(), "d()");
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(KeyBindingsTest, AnUnknownKeyIsReportedAndNotBound)
{
    host.RunUtf8(0, "bind('KRK_NOSUCH', 'DOWN', 'a()') unbind('KRK_NOSUCH')");
    // Only bind reports the unknown name; the unbind of the same name adds no line.
    EXPECT_EQ(TakeLines(), (Lines{u"Bind ^1KRK_NOSUCH^7 failed "}));
    EXPECT_TRUE(Bindings().empty());
}

TEST_F(KeyBindingsTest, BoundLinesRunAtTheEndOfTheFrameInBindingOrder)
{
    host.RunUtf8(0, "log = '' "
                    "bind('KRK_SPACE', 'DOWN', \"log = log .. 'first '\") "
                    "bind('KRK_SPACE', 'DOWN', \"log = log .. 'second '\") "
                    "bind('KRK_SPACE', 'PRESSED', \"log = log .. 'held '\") "
                    "bind('KRK_SPACE', 'UP', \"log = log .. 'up '\") "
                    "bind('KRK_SPACE', 'OTHER', \"log = log .. 'never '\")");
    Frame({57});
    // On the frame the key goes down, both DOWN lines run in the order they were bound, followed
    // by the PRESSED line. The OTHER binding never runs on any frame.
    EXPECT_EQ(GlobalText("log"), "first second held ");
    Frame({});
    // With the key still held and nothing new pressed, only the PRESSED line runs again.
    EXPECT_EQ(GlobalText("log"), "first second held held ");
    Frame({}, {57});
    // The release frame runs only the UP line; PRESSED does not run on it.
    EXPECT_EQ(GlobalText("log"), "first second held held up ");
}

TEST_F(KeyBindingsTest, UnbindRemovesEveryBindingOfTheCode)
{
    host.RunUtf8(0,
                 "bind('KRK_XBOX0_LTHUMB_LEFT', 'DOWN', 'a()') bind('KRK_A', 'DOWN', 'keep1()') "
                 "bind('KRK_XBOX1_LTHUMB_LEFT', 'UP', 'b()') bind('KRK_XBOX0_LTHUMB_LEFT', 'PRESSED', 'c()') "
                 "bind('KRK_B', 'UP', 'keep2()')");
    // The two pads share the code, so one name removes the bindings of both.
    host.RunUtf8(0, "unbind('krk_xbox1_lthumb_left')");
    // Three of the five bindings sit on the shared pad code and are removed. The two on other keys
    // stay, in their original order.
    ASSERT_EQ(Bindings().size(), 2u);
    EXPECT_EQ(Bindings()[0].command.ToUtf8(), "keep1()");
    EXPECT_EQ(Bindings()[1].command.ToUtf8(), "keep2()");
    host.RunUtf8(0, "unbindall()");
    EXPECT_TRUE(Bindings().empty());
    EXPECT_TRUE(TakeLines().empty());
}

} // namespace
