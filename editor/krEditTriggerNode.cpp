/*
 * Sizes and draws a trigger node's text lines. The node's height grows with its line count, and
 * the lines are drawn over the base box, clipped to the body.
 */
#include "editor/krEditTriggerNode.h"

void krNodeTextLines::SetCount(int32_t count)
{
    // A negative count empties the list.
    lines.Resize(uint32_t(count < 0 ? 0 : count));
}

void krNodeTextLines::SetLine(int32_t index, const krString& text)
{
    if (index >= 0 && index < GetCount()) lines[size_t(index)] = text;
}

void krNodeTextLines::Draw(ui::Canvas& canvas, const ui::Rect& body) const
{
    const int32_t height = canvas.GetTextMetrics().height;
    for (int32_t i = 0; i < GetCount(); ++i)
        canvas.TextOut({body.left + 1, body.top + i * height + 1}, lines[size_t(i)].ToUtf8());
}

ui::Size krEditTriggerNode::GetSize() const
{
    return {150, boxHeight_ + textLines.GetCount() * lineHeight_ + 5};
}

void krEditTriggerNode::Draw(ui::Canvas& canvas)
{
    krEditNode::Draw(canvas);
    const ui::Rect body = GetBodyRect();
    // Save and Restore wrap the clip, font, mode and colour changes, so the canvas comes back as
    // it was.
    canvas.Save();
    canvas.IntersectClip(body);
    canvas.SelectFont(textFont_);
    canvas.SetBackMode(ui::BackMode::Transparent);
    canvas.SetTextColor(textColor_);
    textLines.Draw(canvas, body);
    canvas.Restore();
}

bool krEditTriggerNode::CanLinkTo(krEditNode& /*target*/, int32_t /*kind*/)
{
    return true;
}

bool krEditTriggerNode::CanLinkFrom(krEditNode& /*source*/, int32_t /*kind*/)
{
    return true;
}
