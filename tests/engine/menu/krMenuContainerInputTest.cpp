/*
 * Tests PassMenuInputToChildren: the children of a container see the cursor relative to the
 * container rectangle's corner, with the absolute position unchanged, and after the call the
 * record's cursor is put back. A cursor outside the rectangle still reaches the child but leaves
 * the container inactive.
 */
#include "engine/menu/krMenuContainerInput.h"
#include "engine/menu/krPanel.h"

#include <gtest/gtest.h>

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
    // Depth is stored as a float so one array compares the whole record.
    void OnInput(const krGameMenuInputData& record)
    {
        seen.push_back({record.cursorX, record.cursorY, record.absoluteX, float(record.depth)});
    }
    std::vector<std::array<float, 4>> seen;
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
    // Inside: 120 - 100 = 20 and 60 - 50 = 10.
    EXPECT_EQ(child->seen[0], (std::array<float, 4>{20.0f, 10.0f, 120.0f, 1.0f}));
    // Outside: 20 - 100 = -80, while absoluteX stays 120.
    EXPECT_EQ(child->seen[1], (std::array<float, 4>{-80.0f, 10.0f, 120.0f, 0.0f}));
    EXPECT_FALSE(container.active);
    // The record has the values it had before the second call, not the shifted ones.
    EXPECT_EQ(record.cursorX, 20.0f);
    EXPECT_EQ(record.cursorY, 60.0f);
    EXPECT_EQ(record.depth, 1);
}

} // namespace
