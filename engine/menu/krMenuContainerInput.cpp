/*
 * Hit-tests a container's rectangle and relays one input record to its children, then restores the
 * caller's cursor and depth so later siblings and the caller see the record as it was.
 */
#include "engine/menu/krMenuContainerInput.h"

bool MenuRectHolds(const krMenuRect& rect, float x, float y)
{
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

void PassMenuInputToChildren(krGameMenuItem& container, const krMenuRect& rect, krGameMenuInputData& record)
{
    const float cursorX = record.cursorX;
    const float cursorY = record.cursorY;
    const int32_t depth = record.depth;
    if (!MenuRectHolds(rect, cursorX, cursorY))
    {
        --record.depth;
        container.Deactivate(record.stack);
    }
    // With rect.left 100 and a cursor x of 130, the children see x as 30.
    record.cursorX = cursorX - rect.left;
    record.cursorY = cursorY - rect.top;
    // By index: a child may change the list.
    for (size_t i = 0; i < container.children.size(); ++i)
        krSendMessage<krGameMenuInput>(*container.children[i], record);
    record.cursorX = cursorX;
    record.cursorY = cursorY;
    record.depth = depth;
}
