#include "engine/menu/krMenuContainerInput.h"
#include "engine/menu/krMenuWidgetsStandIn.h"
#include "tests/support/krHeldKeysInput.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// Notes the cursor and depth each input record brings.
class InputNotingItem : public krGameMenuItem
{
    KR_CLASS(InputNotingItem, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<InputNotingItem>& messages)
    {
        messages.Handle<krGameMenuInput, &InputNotingItem::OnInput>();
    }
    void OnInput(krGameMenuInputData* record)
    {
        seen.push_back({record->cursorX, record->cursorY, record->absoluteX, float(record->depth)});
    }
    std::vector<std::array<float, 4>> seen;
};

// The mouse buttons pressed this frame.
class ClickInput : public HeldKeysInput
{
public:
    bool WasPressed(int32_t code) override { return pressed.count(code) != 0; }
    std::set<int32_t> pressed;
};

TEST(krMenuContainerInput, ChildrenSeeTheCursorInTheContainersCoordinatesThenItIsPutBack)
{
    krGameMenuItem container;
    auto* child = static_cast<InputNotingItem*>(
        AppendMenuItem(container.children, &container, std::make_unique<InputNotingItem>()));
    const krMenuRect rect{100.0f, 50.0f, 300.0f, 150.0f};
    krGameMenuInputData record;
    record.cursorX = record.absoluteX = 120.0f;
    record.cursorY = record.absoluteY = 60.0f;
    container.active = true;
    PassMenuInputToChildren(container, rect, record);
    record.cursorX = 20.0f; // outside: one level deeper, and the container goes inactive
    PassMenuInputToChildren(container, rect, record);
    ASSERT_EQ(child->seen.size(), 2u);
    EXPECT_EQ(child->seen[0], (std::array<float, 4>{20.0f, 10.0f, 120.0f, 1.0f}));
    EXPECT_EQ(child->seen[1], (std::array<float, 4>{-80.0f, 10.0f, 120.0f, 0.0f}));
    EXPECT_FALSE(container.active);
    EXPECT_EQ(record.cursorX, 20.0f);
    EXPECT_EQ(record.cursorY, 60.0f);
    EXPECT_EQ(record.depth, 1);
}

TEST(krMenuContainerInput, ClicksNeedTheCursorInsideAtDepthOneAndDoubleClicksComeWithinHalfASecond)
{
    krGameMenuItem item;
    ClickInput input;
    const krMenuRect rect{0.0f, 0.0f, 10.0f, 10.0f};
    krGameMenuInputData record;
    record.cursorX = record.cursorY = 5.0f;
    float lastClick = -100.0f;
    const auto Click = [&](float time, int32_t key, bool doubles = true)
    {
        input.pressed = {key};
        record.time = time;
        return ProcessMenuPointer(item, rect, record, &input, lastClick, doubles);
    };
    EXPECT_EQ(Click(1.0f, kMenuClickKey), krMenuClick::Click);
    EXPECT_TRUE(item.active);
    EXPECT_EQ(Click(1.4f, kMenuClickKey), krMenuClick::DoubleClick);
    EXPECT_EQ(Click(1.95f, kMenuClickKey), krMenuClick::Click);
    EXPECT_EQ(Click(2.0f, kMenuClickKey, false), krMenuClick::Click) << "no double-click list";
    EXPECT_EQ(Click(2.1f, kMenuAltClickKey), krMenuClick::AltClick);
    EXPECT_EQ(Click(9.0f, 0), krMenuClick::None);

    record.depth = 2;
    EXPECT_EQ(Click(10.0f, kMenuClickKey), krMenuClick::None);
    EXPECT_FALSE(item.active);
    record.depth = 1;
    record.cursorX = 10.0f;
    EXPECT_EQ(Click(20.0f, kMenuClickKey), krMenuClick::None);
    EXPECT_FALSE(item.active) << "outside, nothing activates it";
}

TEST(krMenuContainerInput, AnAttachedFunctionGoesFirstInTheButtonsClickedList)
{
    krButton button;
    krGameMenuItem first;
    krGameMenuItem second;
    for (auto [name, function] :
         {std::pair{u"Clicked", &first}, {u"clicked", &second}, {u"AltClicked", &first}})
    {
        krAddMenuFuncData record{krString(name), function};
        krSendMessage<krAddMenuFunc>(button, record);
    }
    ASSERT_EQ(button.clickedFuncs.size(), 2u);
    EXPECT_EQ(button.clickedFuncs[0].function, &second);
    EXPECT_EQ(button.clickedFuncs[1].function, &first);
    EXPECT_EQ(button.HandleMessage(krDelMenuFunc::ClassId, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(button.clickedFuncs.size(), 2u);
    EXPECT_EQ(button.HandleMessage(krMenuSize::ClassId, nullptr, 0, 0, 0), 0);
}

} // namespace
