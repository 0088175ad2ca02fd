#include "engine/menu/krPanelContent.h"

#include "engine/menu/krTextButton.h"

#include <algorithm>

namespace
{

constexpr float kFar = 1e8f;

krMenuRect ContentItemRect(const krGameMenuItem& item)
{
    if (item.IsKindOf(krTextButton::ClassId)) return item.GetRect(0);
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
    {
        const krMenuRect childRect = ContentItemRect(*child);
        rect.left = std::min(rect.left, childRect.left);
        rect.top = std::min(rect.top, childRect.top);
        rect.right = std::max(rect.right, childRect.right);
        rect.bottom = std::max(rect.bottom, childRect.bottom);
    }
    return rect;
}
