/*
 * Tests krConsoleInput, the text field behind the console's input line. ToScriptLine turns typed
 * words into a script call. Submitting a line echoes that call to the hub, queues it on the engine
 * to run at the end of the frame, and records the typed text in a history the up and down keys
 * recall. The fixture's EngineRig has a runner that records the lines a frame runs. PressKey
 * presses a key, updates the input, sends a menu input message and then releases the key.
 */
#include "engine/app/console/krGUIConsoleInput.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krTextButton.h"
#include "tests/engine/runtime/krEngineTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using TextLines = std::vector<std::string>;

// Records the menu input it receives, so tests can see whether krConsoleInput passes the message
// on.
struct InputRecorder : krMessageReceiver
{
    KR_CLASS(InputRecorder, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<InputRecorder>& messages)
    {
        messages.Handle<krGameMenuInput, &InputRecorder::OnInput>();
    }
    void OnInput(const krGameMenuInputData& input) { received.push_back(input.item); }
    std::vector<krGameMenuItem*> received;
};

class ConsoleInputTest : public ::testing::Test
{
protected:
    ConsoleInputTest()
    {
        rig.engine.Init(nullptr, nullptr, &rig.input.device);
        hub.AddSink(&echo);
    }

    void Submit(const char16_t* text)
    {
        krTextChangedData changed;
        changed.text = krString(text);
        krSendMessage<krTextChanged>(input, changed);
    }

    // TextLines the engine ran at the end of a frame.
    TextLines RunFrame()
    {
        rig.runner.lines.clear();
        rig.engine.Frame();
        TextLines ran;
        for (const std::string& line : rig.runner.lines)
            if (line.rfind("EngineTime", 0) != 0) ran.push_back(line);
        return ran;
    }

    // The key goes down in one input frame, which the line reads, and comes up in the next.
    void PressKey(int32_t key)
    {
        rig.input.Press(key);
        rig.input.Update();
        krGameMenuInputData data;
        krSendMessage<krGameMenuInput>(input, data);
        rig.input.Release(key);
        rig.input.Update();
    }

    std::vector<std::u16string> History() const
    {
        std::vector<std::u16string> history;
        for (const krString& entry : input.GetHistory())
            history.emplace_back(entry.View());
        return history;
    }

    EngineRig rig;
    krConsoleHub hub;
    RecordingSink echo;
    krConsoleInput input{rig.engine, &hub};
};

TEST(ConsoleInputScript, TypedLinesBecomeScriptCalls)
{
    // Traced: the first word names the function and each later space-separated word becomes a
    // quoted string argument, so two spaces give an empty argument. A > prefix passes the rest
    // through unchanged. Backslashes and quotes are escaped, and a newline becomes \\010.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"fps", u"fps()"},
        {u"fps 1", u"fps(\"1\")"},
        {u"a b c", u"a(\"b\", \"c\")"},
        {u"a  b", u"a(\"\", \"b\")"},
        {u">x=1", u"x=1"},
        {u">", u""},
        {u"", u""},
        {u"txtconsole C:\\logs\\a.txt", u"txtconsole(\"C:\\\\logs\\\\a.txt\")"},
        {u"say \"hi\"", u"say(\"\\\"hi\\\"\")"},
        {u"say a\nb", u"say(\"a\\010b\")"},
    };
    for (const auto& [typed, script] : cases)
        EXPECT_EQ(krConsoleInput::ToScriptLine(krString(typed)).View(), script) << krString(typed).ToUtf8();
}

// Every typed argument reaches the command as it was typed, whatever it holds.
TEST(ConsoleInputScript, ArgumentsArriveAsTyped)
{
    static std::vector<std::string> received;
    received.clear();
    // capture copies every argument it is given, as text, into received.
    const krScriptCommand commands[] = {{"capture", [](lua_State* state)
                                         {
                                             for (int i = 1; i <= lua_gettop(state); ++i)
                                                 received.push_back(lua_tostring(state, i));
                                             return 0;
                                         }}};
    krConsoleHub hub;
    krLuaHost host(size_t(8) << 20, &hub);
    RegisterScriptCommands(host, commands);
    host.RunString(0, krConsoleInput::ToScriptLine(krString(u"capture C:\\logs\\a.txt \"q\" x]]\\ \\\"")));
    // The escaping round-trips: each argument arrives exactly as typed, even with ]], a trailing
    // backslash or quotes.
    EXPECT_EQ(received, (TextLines{"C:\\logs\\a.txt", "\"q\"", "x]]\\", "\\\""}));
}

TEST_F(ConsoleInputTest, ASubmittedLineIsEchoedAndQueuedForTheEndOfTheFrame)
{
    input.SetText(krString(u"  fps 1 "));
    input.SetCaret(3);
    Submit(u"  fps 1 ");
    EXPECT_TRUE(input.GetText().IsEmpty());
    EXPECT_EQ(input.GetCaret(), 0);
    // The surrounding spaces are trimmed, and the field text and caret are both cleared.
    EXPECT_EQ(echo.lines, (std::vector<std::u16string>{u"fps(\"1\")"}));
    EXPECT_EQ(RunFrame(), (TextLines{"fps(\"1\")"}));

    // A blank line only clears the field.
    input.SetText(krString(u"x"));
    Submit(u"   ");
    EXPECT_TRUE(input.GetText().IsEmpty());
    EXPECT_EQ(echo.lines.size(), 1u);
    EXPECT_EQ(RunFrame(), TextLines{});
    // The history ends with an empty entry for the line being typed; a blank submission adds
    // nothing to it.
    EXPECT_EQ(History(), (std::vector<std::u16string>{u"fps 1", u""}));

    // The prefix alone queues an empty line and is kept in the history.
    Submit(u">");
    EXPECT_EQ(RunFrame(), TextLines{""});
    // The > prefix alone is kept in the history and queues an empty line.
    EXPECT_EQ(History(), (std::vector<std::u16string>{u"fps 1", u">", u""}));
}

TEST_F(ConsoleInputTest, TheHistoryKeepsEachLineOnceSpelledAsLastTyped)
{
    for (const char16_t* line : {u"fps 1", u"ver", u"FPS 1", u"ver"})
        Submit(line);
    // A repeat, matched without regard to case, replaces the earlier entry with its last spelling.
    // The index rests on the trailing empty entry.
    EXPECT_EQ(History(), (std::vector<std::u16string>{u"FPS 1", u"ver", u""}));
    EXPECT_EQ(input.GetHistoryIndex(), 2);
}

TEST_F(ConsoleInputTest, UpAndDownRecallTheHistory)
{
    Submit(u"first");
    Submit(u"second");

    PressKey(KRK_UP);
    EXPECT_EQ(input.GetText().View(), u"second");
    // Up from the empty entry recalls the newest line and puts the caret at its end, which is 6
    // for second.
    EXPECT_EQ(input.GetCaret(), 6);
    PressKey(KRK_DOWN);
    EXPECT_TRUE(input.GetText().IsEmpty());
    EXPECT_EQ(input.GetCaret(), 0);
    PressKey(KRK_DOWN);
    EXPECT_EQ(input.GetHistoryIndex(), 2);
    for (int i = 0; i < 4; ++i)
        PressKey(KRK_UP);
    EXPECT_EQ(input.GetText().View(), u"first");
    // Down stops at the empty entry at index 2, and Up stops at index 0 however many times it is
    // pressed.
    EXPECT_EQ(input.GetHistoryIndex(), 0);
}

TEST_F(ConsoleInputTest, InputGoesOnToTheFunctionAttachedBefore)
{
    InputRecorder before;
    krGameMenuItem item;
    krGameMenuInputData data;
    data.item = &item;

    // Only a function listed before the input in item.functions receives the message; one listed
    // after it does not.
    item.functions = {&before, &input};
    krSendMessage<krGameMenuInput>(input, data);
    EXPECT_EQ(before.received, std::vector<krGameMenuItem*>{&item});

    item.functions = {&input, &before};
    krSendMessage<krGameMenuInput>(input, data);
    EXPECT_EQ(before.received.size(), 1u);
}

TEST_F(ConsoleInputTest, WithoutAnInputDeviceTheKeysAreNotAsked)
{
    krEngine windowless;
    krConsoleInput line(windowless, &hub);
    InputRecorder before;
    krGameMenuItem item;
    item.functions = {&before, &line};
    krGameMenuInputData data;
    data.item = &item;
    // On an engine with no input device, the message still reaches the earlier function.
    krSendMessage<krGameMenuInput>(line, data);
    EXPECT_EQ(before.received.size(), 1u);
}

TEST_F(ConsoleInputTest, TheItemShowsTheFieldTextOnlyWhileEditing)
{
    krTextButton item;
    item.SetText(krString(u"kept"));
    item.textFunc.function = &input;
    input.SetText(krString(u"typed"));
    item.RefreshText();
    // Before OnActivate the item shows its own text; while editing it shows the field's text.
    EXPECT_EQ(item.GetShownText().View(), u"kept");

    input.OnActivate();
    item.RefreshText();
    EXPECT_EQ(item.GetShownText().View(), u"typed");
    input.OnDeactivate();
}

TEST_F(ConsoleInputTest, IsATextFieldRegisteredAsMenuFunction)
{
    EXPECT_TRUE(input.IsKindOf(krTextField::ClassId));
    EXPECT_TRUE(input.IsKindOf(krConsoleInput::ClassId));
    EXPECT_EQ(input.GetClassName().View(), u"krConsoleInput");
    // Constructing the input is enough to register it as the menu function for its class id.
    EXPECT_EQ(FindMenuFunc(ComputeClassId("krConsoleInput")), &input);
}

} // namespace
