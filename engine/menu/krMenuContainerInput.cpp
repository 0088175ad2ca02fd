#include "engine/menu/krMenuContainerInput.h"

#include "engine/devices/input/krInput.h"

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
    record.cursorX = cursorX - rect.left;
    record.cursorY = cursorY - rect.top;
    // By index: a child may change the list.
    for (size_t i = 0; i < container.children.size(); ++i)
        krSendMessage<krGameMenuInput>(*container.children[i], record);
    record.cursorX = cursorX;
    record.cursorY = cursorY;
    record.depth = depth;
}

krMenuClick ProcessMenuPointer(krGameMenuItem& item, const krMenuRect& rect,
                               const krGameMenuInputData& record, krInput* input, float& lastClick,
                               bool takesDoubleClicks)
{
    const bool enabled = item.IsEnabled();
    const bool inside = MenuRectHolds(rect, record.cursorX, record.cursorY);
    if (!enabled || record.depth != 1)
        item.Deactivate(record.stack);
    else if (inside && item.IsSelectable())
        item.Activate(record.stack);
    if (!enabled || !inside || record.depth != 1 || input == nullptr) return krMenuClick::None;
    if (input->WasPressed(kMenuAltClickKey)) return krMenuClick::AltClick;
    if (!input->WasPressed(kMenuClickKey)) return krMenuClick::None;
    const bool twice = takesDoubleClicks && record.time - lastClick < kMenuDoubleClickTime;
    lastClick = record.time;
    return twice ? krMenuClick::DoubleClick : krMenuClick::Click;
}
