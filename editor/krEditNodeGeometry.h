#pragma once
// The geometry of the mission editor's graph as plain functions of integer
// boxes and points: centres, where a link leaves a box, the arrow of a link,
// whether a point lies near a link, the handles of a selected box and what a
// drag does to a box. Single precision where the editor's arithmetic has it,
// every result truncated toward zero.
#include "platform/ui/UiTypes.h"

#include <array>
#include <optional>

// How far from the origin a box's edges may lie: a box read from a file is
// held within it, so that no sum or difference of the geometry overflows.
inline constexpr int32_t kGraphLimit = 1 << 24;

// The side of the square handles a selected box shows outside its corners.
inline constexpr int32_t kNodeHandleSize = 6;

struct krLinkArrow
{
    ui::Point start; // where the link leaves its source's box
    ui::Point end;   // where it reaches its target's box
    // The two ends of the head, 20 back from the end and 4 to either side.
    ui::Point headLeft;
    ui::Point headRight;
    // Of the link, in radians; -pi points left.
    double angle = 0.0;
};

// Each edge held within kGraphLimit of the origin.
ui::Rect GraphBox(const ui::Rect& box);
ui::Point NodeCentre(const ui::Rect& box);
// Where a line from the box's centre toward the point crosses its border.
// The point must not be the centre.
ui::Point ExitPoint(const ui::Rect& box, ui::Point toward);
// Nothing for boxes with the same centre, where a link has no direction.
std::optional<krLinkArrow> LinkArrow(const ui::Rect& from, const ui::Rect& to);
// Within two pixels of the segment between the centres a and b, across the
// segment's run, inside the range the segment spans; never for a segment of
// length 0.
bool IsNearCentreLine(ui::Point a, ui::Point b, ui::Point point);
// Top left, top right, bottom left, bottom right.
std::array<ui::Rect, 4> HandleSquares(const ui::Rect& box);
// The box after a drag from one point to another: a drag that starts on a
// handle moves that corner's two edges, any other moves the box; the result
// is normalised.
ui::Rect DraggedBox(const ui::Rect& box, ui::Point from, ui::Point to);
// All four corners of the box (whole), or any one, inside the rectangle
// (normalised first; right and bottom outside).
bool CornersInside(const ui::Rect& box, const ui::Rect& area, bool whole);
