/*
 * Rect's computed forms: Normalized swaps reversed edges, and Intersect keeps the overlap, so
 * {0,0,10,10} and {5,5,20,20} give {5,5,10,10}, while rectangles that do not overlap give all
 * zeros.
 */
#include "platform/ui/UiTypes.h"

#include <algorithm>
#include <utility>

namespace ui
{

Rect Rect::Normalized() const
{
    Rect r = *this;
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

Rect Rect::Intersect(const Rect& other) const
{
    const Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                 std::min(bottom, other.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

} // namespace ui
