#pragma once
// The drawing surface a view or a node draws on: a state (mapping mode with its
// window and viewport extents and origins, clip, pen, brush, font, text and
// background colours, current position) that Save and Restore keep on a
// stack, and the primitives the editor uses. Nothing is drawn here: every
// primitive is recorded resolved, in device pixels with its colours, pen,
// brush, font and clip, and a backend replays the record (the tests read it).
//
// Mapping: in kText mode a logical point is its device point (shifted by the
// origins); in kAnisotropic mode it is scaled by viewport extent / window
// extent, rounded to the nearest pixel. Pen widths above 1 and font heights
// scale the same way.
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui
{

enum class MapMode : uint8_t
{
    Text,
    Anisotropic,
};

enum class BackMode : uint8_t
{
    Transparent,
    Opaque,
};

struct Pen
{
    ColorRef color = 0;
    // Logical units; 0 and 1 are one pixel whatever the mapping.
    int32_t width = 1;
    // A null pen draws no lines and no outlines.
    bool null = false;
    bool operator==(const Pen&) const = default;
};

struct Brush
{
    ColorRef color = 0xFFFFFF;
    // A hollow brush fills nothing.
    bool hollow = false;
    bool operator==(const Brush&) const = default;
};

struct Font
{
    std::string face = "System";
    // Logical units; 0 is the default height (16).
    int32_t height = 16;
    int32_t weight = 400;
    bool operator==(const Font&) const = default;
};

struct TextMetrics
{
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t averageCharWidth = 0;
};

enum class DrawKind : uint8_t
{
    Rectangle, // outline with the pen, inside filled with the brush
    FillRect,  // filled with the given brush, no outline
    Line,
    Text,
};

// One recorded primitive, in device pixels.
struct DrawCall
{
    DrawKind kind = DrawKind::Rectangle;
    // Rectangle and FillRect: the area; Text: left and top of the text.
    Rect rect;
    // Line: from and to (the end pixel itself is not drawn).
    Point from;
    Point to;
    ColorRef penColor = 0;
    int32_t penWidth = 0; // 0: no pen
    ColorRef brushColor = 0;
    bool brush = false; // false: nothing filled
    // Text.
    std::string text;
    ColorRef textColor = 0;
    BackMode backMode = BackMode::Opaque;
    ColorRef backColor = 0;
    std::string fontFace;
    int32_t fontHeight = 0; // device pixels
    int32_t fontWeight = 0;
    // Where drawing is allowed, when limited.
    std::optional<Rect> clip;
};

class Canvas
{
public:
    // The mapping starts as kText with both origins at 0.
    Canvas() = default;

    // Keeps the whole state; returns its level (1 for the first save).
    int32_t Save();
    // Back to the state saved at that level (the last one by default); false
    // when no such level was saved.
    bool Restore(int32_t level = -1);

    void SetMapMode(MapMode mode);
    MapMode GetMapMode() const { return state_.mode; }
    void SetWindowExt(Size extent);
    void SetViewportExt(Size extent);
    void SetWindowOrigin(Point origin);
    void SetViewportOrigin(Point origin);
    Point GetViewportOrigin() const { return state_.viewportOrigin; }
    Point ToDevice(Point logical) const;
    Rect ToDevice(const Rect& logical) const;
    Point ToLogical(Point device) const;

    // Drawing happens only inside this logical rectangle too.
    void IntersectClip(const Rect& logical);

    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    ColorRef SetTextColor(ColorRef color);
    ColorRef SetBackColor(ColorRef color);
    BackMode SetBackMode(BackMode mode);

    void Rectangle(const Rect& logical);
    void FillRect(const Rect& logical, const Brush& brush);
    void MoveTo(Point logical);
    void LineTo(Point logical);
    Point GetCurrentPosition() const { return state_.position; }
    void TextOut(Point logical, std::string_view text);

    // In logical units, of the selected font: its height (16 for a 16 high
    // font), three quarters of it above the base line, half of it a character.
    TextMetrics GetTextMetrics() const;
    Size GetTextExtent(std::string_view text) const;

    const std::vector<DrawCall>& GetCalls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // As made, but the record keeps its room for the next painting.
    void Reset();

private:
    struct State
    {
        MapMode mode = MapMode::Text;
        Size windowExt{1, 1};
        Size viewportExt{1, 1};
        Point windowOrigin;
        Point viewportOrigin;
        std::optional<Rect> clip; // device
        Pen pen;
        Brush brush;
        Font font;
        ColorRef textColor = 0;
        ColorRef backColor = 0xFFFFFF;
        BackMode backMode = BackMode::Opaque;
        Point position; // logical
    };

    int32_t ScaleX(int32_t length) const;
    int32_t ScaleY(int32_t length) const;
    int32_t DevicePenWidth() const;
    int32_t FontHeight() const;
    DrawCall Begin(DrawKind kind) const;

    State state_;
    std::vector<State> saved_;
    std::vector<DrawCall> calls_;
};

} // namespace ui
