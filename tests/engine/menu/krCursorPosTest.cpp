/*
 * Tests krCursorPos, which offsets a position record by the mouse cursor and replaces a text
 * record with one cursor coordinate. The fixture swaps the engine's global input for a scripted
 * device and puts the previous one back on teardown. PlaceCursor moves the scripted cursor,
 * updates the device and returns what index 0 then reads.
 */
#include "engine/menu/krCursorPos.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/menu/krMenuFuncRecords.h"
#include "tests/support/krScriptedInput.h"

#include <gtest/gtest.h>

namespace
{

class CursorPosTest : public ::testing::Test
{
protected:
    CursorPosTest() { previous_ = krEngine::Global().ReplaceInput(&input.device); }
    ~CursorPosTest() override { krEngine::Global().ReplaceInput(previous_); }

    krCursorPosition PlaceCursor(int x, int y)
    {
        input.system.SetCursor({x, y});
        input.Update();
        return input.device.GetCursorPosition(0);
    }

    ScriptedInput input;
    krCursorPos function;

private:
    krInput* previous_ = nullptr;
};

} // namespace

// The device answers one cursor for every index, so any MouseIndex, even one
// that is no number, reads it and indexes nothing.
TEST_F(CursorPosTest, PositionIsOffsetFromTheCursorForAnyIndex)
{
    const krCursorPosition cursor = PlaceCursor(300, 200);
    // A cursor other than the default makes the added offset visible.
    ASSERT_NE(cursor, krCursorPosition{});
    for (const char16_t* index : {u"", u"0", u"-1", u"1000000", u"abc"})
    {
        auto record = MakeMenuRecord<krMenuPosData>({{u"MouseIndex", index}});
        // For the empty case the table is replaced by an empty one, so no MouseIndex is present at
        // all.
        if (*index == 0) record.properties = krPropertyTable();
        record.x = 10.0f;
        record.y = 20.0f;
        function.OnPos(record);
        // Expected x is the cursor's x plus 10. The printed length identifies which index failed.
        EXPECT_EQ(record.x, float(cursor.x + 10)) << std::u16string(index).size();
        EXPECT_EQ(record.y, float(cursor.y + 20));
    }
}

TEST_F(CursorPosTest, TextShowsTheChosenCoordinate)
{
    const krCursorPosition cursor = PlaceCursor(300, 200);
    // Distinct x and y keep the y case from passing by reading x.
    ASSERT_NE(cursor.x, cursor.y);
    const struct
    {
        const char16_t* value;
        krString expected;
    } cases[] = {
        {u"x", krString::Format(u"%d", cursor.x)},
        {u"X", krString::Format(u"%d", cursor.x)},
        {u"y", krString::Format(u"%d", cursor.y)},
        {u"z", krString(u"own")},
        {u"", krString(u"own")},
    };
    for (const auto& c : cases)
    {
        auto record = MakeMenuRecord<krMenuTextData>({{u"Value", c.value}, {u"MouseIndex", u"-1"}});
        record.text = krString(u"own");
        function.OnText(record);
        EXPECT_EQ(record.text.ToUtf8(), c.expected.ToUtf8()) << krString(c.value).ToUtf8();
    }
}

TEST(CursorPos, WithoutAnInputDeviceNothingChanges)
{
    // With no input device both records stay as they came; the device is put back before the
    // checks.
    krInput* previous = krEngine::Global().ReplaceInput(nullptr);
    krCursorPos function;
    auto position = MakeMenuRecord<krMenuPosData>({});
    position.x = 5.0f;
    function.OnPos(position);
    auto text = MakeMenuRecord<krMenuTextData>({{u"Value", u"x"}});
    text.text = krString(u"own");
    function.OnText(text);
    krEngine::Global().ReplaceInput(previous);
    EXPECT_EQ(position.x, 5.0f);
    EXPECT_EQ(text.text.ToUtf8(), "own");
}
