// Typed characters and the text-input listeners of the input device.
#include "tests/support/krScriptedInput.h"

#include <gtest/gtest.h>

namespace
{

using Calls = std::vector<std::pair<std::string, std::u16string>>;

// Builds a listener holding a text and a cursor. When allowed is given, it limits which characters
// may be typed; left empty, the listeners in these tests accept any character.
krTextInputListener Listener(const char16_t* text, int32_t cursor, std::u16string_view allowed = {})
{
    krTextInputListener listener;
    listener.text = krString(text);
    listener.cursor = cursor;
    listener.allowedCharacters.assign(allowed.begin(), allowed.end());
    return listener;
}

TEST(DirectInputText, ACharacterGoesToTheScriptsAsAValueAndThenIntoTheNewestListener)
{
    ScriptedInput rig;
    // With no listener, the character still reaches the scripts as one ProcessChar call carrying
    // it.
    rig.device.ProcessChar(u'a');
    EXPECT_EQ(rig.host.calls, (Calls{{"ProcessChar", u"a"}}));

    krTextInputListener older = Listener(u"xyz", 3);
    krTextInputListener newer = Listener(u"bc", 1);
    rig.device.AddListener(&older);
    rig.device.AddListener(&newer);
    // Only the newest listener, the one added last, takes the character. It goes in at the cursor,
    // so 'a' into "bc" at 1 gives "bac", and the cursor moves to 2.
    rig.device.ProcessChar(u'a');
    EXPECT_EQ(newer.text.View(), u"bac");
    EXPECT_EQ(newer.cursor, 2);
    EXPECT_EQ(older.text.View(), u"xyz");

    // Quotes and backslashes are characters like any other.
    rig.host.calls.clear();
    rig.device.ProcessChar(u'\'');
    rig.device.ProcessChar(u'\\');
    EXPECT_EQ(rig.host.calls, (Calls{{"ProcessChar", u"'"}, {"ProcessChar", u"\\"}}));
    // From cursor 2 the quote goes in to make "ba'c" with the cursor at 3, and the backslash then
    // follows the quote.
    EXPECT_EQ(newer.text.View(), u"ba'\\c");

    // Removed, the listener before it takes the characters again.
    rig.device.RemoveListener(&newer);
    rig.device.ProcessChar(u'!');
    // The older listener's cursor was 3, the end of "xyz", so '!' is appended.
    EXPECT_EQ(older.text.View(), u"xyz!");
    EXPECT_EQ(newer.text.View(), u"ba'\\c");
    rig.device.RemoveListener(&older);
}

TEST(DirectInputText, OnlyAllowedCharactersAreTyped)
{
    ScriptedInput rig;
    krTextInputListener digits = Listener(u"bc", 1, u"0123456789");
    rig.device.AddListener(&digits);
    // 'a' is not a digit, so the text and the cursor stay as they were; '7' is then typed at
    // cursor 1.
    rig.device.ProcessChar(u'a');
    EXPECT_EQ(digits.text.View(), u"bc");
    EXPECT_EQ(digits.cursor, 1);
    rig.device.ProcessChar(u'7');
    EXPECT_EQ(digits.text.View(), u"b7c");
    EXPECT_EQ(rig.host.calls.size(), 2u) << "the scripts hear every character";
    rig.device.RemoveListener(&digits);
}

TEST(DirectInputText, BackspaceErasesBeforeTheCursor)
{
    ScriptedInput rig;
    // Each case gives the text and cursor before one backspace, then the text and cursor expected
    // after it. At cursor 2 in "bac" the 'a' before the cursor goes and the cursor drops to 1; at
    // cursor 0, or on an empty text, nothing changes.
    const struct
    {
        const char16_t* text;
        int32_t cursor;
        const char16_t* after;
        int32_t cursorAfter;
    } cases[] = {
        {u"bac", 2, u"bc", 1},
        {u"bac", 0, u"bac", 0},
        {u"", 0, u"", 0},
        // A cursor beyond the text erases its last character; one before it, nothing.
        {u"bac", 9, u"ba", 2},
        {u"bac", -3, u"bac", -3},
    };
    for (const auto& c : cases)
    {
        // Only '0' is allowed, yet backspace still edits the text, so backspace is not held to the
        // allowed set.
        krTextInputListener listener = Listener(c.text, c.cursor, u"0");
        rig.device.AddListener(&listener);
        rig.device.ProcessChar(u'\b');
        EXPECT_EQ(listener.text.View(), c.after) << std::string(krString(c.text).ToUtf8());
        EXPECT_EQ(listener.cursor, c.cursorAfter);
        rig.device.RemoveListener(&listener);
    }
    // Each backspace also went to the scripts: one call per case, carrying the backspace itself.
    EXPECT_EQ(rig.host.calls.size(), std::size(cases));
    EXPECT_EQ(rig.host.calls.front().second, u"\b");
}

TEST(DirectInputText, ListenersAreRegisteredNewestFirstAndHearEveryFrame)
{
    ScriptedInput rig;
    std::vector<std::string> heard;
    // Records its name each time the device gives it a frame, which shows the order in which
    // listeners are visited.
    struct NamedListener : krTextInputListener
    {
        NamedListener(std::vector<std::string>& heard, const char* name) : heard(heard), name(name) {}
        void OnInputFrame() override { heard.push_back(name); }
        std::vector<std::string>& heard;
        const char* name;
    };
    NamedListener first(heard, "first");
    NamedListener second(heard, "second");
    rig.device.AddListener(&first);
    rig.device.AddListener(&second);
    // AddListener sets the listener's registered flag.
    EXPECT_TRUE(first.registered);
    rig.Update();
    // Frames visit the newest listener first.
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "first"}));

    // Adding again moves a listener to the front.
    heard.clear();
    rig.device.AddListener(&first);
    rig.Update();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    // Once at the front, first also receives the typed characters.
    rig.device.ProcessChar(u'z');
    EXPECT_EQ(first.text.View(), u"z");

    // Removing clears the flag, listed or not.
    rig.device.RemoveListener(&second);
    EXPECT_FALSE(second.registered);
    // The flag is set by hand on a listener that is no longer listed, and removing it a second
    // time still clears the flag.
    second.registered = true;
    rig.device.RemoveListener(&second);
    EXPECT_FALSE(second.registered);
    heard.clear();
    rig.Update();
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    rig.device.RemoveListener(&first);
}

TEST(DirectInputText, AListenerMayLeaveDuringItsFrame)
{
    ScriptedInput rig;
    struct LeavingListener : krTextInputListener
    {
        explicit LeavingListener(krInput& device) : device(device) {}
        // Removes itself while the device is visiting listeners, so the frame loop must cope with
        // its list shrinking during the pass.
        void OnInputFrame() override
        {
            ++frames;
            device.RemoveListener(this);
        }
        krInput& device;
        int frames = 0;
    };
    LeavingListener leaving(rig.device);
    krTextInputListener staying;
    rig.device.AddListener(&staying);
    rig.device.AddListener(&leaving);
    rig.Update();
    rig.Update();
    // Only one frame is counted over two updates, which shows the removal held. staying, now the
    // only listener, then takes 'q'.
    EXPECT_EQ(leaving.frames, 1);
    rig.device.ProcessChar(u'q');
    EXPECT_EQ(staying.text.View(), u"q");
    rig.device.RemoveListener(&staying);
}

} // namespace
