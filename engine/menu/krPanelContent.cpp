/*
 * Computes the box around a panel's children that layout and scrolling use, covering one rectangle
 * per child. A text button gives its laid-out rectangle, a panel its position and width and
 * height, an offset group its children's box shifted by its offset, and anything else a point at
 * its position.
 */
#include "engine/menu/krPanelContent.h"

#include "engine/menu/krOffset.h"
#include "engine/menu/krTextButton.h"

#include <algorithm>

namespace
{

// Seeds an inverted rectangle so that the first Cover replaces it.
constexpr float kFar = 1e8f;
// Offset groups inside offset groups count this deep.
constexpr int32_t kContentDepthLimit = 16;

krMenuRect ContentItemRect(const krGameMenuItem& item, int32_t depth = 0)
{
    if (item.IsKindOf(krTextButton::ClassId)) return item.GetRect(0);
    // A group spans its children, moved by its offset; an empty one its origin.
    if (item.IsKindOf(krOffset::ClassId) && depth < kContentDepthLimit)
    {
        const auto& group = static_cast<const krOffset&>(item);
        krMenuRect rect{kFar, kFar, -kFar, -kFar};
        group.ForEachChild([&](krGameMenuItem& child) { rect.Cover(ContentItemRect(child, depth + 1)); });
        // left still above right means no child was covered.
        if (rect.left > rect.right)
            return {group.offset[0], group.offset[1], group.offset[0], group.offset[1]};
        // Example: children spanning 0..50 across with offset (10, 20) give left 10 and right 60.
        return {rect.left + group.offset[0], rect.top + group.offset[1], rect.right + group.offset[0],
                rect.bottom + group.offset[1]};
    }
    // Items of other kinds have no size here.
    float width = 0.0f;
    float height = 0.0f;
    if (item.IsKindOf(krPanel::ClassId))
    {
        width = static_cast<const krPanel&>(item).width;
        height = static_cast<const krPanel&>(item).height;
    }
    return {item.x, item.y, item.x + width, item.y + height};
}

} // namespace

krMenuRect GetPanelContentRect(const krPanel& panel)
{
    krMenuRect rect{kFar, kFar, -kFar, -kFar};
    for (const auto& child : panel.children)
        rect.Cover(ContentItemRect(*child));
    return rect;
}
