/*
 * Tests the editable text field through a fixture that starts the engine with a scripted input
 * device and holds the menu's element stack. Clicks send krMenuClicked with the link's attributes,
 * which start editing and push the field's stack entry. Typed characters go straight to the input
 * device, and so into the text at once. Keys runs one input frame against the stack top, where
 * limits are applied and editing keys act. SubmittingField records each text it submits through
 * krTextChanged, BelowEntry counts what is passed down to it, and the last test uses a real test
 * renderer to check how MaxSize cuts the text.
 */
#include "engine/menu/krTextField.h"

#include "engine/devices/input/krInput.h"
#include "engine/fonts/krFont.h"
#include "engine/menu/krDialog.h"
#include "engine/runtime/krEngine.h"
#include "tests/support/krScriptedInput.h"
#include "tests/support/krSpriteTestKit.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textfieldtest
{

// A field that notes every text it submits.
class SubmittingField : public krTextField
{
    KR_CLASS(SubmittingField, krTextField)
public:
    static void DeclareMessages(krMessageDeclarer<SubmittingField>& messages)
    {
        messages.Handle<krTextChanged, &SubmittingField::OnTextChanged>();
    }
    // Keeps a copy of each submitted text, in order.
    void OnTextChanged(const krTextChangedData& changed) { submitted.emplace_back(changed.text.View()); }

    std::vector<std::u16string> submitted;
};

// Notes the updates and drawings that reach it from a field above it.
class BelowEntry : public krGameMenuItem
{
    KR_CLASS(BelowEntry, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<BelowEntry>& messages)
    {
        messages.Handle<krGameMenuRender, &BelowEntry::OnRender>();
    }
    // Updates arrive through the virtual hook, while drawings arrive by message.
    void OnUpdate(krGameMenuUpdateData&) override { ++updates; }
    void OnRender(const krGameMenuRenderData&) { ++renders; }
    int32_t updates = 0;
    int32_t renders = 0;
};

class TextFieldTest : public ::testing::Test
{
protected:
    // Engine input comes from the scripted device; the destructor releases the devices, so each
    // test starts with none.
    TextFieldTest() { krEngine::Global().Init(nullptr, nullptr, &input.device); }
    ~TextFieldTest() override { krEngine::Global().ReleaseDevices(); }

    void Type(std::u16string_view text)
    {
        // Characters go through the device and not the stack, so they reach the field between
        // input frames.
        for (char16_t c : text)
            input.device.ProcessChar(c);
    }
    // One input frame to the top of the stack with the keys pressed in it.
    void Keys(std::initializer_list<int32_t> keys)
    {
        for (int32_t key : keys)
            input.Press(key);
        // The keys are released and updated again after delivery, so the next frame does not see
        // them still held.
        input.Update();
        krGameMenuInputData record;
        record.stack = &stack;
        // An empty stack gets no input, but the frame still passes.
        if (!stack.empty()) krSendMessage<krGameMenuInput>(*stack.back(), record);
        for (int32_t key : keys)
            input.Release(key);
        input.Update();
    }
    // A click with the attributes as the item's link would carry them.
    void Click(krTextField& target,
               std::initializer_list<std::pair<const char16_t*, const char16_t*>> attributes)
    {
        krMenuCallData record;
        record.stack = &stack;
        for (const auto& [name, value] : attributes)
            record.properties.Set(krString(name), krString(value));
        krSendMessage<krMenuClicked>(target, record);
    }
    std::u16string Text() const { return std::u16string(field.GetText().View()); }

    ScriptedInput input;
    krMenuElementStack stack;
    SubmittingField field;
};

TEST_F(TextFieldTest, TypingAndTheEditingKeys)
{
    Click(field, {});
    ASSERT_TRUE(field.IsEditing());
    ASSERT_EQ(stack, krMenuElementStack{&field.GetStackEntry()});
    Type(u"ab");
    Keys({KRK_LEFT});
    Type(u"c");
    EXPECT_EQ(Text(), u"acb");
    // Left moved the caret to 1, between a and b, so c went in there and the caret now sits after
    // it.
    EXPECT_EQ(field.GetCaret(), 2);

    Keys({KRK_HOME});
    Keys({KRK_DELETE});
    EXPECT_EQ(Text(), u"cb");
    Keys({KRK_END});
    Keys({KRK_RIGHT});
    // Right at the end leaves the caret at the text's length, 2.
    EXPECT_EQ(field.GetCaret(), 2);
    // A typed backspace character deletes the character before the caret, leaving c.
    Type(u"\b");
    EXPECT_EQ(Text(), u"c");
    // Editing alone submits nothing.
    EXPECT_TRUE(field.submitted.empty());

    // Escape empties and keeps editing; Escape and Enter in one frame submit the empty text.
    Keys({KRK_ESCAPE});
    EXPECT_EQ(Text(), u"");
    EXPECT_TRUE(field.IsEditing());
    Type(u"x");
    Keys({KRK_ESCAPE, KRK_ENTER});
    // Escape is handled before Enter in the same frame, so the submitted text is the emptied one.
    EXPECT_EQ(field.submitted, std::vector<std::u16string>{u""});
    EXPECT_TRUE(field.IsEditing()) << "AutoFocus keeps it";

    // A second click leaves it on the stack once.
    Click(field, {});
    EXPECT_EQ(stack.size(), 1u);
}

TEST_F(TextFieldTest, TheSixtyFifthCharacterGoesAtTheNextInputFrame)
{
    Click(field, {});
    Type(std::u16string(65, u'z'));
    // Typed characters are not limited when they are entered: all 65 are there until a frame runs.
    EXPECT_EQ(field.GetText().Length(), 65);
    Keys({});
    // The input frame cuts the text to 64, and the caret follows the cut.
    EXPECT_EQ(field.GetText().Length(), 64);
    EXPECT_EQ(field.GetCaret(), 64);
}

TEST_F(TextFieldTest, MinCharsHoldsTheKeysBack)
{
    Click(field, {{u"MinChars", u"3"}});
    Type(u"ab");
    // With fewer than three characters, Enter, Left and Escape in this frame all do nothing.
    Keys({KRK_ENTER, KRK_LEFT, KRK_ESCAPE});
    EXPECT_EQ(Text(), u"ab");
    EXPECT_EQ(field.GetCaret(), 2);
    EXPECT_TRUE(field.submitted.empty());
    Type(u"c");
    Keys({KRK_RETURN});
    // Return submits like Enter once the minimum is met.
    EXPECT_EQ(field.submitted, std::vector<std::u16string>{u"abc"});
}

TEST_F(TextFieldTest, SubmittingWithAndWithoutFocusAndOnEveryFrame)
{
    Click(field, {{u"AutoFocus", u"0"}});
    Type(u"go");
    Keys({KRK_ENTER});
    EXPECT_EQ(field.submitted, std::vector<std::u16string>{u"go"});
    // With AutoFocus 0, a submit ends editing and takes the field off the stack.
    EXPECT_FALSE(field.IsEditing());
    EXPECT_TRUE(stack.empty());
    Type(u"!");
    EXPECT_EQ(Text(), u"go") << "no longer listening";

    field.submitted.clear();
    // Clicking again while the field holds go resumes editing without clearing it; AutoChanged
    // then submits on every input frame, so two frames give two submits.
    Click(field, {{u"AutoFocus", u"1"}, {u"AutoChanged", u"1"}});
    Keys({});
    Keys({});
    EXPECT_EQ(field.submitted, (std::vector<std::u16string>{u"go", u"go"}));

    // The attribute clicks: only the first nonzero one acts.
    field.submitted.clear();
    Click(field, {{u"Submit", u"1"}, {u"Clear", u"1"}});
    // Submit acts and the later Clear in the same click does not, so the text is still go.
    EXPECT_EQ(field.submitted, std::vector<std::u16string>{u"go"});
    Click(field, {{u"Clear", u"1"}});
    EXPECT_EQ(Text(), u"");
    Click(field, {{u"Toggle", u"1"}});
    EXPECT_FALSE(field.IsEditing());
    Click(field, {{u"Toggle", u"1"}});
    // Toggle stops editing and then starts it again.
    EXPECT_TRUE(field.IsEditing());
    Click(field, {{u"Deselect", u"1"}});
    EXPECT_FALSE(field.IsEditing());
    EXPECT_TRUE(stack.empty());
}

TEST_F(TextFieldTest, AnotherFieldTakesTheStackButDialogsStay)
{
    krDialog dialog;
    BelowEntry plain;
    stack = {&dialog, &plain};
    SubmittingField second;
    Click(field, {});
    // The first click pushes the field above the entries already on the stack.
    EXPECT_EQ(stack, (krMenuElementStack{&dialog, &plain, &field.GetStackEntry()}));
    Click(second, {});
    // Another field's click takes the first field's place and ends its editing, while the dialog
    // and plain entry stay below.
    EXPECT_EQ(stack, (krMenuElementStack{&dialog, &plain, &second.GetStackEntry()}));
    EXPECT_FALSE(field.IsEditing());

    // Update and drawing go on to the entry below; a field below the top gets nothing from the menu.
    krGameMenuUpdateData update;
    update.stack = &stack;
    update.dt = 0.1f;
    krSendMessage<krGameMenuUpdate>(*stack.back(), update);
    krGameMenuRenderData render;
    render.stack = &stack;
    krSendMessage<krGameMenuRender>(*stack.back(), render);
    // Sending to the top entry reaches the plain entry once for each message.
    EXPECT_EQ(plain.updates, 1);
    EXPECT_EQ(plain.renders, 1);

    // Typed characters reach the field activated last even while covered.
    BelowEntry cover;
    stack.push_back(&cover);
    Type(u"q");
    // The cover is on top, yet the character still lands in second.
    EXPECT_EQ(std::u16string(second.GetText().View()), u"q");
}

TEST_F(TextFieldTest, TheCaretMarkBlinksAndIsNeverSubmitted)
{
    Click(field, {});
    Type(u"ab");
    Keys({KRK_LEFT});
    const auto shown = [&](float seconds, bool drawing)
    {
        // The clock is reset before each call, so each blink phase comes only from the given dt.
        field.caretClock = 0.0f;
        krGameMenuUpdateData update;
        update.stack = &stack;
        update.dt = seconds;
        krSendMessage<krGameMenuUpdate>(field, update);
        krMenuTextData text;
        text.refresh = drawing;
        krSendMessage<krMenuText>(field, text);
        return std::u16string(text.text.View());
    };
    EXPECT_EQ(shown(0.1f, true), u"a_b"); // sin(1) > 0
    EXPECT_EQ(shown(0.4f, true), u"a b"); // sin(4) < 0
    EXPECT_EQ(shown(0.1f, false), u"ab"); // not drawing
    // The underscore mark never enters the text, so the submit is ab.
    Keys({KRK_ENTER});
    EXPECT_EQ(field.submitted, std::vector<std::u16string>{u"ab"});
    // OnDeactivate leaves the field idle, and an idle field draws no mark.
    field.OnDeactivate();
    EXPECT_EQ(shown(0.1f, true), u"ab") << "idle: no mark";
}

// caret_past_end_insert: the cut brings the caret back before the device inserts.
TEST_F(TextFieldTest, TheCaretIsClampedAfterACut)
{
    Click(field, {{u"MaxChars", u"3"}});
    Type(u"abcdef");
    // The device lets the text grow past MaxChars until the next frame.
    EXPECT_EQ(field.GetCaret(), 6);
    Keys({});
    EXPECT_EQ(Text(), u"abc");
    // The frame cuts the text to three and brings the caret back from 6 to 3, so x lands at the
    // end instead of past it.
    EXPECT_EQ(field.GetCaret(), 3);
    Type(u"x");
    EXPECT_EQ(Text(), u"abcx");
    // A caret past the end is clamped by the device, so y is appended.
    field.SetCaret(99);
    Type(u"y");
    EXPECT_EQ(Text(), u"abcxy") << "the device clamps too";
}

// Hostile settings and input: never a hang or a crash, and the field can always be left.
TEST_F(TextFieldTest, HostileLimitsAndTyping)
{
    // maxchars_negative
    Click(field, {{u"MaxChars", u"-1"}});
    // A negative MaxChars reads as 0, so every typed character is cut at the next frame.
    EXPECT_EQ(field.maxChars, 0);
    Type(u"abc");
    Keys({});
    EXPECT_EQ(Text(), u"");
    // Deselect ends editing before the next click brings its own settings.
    Click(field, {{u"Deselect", u"1"}});

    Click(field, {{u"MinChars", u"100"}, {u"MaxChars", u"10"}});
    // A MinChars above MaxChars is lowered to MaxChars, here 10.
    EXPECT_EQ(field.minChars, 10);
    Type(u"0123456789");
    Keys({KRK_ESCAPE});
    EXPECT_EQ(Text(), u"") << "keys work once the text is as long as it can be";

    Click(field, {{u"MaxChars", u"100000"}});
    Type(std::u16string(100000, u'w'));
    Keys({});
    // A limit of 100000 keeps every typed character through a frame.
    EXPECT_EQ(field.GetText().Length(), 100000);
    // Escape empties the long text, so the surrogate check starts from nothing.
    Keys({KRK_ESCAPE});

    // Surrogate halves alone and in pairs go in as units.
    Type(u"\xD800"
         u"a"
         u"\xDC00");
    // The two lone halves and the letter count as three UTF-16 units, with none dropped or joined.
    EXPECT_EQ(field.GetText().Length(), 3);
    Click(field, {{u"MaxChars", u"1"}});
    Keys({});
    // MaxChars 1 cuts by units, keeping only the first half.
    EXPECT_EQ(field.GetText().Length(), 1);

    // Quotes and backslashes are text like any other.
    Click(field, {{u"MaxChars", u"64"}});
    Keys({KRK_ESCAPE});
    Type(u"'\\\"");
    Keys({KRK_ENTER});
    EXPECT_EQ(field.submitted.back(), u"'\\\"");
}

TEST(TextFieldMaxSize, CutsInTheItemsFontAndStopsAtTheEmptyText)
{
    auto device = MakeTestVideo();
    TestVideoWindow window;
    CreateTestRenderer(*device, window, 64, 64);
    // The engine takes a video device with a 64 by 64 test renderer, and the grid font is made on
    // it.
    krEngine::Global().Init(std::move(device), nullptr, nullptr);
    {
        std::shared_ptr<krFont> font = MakeGridFont(krEngine::Global().GetVideo());
        struct Case
        {
            const char16_t* maxSize;
            const char16_t* kept;
        };
        // Each case pairs a MaxSize with the prefix of abcdef expected to remain: zero and
        // negative sizes keep nothing, and 1000 keeps all six.
        for (const Case& c :
             {Case{u"24", u"abc"}, Case{u"0", u""}, Case{u"-5", u""}, Case{u"1000", u"abcdef"}})
        {
            krTextField field;
            krMenuCallData click;
            click.properties.Set(krString(u"MaxSize"), krString(c.maxSize));
            krSendMessage<krMenuClicked>(field, click);
            field.SetText(krString(u"abcdef"));
            field.SetCaret(6);
            krMenuTextData text;
            text.font = font.get();
            // The text query cuts the text to what fits in MaxSize using the record's font, and
            // moves the caret to the new end.
            krSendMessage<krMenuText>(field, text);
            EXPECT_EQ(std::u16string(field.GetText().View()), c.kept) << krString(c.maxSize).ToUtf8();
            EXPECT_EQ(field.GetCaret(), field.GetText().Length());
            // Each field is deactivated before it goes out of scope.
            field.OnDeactivate();
        }
    }
    // The inner block has ended, so the font is gone before the devices are released.
    krEngine::Global().ReleaseDevices();
}

} // namespace textfieldtest
