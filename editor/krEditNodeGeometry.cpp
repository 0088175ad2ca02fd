/*
 * Rectangle and point arithmetic for the graph: clamping boxes to its limits, finding where a link
 * leaves a box, and building the arrow with its head. It also tests clicks near a link, places the
 * selection handles and resizes boxes by them. Intermediate sums use 64-bit or floating values,
 * and results are truncated back into 32-bit range, so boxes near the limits do not wrap.
 */
#include "editor/krEditNodeGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{

constexpr double kPi = 3.14159265358979323846;

// Toward zero, kept inside the range of a 32-bit integer; 0 for what is no number.
int32_t Truncated(double value)
{
    if (std::isnan(value)) return 0;
    // Clamped before the cast, because casting an out-of-range double to int32_t is undefined; for
    // example, 3e9 gives INT32_MAX and -2.7 gives -2.
    return int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

ui::Point Rotated(int32_t x, int32_t y, double cosine, double sine)
{
    // Rotates (x, y) by the angle whose cosine and sine are given.
    return {Truncated(x * cosine - y * sine), Truncated(x * sine + y * cosine)};
}

} // namespace

ui::Rect GraphBox(const ui::Rect& box)
{
    const auto held = [](int32_t edge) { return std::clamp(edge, -kGraphLimit, kGraphLimit); };
    return {held(box.left), held(box.top), held(box.right), held(box.bottom)};
}

ui::Point NodeCentre(const ui::Rect& box)
{
    // The 64-bit sum keeps two edges near INT32_MAX from overflowing; for example, left 10 and
    // right 60 give x 35.
    return {int32_t((int64_t(box.left) + box.right) / 2), int32_t((int64_t(box.top) + box.bottom) / 2)};
}

ui::Point ExitPoint(const ui::Rect& box, ui::Point toward)
{
    const int32_t width = box.right - box.left;
    const int32_t height = box.bottom - box.top;
    const ui::Point c = NodeCentre(box);
    // Comparing ddy/ddx with height/width picks the edge: a direction steeper than the box's
    // diagonal leaves through the top or bottom. For example, a 120 by 60 box with a target 100
    // right and 100 down gives 100/100*120 > 60, so the link exits the bottom at the centre's x
    // plus 30*100/100 = 30.
    const float ddx = std::fabs(float(c.x) - float(toward.x));
    const float ddy = std::fabs(float(c.y) - float(toward.y));
    // Straight up or down has no side to leave through.
    if (ddx == 0.0f || ddy / ddx * float(width) > float(height))
        return {Truncated(float(box.left + width / 2) + float(height / 2) * float(toward.x - c.x) / ddy),
                c.y > toward.y ? box.top : box.bottom};
    // Otherwise the link leaves by the left or right edge, offset from the middle by half the
    // width times the slope.
    return {c.x > toward.x ? box.left : box.right,
            Truncated(float(box.top + height / 2) + float(width / 2) * float(toward.y - c.y) / ddx)};
}

std::optional<krLinkArrow> LinkArrow(const ui::Rect& from, const ui::Rect& to)
{
    const ui::Point c1 = NodeCentre(from);
    const ui::Point c2 = NodeCentre(to);
    // Coinciding centres give no direction, so there is no arrow.
    if (c1 == c2) return std::nullopt;
    const int64_t dx = int64_t(c2.x) - c1.x;
    const int64_t dy = int64_t(c2.y) - c1.y;
    const float length = std::sqrt(float(dx * dx + dy * dy));
    // asin covers only -90 to 90 degrees, so targets to the left are reflected to -pi minus the
    // angle; straight left gives -pi. The clamp keeps float rounding from pushing the ratio past
    // 1.
    double angle = std::asin(std::clamp(double(float(dy) / length), -1.0, 1.0));
    if (dx < 0) angle = -kPi - angle;
    krLinkArrow arrow;
    arrow.angle = angle;
    arrow.start = ExitPoint(from, c2);
    arrow.end = ExitPoint(to, c1);
    const double cosine = std::cos(angle), sine = std::sin(angle);
    // The head's two points lie 20 back along the link and 4 to either side, rotated with it; at
    // angle 0 they are end plus (-20, -4) and end plus (-20, 4).
    const ui::Point left = Rotated(-20, -4, cosine, sine);
    const ui::Point right = Rotated(-20, 4, cosine, sine);
    arrow.headLeft = {arrow.end.x + left.x, arrow.end.y + left.y};
    arrow.headRight = {arrow.end.x + right.x, arrow.end.y + right.y};
    return arrow;
}

bool IsNearCentreLine(ui::Point a, ui::Point b, ui::Point point)
{
    // Equal centres make no line to be near.
    if (a == b) return false;
    if (a.x > b.x) std::swap(a, b);
    // A point outside the centres' bounding box is never near, so only the segment counts, not the
    // whole line.
    if (point.x < a.x || point.x > b.x || point.y < std::min(a.y, b.y) || point.y > std::max(a.y, b.y))
        return false;
    const int64_t w = int64_t(b.x) - a.x;
    const int64_t h = int64_t(b.y) - a.y;
    // The offset is measured across the longer axis, with 2 pixels allowed. For example, with
    // a=(0,0), b=(100,50) and point (40,21), yy is 20, the point is off by 1, and it is near.
    if (std::llabs(w) > std::llabs(h))
    {
        const int64_t yy = Truncated(double(point.x - a.x) * (double(h) / double(w)));
        return std::llabs(int64_t(point.y) - a.y - yy) <= 2;
    }
    // A vertical segment: the slope is infinite and the offset across it 0.
    const int64_t xx = w == 0 ? 0 : Truncated(double(point.y - a.y) / (double(h) / double(w)));
    return std::llabs(int64_t(point.x) - a.x - xx) <= 2;
}

std::array<ui::Rect, 4> HandleSquares(const ui::Rect& box)
{
    // Each square is kNodeHandleSize on a side and touches the box only at one corner, lying
    // wholly outside it.
    const int32_t s = kNodeHandleSize;
    return {ui::Rect{box.left - s, box.top - s, box.left, box.top},
            ui::Rect{box.right, box.top - s, box.right + s, box.top},
            ui::Rect{box.left - s, box.bottom, box.left, box.bottom + s},
            ui::Rect{box.right, box.bottom, box.right + s, box.bottom + s}};
}

ui::Rect DraggedBox(const ui::Rect& box, ui::Point from, ui::Point to)
{
    const int32_t dx = to.x - from.x;
    const int32_t dy = to.y - from.y;
    const std::array<ui::Rect, 4> handles = HandleSquares(box);
    ui::Rect moved = box;
    // The handles are tried top-left, top-right, bottom-left, bottom-right. A press on one moves
    // only the two edges meeting at that corner; a press anywhere else moves the whole box.
    if (handles[0].Contains(from))
        moved = {box.left + dx, box.top + dy, box.right, box.bottom};
    else if (handles[1].Contains(from))
        moved = {box.left, box.top + dy, box.right + dx, box.bottom};
    else if (handles[2].Contains(from))
        moved = {box.left + dx, box.top, box.right, box.bottom + dy};
    else if (handles[3].Contains(from))
        moved = {box.left, box.top, box.right + dx, box.bottom + dy};
    else
        moved = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
    // Normalized reorders the edges when a drag crosses the opposite side, so the box does not
    // come out inverted.
    return moved.Normalized();
}

bool CornersInside(const ui::Rect& box, const ui::Rect& area, bool whole)
{
    // The area is normalised because a rubber band dragged up or left has left > right; the box is
    // not.
    const ui::Rect q = area.Normalized();
    const ui::Point corners[] = {
        {box.left, box.top}, {box.left, box.bottom}, {box.right, box.top}, {box.right, box.bottom}};
    int32_t inside = 0;
    for (const ui::Point& corner : corners)
        inside += q.Contains(corner) ? 1 : 0;
    // whole needs all four corners inside, otherwise any one suffices, so a band that crosses a
    // node's middle but none of its corners does not count.
    return whole ? inside == 4 : inside > 0;
}
