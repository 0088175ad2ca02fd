/*
 * Replays recorded canvas draw calls into an ImGui draw list. Each call gets its own clip, which
 * is the caller's clip narrowed by the call's clip offset by the origin; a call whose clip is
 * empty is skipped. Rectangles fill with the brush and outline with the pen, and lines run between
 * pixel centres. Text uses ImGui's current font at the recorded height, with an optional opaque
 * background, and weights of 600 and more get a second pass one pixel to the right. Every colour
 * is drawn with full alpha.
 */
#include "platform/uiimgui/CanvasReplay.h"

#include <imgui.h>

#include <algorithm>

namespace ui
{
namespace
{

// Keeps the low 24 bits of the colour word and sets the alpha byte, so any bits above the three
// colour bytes are dropped.
ImU32 Opaque(ColorRef color)
{
    // ImGui's colour words keep red in the low byte too.
    return ImU32(color & 0xFFFFFFu) | IM_COL32_A_MASK;
}

} // namespace

void ReplayCanvas(ImDrawList& list, const std::vector<DrawCall>& calls, const ImVec2& origin,
                  const ImVec4& clip)
{
    const auto at = [&origin](float x, float y) { return ImVec2(origin.x + x, origin.y + y); };
    for (const DrawCall& call : calls)
    {
        ImVec4 limit = clip;
        if (call.clip)
        {
            limit.x = std::max(limit.x, origin.x + float(call.clip->left));
            limit.y = std::max(limit.y, origin.y + float(call.clip->top));
            limit.z = std::min(limit.z, origin.x + float(call.clip->right));
            limit.w = std::min(limit.w, origin.y + float(call.clip->bottom));
        }
        // An empty intersection draws nothing and pushes no clip; for example, a call clipped to x
        // 50..60 inside a caller clip of x 0..40 is skipped, so every PushClipRect still meets its
        // PopClipRect.
        if (limit.z <= limit.x || limit.w <= limit.y) continue;
        // false keeps ImGui from intersecting again with the list's current clip, since limit
        // already holds the narrowed rectangle.
        list.PushClipRect(ImVec2(limit.x, limit.y), ImVec2(limit.z, limit.w), false);
        const Rect& r = call.rect;
        switch (call.kind)
        {
        case DrawKind::Rectangle:
        case DrawKind::FillRect:
            if (call.brush)
                list.AddRectFilled(at(float(r.left), float(r.top)), at(float(r.right), float(r.bottom)),
                                   Opaque(call.brushColor));
            if (call.kind == DrawKind::Rectangle && call.penWidth > 0)
                list.AddRect(at(float(r.left), float(r.top)), at(float(r.right), float(r.bottom)),
                             Opaque(call.penColor), 0.0f, 0, float(call.penWidth));
            break;
        case DrawKind::Line:
            // The half-pixel offset puts the ends on pixel centres, so a one-pixel line covers a
            // single row or column.
            list.AddLine(at(float(call.from.x) + 0.5f, float(call.from.y) + 0.5f),
                         at(float(call.to.x) + 0.5f, float(call.to.y) + 0.5f), Opaque(call.penColor),
                         float(call.penWidth));
            break;
        case DrawKind::Text:
        {
            const float size = float(call.fontHeight);
            const ImFont* font = ImGui::GetFont();
            // The text is measured on one line with a huge wrap width; the result only sizes the
            // opaque background box.
            const ImVec2 extent = font->CalcTextSizeA(size, 1.0e9f, 0.0f, call.text.c_str());
            const ImVec2 start = at(float(r.left), float(r.top));
            if (call.backMode == BackMode::Opaque)
                list.AddRectFilled(start, ImVec2(start.x + extent.x, start.y + extent.y),
                                   Opaque(call.backColor));
            list.AddText(font, size, start, Opaque(call.textColor), call.text.c_str());
            // Bold is faked by drawing the same text again one pixel to the right.
            if (call.fontWeight >= 600)
                list.AddText(font, size, ImVec2(start.x + 1.0f, start.y), Opaque(call.textColor),
                             call.text.c_str());
            break;
        }
        }
        list.PopClipRect();
    }
}

} // namespace ui
