/*
 * Turns a panel's scroll bar on, with both heights set, when the height of its children's box
 * exceeds its visible height, and off, back at the top, otherwise.
 */
#include "engine/menu/krPanelScroll.h"

#include "engine/menu/krPanelContent.h"

void UpdateScrollRange(krPanel& panel)
{
    const krMenuRect visible = panel.GetRect(1);
    const krMenuRect content = GetPanelContentRect(panel);
    const float visibleHeight = visible.bottom - visible.top;
    const float contentHeight = content.bottom - content.top;
    // Example: visible 300 and content 500 give a range of 200; a panel without children has a
    // negative content height, so it never scrolls.
    if (contentHeight > visibleHeight)
    {
        panel.hasScrollBar = true;
        panel.scrollBar.visibleSize[1] = visibleHeight;
        panel.scrollBar.contentSize[1] = contentHeight;
    }
    else
    {
        panel.hasScrollBar = false;
        panel.scrollBar.scroll[1] = 0.0f;
    }
}
