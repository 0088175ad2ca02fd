/*
 * Implements the panel: reading its elements and children, its rectangle, and passing activation,
 * input, update, rendering and text to its children. Children get the pointer and drawing in
 * content coordinates: the rectangle's top-left plus the left and top margins, less the scroll
 * position. Input and rendering both change the caller's record for the children and restore it
 * afterwards. The scroll bar's scroll[1] is the one vertical scroll value that the bar, the mouse
 * wheel and layout all move. Shortcuts are tested only after the children have had the input.
 */
#include "engine/core/math/krTruncate.h"
#include "engine/devices/input/krInput.h"
#include "engine/menu/krMenuContainerInput.h"
#include "engine/menu/krMenuElementRegistry.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuHighlight.h"
#include "engine/menu/krMenuKeyControl.h"
#include "engine/menu/krMenuReader.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// The prefix is stripped before the scroll bar sees the name, so "ScrollBar_Size" reaches it as
// "Size".
constexpr char kScrollBarPrefix[] = "ScrollBar_";

// The "Name" attribute of a "File" element; null when the element is none.
const char* IncludedFileName(const char* name, const char** attributes)
{
    if (!StrEqualNoCase(name, "File")) return nullptr;
    // Pairs end at a null name; the first "Name" wins.
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
        if (StrEqualNoCase(pair[0], "Name")) return pair[1];
    return nullptr;
}

void PushTruncatedClip(krSpriteRenderer& sprites, float left, float top, float right, float bottom)
{
    // Edges are truncated toward zero, so a left of 10.7 clips at 10.
    const float rect[4] = {std::trunc(left), std::trunc(top), std::trunc(right), std::trunc(bottom)};
    sprites.PushClipRect(nullptr, rect, 0.0f, 1.0f);
}

} // namespace

bool krPanel::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    if (StrStartsWithNoCase(name, kScrollBarPrefix))
    {
        // This branch does not return: it falls through to the element-class check below and
        // reports false unless the full name is an element class.
        hasScrollBar = true;
        scrollBar.ReadProperty(reader, name + std::strlen(kScrollBarPrefix), attributes);
    }
    else if (krButton::ReadProperty(reader, name, attributes) ||
             border.ReadProperty(reader, name, attributes))
        return true;
    else if (const char* file = IncludedFileName(name, attributes))
    {
        // Without a reader the file is skipped, but the element still counts as read.
        if (reader != nullptr) reader->Include(krString::FromUtf8(file));
        return true;
    }
    else if (StrEqualNoCase(name, "Shortcut"))
    {
        shortcuts.push_back(ReadMenuShortcut(attributes));
        return true;
    }
    else
        ReadOwnElement(name, attributes);
    // A class element nested too deeply makes no child and is no property either.
    if (reader == nullptr || !IsMenuElementClass(name)) return false;
    // OpenChild may give nothing back; the element still counts as read.
    if (std::unique_ptr<krGameMenuItem> child = reader->OpenChild(name, GetTemplateProps()))
        AppendMenuItem(children, this, std::move(child));
    return true;
}

bool krPanel::ReadOwnElement(const char* name, const char** attributes)
{
    // Pointers to members let one loop handle each flag: names in kFlags set theirs, names in
    // kClearedFlags clear theirs, so "NoInput" turns inputEnabled off.
    static constexpr std::pair<const char*, bool krPanel::*> kFlags[] = {
        {"AutoActivateChildren", &krPanel::autoActivateChildren}, {"ColorChildren", &krPanel::colorChildren}};
    static constexpr std::pair<const char*, bool krPanel::*> kClearedFlags[] = {
        {"DisableMouseScrolling", &krPanel::mouseScrolling},
        {"NoInput", &krPanel::inputEnabled},
        {"NoClipping", &krPanel::clipping}};
    for (const auto& [flag, member] : kFlags)
        if (StrEqualNoCase(name, flag)) return this->*member = true;
    for (const auto& [flag, member] : kClearedFlags)
        if (StrEqualNoCase(name, flag)) return !(this->*member = false);
    const bool size = StrEqualNoCase(name, "Size");
    const bool autoSizeElement = StrEqualNoCase(name, "AutoSize");
    const bool autoSizeOffsetElement = StrEqualNoCase(name, "AutoSizeOffset");
    const bool offset = StrEqualNoCase(name, "Offset");
    if (!size && !autoSizeElement && !autoSizeOffsetElement && !offset) return false;
    // Later attributes override earlier ones. For "Offset", x sets the left and right margins, y
    // the top and bottom, and x0..y1 one each: x=4 y1=8 gives margins {4, 0, 4, 8}.
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
    {
        const bool isX = StrEqualNoCase(pair[0], "x");
        const bool isY = StrEqualNoCase(pair[0], "y");
        const float value = MenuAttributeFloat(pair[1]);
        if (size && (isX || isY))
            (isX ? width : height) = value;
        else if (autoSizeElement && (isX || isY))
            autoSize[isX ? 0 : 1] = MenuAttributeInt(pair[1]) != 0;
        else if (autoSizeOffsetElement && (isX || isY))
            autoSizeOffset[isX ? 0 : 1] = value;
        else if (offset && isX)
            margins[0] = margins[2] = value;
        else if (offset && isY)
            margins[1] = margins[3] = value;
        else if (offset)
            for (int32_t i = 0; i < 4; ++i)
                if (StrEqualNoCase(pair[0], (const char*[]){"x0", "y0", "x1", "y1"}[i])) margins[i] = value;
    }
    return true;
}

void krPanel::InitFunctions()
{
    krButton::InitFunctions();
    // Scrolling starts at the top with content and visible heights equal, so the range is 0 until
    // layout sets the content size.
    scrollBar.scroll[1] = 0.0f;
    scrollBar.visibleSize[1] = scrollBar.contentSize[1] = height;
    scrollBar.InitFunctions();
}

krMenuRect krPanel::GetRect(int32_t) const
{
    float w = width;
    float h = height;
    if (!children.empty() && (autoSize[0] || autoSize[1]))
    {
        // Seeded far below any real edge, so the first child sets the maximum.
        float maxRight = -1e12f;
        float maxBottom = -1e12f;
        for (const auto& child : children)
        {
            const krMenuRect rect = child->GetRect(0);
            maxRight = std::max(maxRight, rect.right);
            maxBottom = std::max(maxBottom, rect.bottom);
        }
        // Only ever shrinks.
        if (autoSize[0]) w = std::min(w, maxRight + autoSizeOffset[0]);
        if (autoSize[1]) h = std::min(h, maxBottom + autoSizeOffset[1]);
    }
    // The function may move the panel, not resize it.
    const krMenuPosData place = AskPosition(w, h);
    const float left = AlignedStart(place.x, alignX, w);
    const float top = AlignedStart(place.y, alignY, h);
    return {left, top, left + w, top + h};
}

void krPanel::OnActivate(krMenuCallData& record)
{
    if (autoActivateChildren)
        for (size_t i = 0; i < children.size(); ++i)
        {
            // Each child gets its own copy naming itself as the item; the caller's record stays
            // unchanged.
            krMenuCallData forChild = record;
            forChild.item = children[i].get();
            krSendMessage<krMenuActivate>(*children[i], forChild);
        }
    krGameMenuItem::OnActivate(record);
}

void krPanel::OnDeactivate(krMenuCallData& record)
{
    // Only an active panel passes deactivation on.
    if (active)
        for (size_t i = 0; i < children.size(); ++i)
        {
            // A slider keeps its drag when the pointer leaves the panel.
            if (!children[i]->deactivateWithParent) continue;
            krMenuCallData forChild = record;
            forChild.item = children[i].get();
            krSendMessage<krMenuDeactivate>(*children[i], forChild);
        }
    krGameMenuItem::OnDeactivate(record);
}

bool krPanel::HitTest(int32_t pointX, int32_t pointY) const
{
    // Both must hold: inside the rectangle and inside the border's own shape.
    return krButton::HitTest(pointX, pointY) && border.HitTest(GetRect(1), pointX, pointY);
}

void krPanel::ScrollByWheel(float wheel)
{
    // Only the wheel's direction counts. Example: pageStep 40, scroll 100, content 500 and visible
    // 300 give a limit of 200; a positive wheel moves to 140. A non-finite result resets to 0.
    const float sign = wheel > 0.0f ? 1.0f : wheel < 0.0f ? -1.0f : 0.0f;
    const float s = scrollBar.scroll[1] + sign * scrollBar.pageStep;
    const float limit = std::max(0.0f, scrollBar.contentSize[1] - scrollBar.visibleSize[1]);
    scrollBar.scroll[1] = std::isfinite(s) && std::isfinite(limit) ? std::clamp(s, 0.0f, limit) : 0.0f;
}

void krPanel::HandleInput(krGameMenuInputData& record)
{
    if (!inputEnabled) return;
    krButton::HandleInput(record);
    const krMenuRect rect = GetRect(1);
    krInput* device = krEngine::Global().GetInput();
    const auto Hits = [&]
    { return HitTest(TruncateToInt32(record.cursorX), TruncateToInt32(record.cursorY)); };
    if (hasScrollBar)
    {
        // The scroll bar gets the input before the wheel is applied.
        krSendMessage<krGameMenuInput>(scrollBar, record);
        if (mouseScrolling && device != nullptr && Hits()) ScrollByWheel(device->GetMouseDelta(0).z);
    }
    const float originX = rect.left + margins[0];
    const float originY = rect.top + margins[1];
    const bool inside = Hits();
    // Off the panel, the children see depth lowered by one and the panel deactivates.
    if (!inside)
    {
        --record.depth;
        Deactivate(record.stack);
    }
    else if (record.depth == 1 && IsSelectable())
        Activate(record.stack);
    const float cursorX = record.cursorX;
    const float cursorY = record.cursorY;
    const int32_t depth = record.depth;
    // Example: left 100, left margin 5 and horizontal scroll 0 give origin 105, so a pointer at
    // 130 reaches the children at 25; a vertical scroll of 40 adds 40 to the y they see.
    record.cursorX = cursorX - (originX - scrollBar.scroll[0]);
    record.cursorY = cursorY - (originY - scrollBar.scroll[1]);
    // By index: a child may change the list.
    for (size_t i = 0; i < children.size(); ++i)
        krSendMessage<krGameMenuInput>(*children[i], record);
    record.cursorX = cursorX;
    record.cursorY = cursorY;
    // depth was saved after the decrement, so adding one gives back the caller's value.
    record.depth = inside ? depth : depth + 1;
    RunShortcuts(record.stack);
}

void krPanel::RunShortcuts(krMenuElementStack* stack)
{
    for (const krPanelShortcut& shortcut : shortcuts)
    {
        // An itemIndex of -1 means the panel itself; any other index outside the children is
        // skipped.
        if (!MenuShortcutFired(shortcut)) continue;
        const bool self = shortcut.itemIndex == -1;
        if (!self && (shortcut.itemIndex < 0 || size_t(shortcut.itemIndex) >= children.size())) continue;
        krGameMenuItem& target = self ? *this : *children[size_t(shortcut.itemIndex)];
        // A disabled target is passed over and the scan goes on.
        if (!target.IsEnabled()) continue;
        krMenuCallData clicked;
        clicked.stack = stack;
        krSendMessage<krMenuClicked>(target, clicked);
        // A child's click ends the scan; the panel's own lets the next be tested.
        if (!self) return;
    }
}

void krPanel::OnUpdate(krGameMenuUpdateData& record)
{
    // The button's own update runs before the children's.
    krButton::OnUpdate(record);
    // By index: a child's update may change the list.
    for (size_t i = 0; i < children.size(); ++i)
        krSendMessage<krGameMenuUpdate>(*children[i], record);
    // The scroll bar is updated last, after the children may have changed the content.
    if (hasScrollBar) krSendMessage<krGameMenuUpdate>(scrollBar, record);
}

void krPanel::Render(krGameMenuRenderData& record)
{
    SendBeginRender();
    krMenuColorData query;
    // The panel's colour comes by message and is multiplied channel by channel by the incoming
    // tint.
    krSendMessage<krMenuColor>(*this, query);
    float* tint = record.colour;
    const krColor colour{query.colour[0] * tint[0], query.colour[1] * tint[1], query.colour[2] * tint[2],
                         query.colour[3] * tint[3]};
    const krMenuRect rect = GetRect(1);
    // The border is skipped once the tint's alpha is 0.01 or less.
    if (tint[3] > 0.01f) border.Draw(rect, colour, active);

    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    const float contentX = margins[0] - scrollBar.scroll[0];
    const float contentY = margins[1] - scrollBar.scroll[1];
    // Left the way it was entered, whatever the children change.
    const bool clipped = clipping;
    if (sprites != nullptr && clipped)
    {
        // Two clip rectangles are pushed, the whole panel and then the content area, and popped as
        // a pair below.
        PushTruncatedClip(*sprites, rect.left, rect.top, rect.right, rect.bottom);
        PushTruncatedClip(*sprites, contentX, contentY, rect.right - rect.left - margins[2],
                          rect.bottom - rect.top - margins[3]);
    }
    else if (sprites != nullptr)
    {
        // Without clipping only the draw offset moves, to the corner and then the content origin,
        // undone below in reverse order.
        sprites->MoveDrawOffset(rect.left, rect.top);
        sprites->MoveDrawOffset(contentX, contentY);
    }
    // Saved so that colorChildren's tint reaches only this panel's children and the caller's tint
    // returns for its siblings.
    const float before[4] = {tint[0], tint[1], tint[2], tint[3]};
    if (colorChildren)
    {
        tint[0] = colour.r;
        tint[1] = colour.g;
        tint[2] = colour.b;
        tint[3] = colour.a;
    }
    for (size_t i = 0; i < children.size(); ++i)
        krSendMessage<krGameMenuRender>(*children[i], record);
    std::copy(before, before + 4, tint);
    if (sprites != nullptr && clipped)
    {
        sprites->PopClipRect();
        sprites->PopClipRect();
    }
    else if (sprites != nullptr)
    {
        sprites->MoveDrawOffset(-contentX, -contentY);
        sprites->MoveDrawOffset(-rect.left, -rect.top);
    }
    // The scroll bar is drawn after and outside the content's clip, laid over the whole panel
    // rectangle.
    if (hasScrollBar && tint[3] > 0.0f)
    {
        scrollBar.area = rect;
        scrollBar.Render(record);
    }
    const float area[4] = {rect.left, rect.top, rect.right, rect.bottom};
    DrawMenuHighlight(record, *this, area);
    SendEndRender();
}

void krPanel::OnText(krMenuTextData& record)
{
    // Only the first child that declares a text handler gets the text; later ones never do.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->HandlesMessage(krMenuText::ClassId))
        {
            krSendMessage<krMenuText>(*children[i], record);
            return;
        }
}
