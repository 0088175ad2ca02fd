/*
 * Records drawing instead of performing it. Each primitive reads the current state, maps its
 * logical coordinates to device pixels through MulDiv, and appends a resolved DrawCall that a
 * backend replays later. Save copies the whole state onto a stack and Restore pops back to a
 * level. A clip is stored in device pixels when it is set, so later mapping changes do not move
 * it.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ui
{
namespace
{

// This height is used when the selected font's height is 0.
constexpr int32_t kDefaultFontHeight = 16;

// value * numerator / denominator, rounded half away from zero; 0 for a zero denominator.
int32_t MulDiv(int64_t value, int64_t numerator, int64_t denominator)
{
    if (denominator == 0) return 0;
    const int64_t product = value * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Rounds half away from zero. For example, 5*1/2 gives (5+1)/2 = 3, and -5*1/2 gives -3.
    const int64_t magnitude = (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
    const int64_t result = negative ? -magnitude : magnitude;
    // The result is clamped into the int32 range instead of wrapping.
    return int32_t(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

} // namespace

void Canvas::Reset()
{
    state_ = State{};
    saved_.clear();
    // Clearing keeps the vector's capacity, so the next painting reuses its room.
    calls_.clear();
}

int32_t Canvas::Save()
{
    saved_.push_back(state_);
    // The level returned is the stack size after the push: 1 for the first save, 2 for the next.
    return int32_t(saved_.size());
}

bool Canvas::Restore(int32_t level)
{
    // A negative level counts from the top. With 3 saves, -1 becomes 3 and -3 becomes 1, while -4
    // becomes 0 and is rejected below.
    if (level < 0) level = int32_t(saved_.size()) + 1 + level;
    if (level < 1 || level > int32_t(saved_.size())) return false;
    state_ = saved_[size_t(level - 1)];
    // Restoring level L also discards that saved entry and every one above it.
    saved_.resize(size_t(level - 1));
    return true;
}

void Canvas::SetMapMode(MapMode mode)
{
    state_.mode = mode;
    if (mode == MapMode::Text)
    {
        // Text mode forces 1:1 extents, so mapping is only a shift by the origins. Anisotropic
        // mode keeps whatever extents were set before.
        state_.windowExt = {1, 1};
        state_.viewportExt = {1, 1};
    }
}

void Canvas::SetWindowExt(Size extent)
{
    // An extent is taken only in Anisotropic mode and only when both sides are non-zero, so a zero
    // extent is never stored.
    if (state_.mode == MapMode::Anisotropic && extent.cx != 0 && extent.cy != 0) state_.windowExt = extent;
}

void Canvas::SetViewportExt(Size extent)
{
    if (state_.mode == MapMode::Anisotropic && extent.cx != 0 && extent.cy != 0) state_.viewportExt = extent;
}

void Canvas::SetWindowOrigin(Point origin)
{
    state_.windowOrigin = origin;
}

void Canvas::SetViewportOrigin(Point origin)
{
    state_.viewportOrigin = origin;
}

Point Canvas::ToDevice(Point p) const
{
    // For example, with window extent 3 and viewport extent 2, logical x = 1 maps to 2/3, which
    // rounds to 1, plus the viewport origin.
    return {MulDiv(int64_t(p.x) - state_.windowOrigin.x, state_.viewportExt.cx, state_.windowExt.cx) +
                state_.viewportOrigin.x,
            MulDiv(int64_t(p.y) - state_.windowOrigin.y, state_.viewportExt.cy, state_.windowExt.cy) +
                state_.viewportOrigin.y};
}

Rect Canvas::ToDevice(const Rect& r) const
{
    const Point a = ToDevice(Point{r.left, r.top});
    const Point b = ToDevice(Point{r.right, r.bottom});
    // A negative extent can flip the corners; callers that need left <= right call Normalized.
    return {a.x, a.y, b.x, b.y};
}

Point Canvas::ToLogical(Point p) const
{
    // This is the inverse mapping, but rounding in both directions means a round trip need not
    // return the same point.
    return {MulDiv(int64_t(p.x) - state_.viewportOrigin.x, state_.windowExt.cx, state_.viewportExt.cx) +
                state_.windowOrigin.x,
            MulDiv(int64_t(p.y) - state_.viewportOrigin.y, state_.windowExt.cy, state_.viewportExt.cy) +
                state_.windowOrigin.y};
}

int32_t Canvas::ScaleX(int32_t length) const
{
    // The absolute value keeps lengths positive on an axis flipped by a negative extent.
    return std::abs(MulDiv(length, state_.viewportExt.cx, state_.windowExt.cx));
}

int32_t Canvas::ScaleY(int32_t length) const
{
    return std::abs(MulDiv(length, state_.viewportExt.cy, state_.windowExt.cy));
}

void Canvas::IntersectClip(const Rect& logical)
{
    const Rect device = ToDevice(logical).Normalized();
    // The clip is intersected with any existing one, so it can only shrink until a Restore.
    state_.clip = state_.clip ? state_.clip->Intersect(device) : device;
}

Pen Canvas::SelectPen(const Pen& pen)
{
    // Each selector returns the previous value so the caller can select it back.
    return std::exchange(state_.pen, pen);
}

Brush Canvas::SelectBrush(const Brush& brush)
{
    return std::exchange(state_.brush, brush);
}

Font Canvas::SelectFont(const Font& font)
{
    return std::exchange(state_.font, font);
}

ColorRef Canvas::SetTextColor(ColorRef color)
{
    return std::exchange(state_.textColor, color);
}

ColorRef Canvas::SetBackColor(ColorRef color)
{
    return std::exchange(state_.backColor, color);
}

BackMode Canvas::SetBackMode(BackMode mode)
{
    return std::exchange(state_.backMode, mode);
}

int32_t Canvas::DevicePenWidth() const
{
    if (state_.pen.null) return 0;
    // Widths 0 and 1 stay one pixel under any mapping. Wider pens scale with the X extents and are
    // at least 1 pixel; for example, width 3 at a 2:1 scale gives 6. A null pen gives 0, which
    // DrawCall reads as no pen.
    return state_.pen.width <= 1 ? 1 : std::max(1, ScaleX(state_.pen.width));
}

int32_t Canvas::FontHeight() const
{
    // A negative font height is taken by its magnitude.
    return state_.font.height == 0 ? kDefaultFontHeight : std::abs(state_.font.height);
}

DrawCall Canvas::Begin(DrawKind kind) const
{
    DrawCall call;
    call.kind = kind;
    // Begin copies the clip in force when the primitive is recorded.
    call.clip = state_.clip;
    return call;
}

void Canvas::Rectangle(const Rect& logical)
{
    DrawCall call = Begin(DrawKind::Rectangle);
    call.rect = ToDevice(logical).Normalized();
    call.penWidth = DevicePenWidth();
    call.penColor = state_.pen.color;
    call.brush = !state_.brush.hollow;
    call.brushColor = state_.brush.color;
    calls_.push_back(std::move(call));
}

void Canvas::FillRect(const Rect& logical, const Brush& brush)
{
    DrawCall call = Begin(DrawKind::FillRect);
    call.rect = ToDevice(logical).Normalized();
    call.brush = !brush.hollow;
    call.brushColor = brush.color;
    calls_.push_back(std::move(call));
}

void Canvas::MoveTo(Point logical)
{
    state_.position = logical;
}

void Canvas::LineTo(Point logical)
{
    // A null pen records nothing, but the current position still moves to the end point.
    if (!state_.pen.null)
    {
        DrawCall call = Begin(DrawKind::Line);
        call.from = ToDevice(state_.position);
        call.to = ToDevice(logical);
        call.penWidth = DevicePenWidth();
        call.penColor = state_.pen.color;
        calls_.push_back(std::move(call));
    }
    state_.position = logical;
}

void Canvas::TextOut(Point logical, std::string_view text)
{
    DrawCall call = Begin(DrawKind::Text);
    const Point at = ToDevice(logical);
    const int32_t height = std::max(1, ScaleY(FontHeight()));
    // Width is estimated as the byte count times half the height. A 16-high font at 1:1 with "abc"
    // gives a 24 by 16 box.
    call.rect = {at.x, at.y, at.x + int32_t(text.size()) * std::max(1, height / 2), at.y + height};
    call.text = std::string(text);
    call.textColor = state_.textColor;
    call.backMode = state_.backMode;
    call.backColor = state_.backColor;
    call.fontFace = state_.font.face;
    call.fontHeight = height;
    call.fontWeight = state_.font.weight;
    calls_.push_back(std::move(call));
}

TextMetrics Canvas::GetTextMetrics() const
{
    const int32_t height = FontHeight();
    // Integer arithmetic: a height of 16 gives ascent 12, descent 4 and a character width of 8.
    const int32_t ascent = height * 3 / 4;
    return {height, ascent, height - ascent, std::max(1, height / 2)};
}

Size Canvas::GetTextExtent(std::string_view text) const
{
    const TextMetrics metrics = GetTextMetrics();
    // text.size() counts bytes, so a multi-byte UTF-8 character counts as several characters here.
    return {int32_t(text.size()) * metrics.averageCharWidth, metrics.height};
}

} // namespace ui
