/*
 * A drop-down list made of a closed box and a list panel of entries, both parented to the list box
 * and reading under its template properties. InitFunctions moves the box's children into the list
 * and gives every entry a "Clicked" function back to the list box. A press on the box pushes the
 * list box onto the element stack; while it is on top, input and render go to the list, shifted by
 * the press offset, and a press outside pops it. The selection lives in the box's ref function: it
 * is asked for with ItemInitSelection and changed with SelectionChanged.
 */
#include "engine/menu/krListBox.h"

#include "engine/devices/input/krInput.h"
#include "engine/fonts/krFontSystem.h"
#include "engine/menu/krMenuText.h"
#include "engine/menu/krPanelContent.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"

#include <algorithm>

namespace
{

constexpr int32_t kFirstMouseButton = 256;
constexpr size_t kItemsPrefixLength = 6; // "Items_"

bool Inside(const krMenuRect& rect, float x, float y)
{
    // Half-open: a point on the right or bottom edge is outside.
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

bool FirstButtonPressed()
{
    krInput* device = krEngine::Global().GetInput();
    return device != nullptr && device->WasPressed(kFirstMouseButton);
}

float Wheel()
{
    krInput* device = krEngine::Global().GetInput();
    return device != nullptr ? device->GetMouseDelta(0).z : 0.0f;
}

// -1 for a null item or one not in the list.
int32_t IndexOf(const krMenuItemList& items, const krGameMenuItem* item)
{
    for (size_t index = 0; index < items.size(); ++index)
        if (items[index].get() == item) return int32_t(index);
    return -1;
}

} // namespace

krListBox::krListBox()
{
    box.parent = this;
    list.parent = this;
    // The list sizes itself vertically to its entries.
    list.autoSize[1] = true;
}

bool krListBox::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    // Not owned, so neither part deletes the list box's template properties.
    box.SetTemplateProps(GetTemplateProps(), false);
    list.SetTemplateProps(GetTemplateProps(), false);
    // The box gets the first chance at every name, so a name it knows never reaches the list or
    // the list box itself.
    if (box.ReadProperty(reader, name, attributes)) return true;
    if (StrStartsWithNoCase(name, "Items_"))
        return list.ReadProperty(reader, name + kItemsPrefixLength, attributes);
    if (StrEqualNoCase(name, "TextOffset") || StrEqualNoCase(name, "Font") || StrEqualNoCase(name, "Items"))
    {
        const bool items = StrEqualNoCase(name, "Items");
        for (const char** attribute = attributes; attribute[0] != nullptr; attribute += 2)
        {
            if (items)
            {
                if (StrEqualNoCase(attribute[0], "Func"))
                    itemsFunction.classId = MenuAttributeHash(attribute[1]);
                else
                    SetMenuAttribute(itemsFunction.properties, attribute[0], attribute[1]);
            }
            else if (StrEqualNoCase(attribute[0], "x"))
                textOffset[0] = MenuAttributeFloat(attribute[1]);
            else if (StrEqualNoCase(attribute[0], "y"))
                textOffset[1] = MenuAttributeFloat(attribute[1]);
            else if (StrEqualNoCase(attribute[0], "Name") && StrEqualNoCase(name, "Font"))
                fontName = krString::FromUtf8(attribute[1]);
        }
        return true;
    }
    return krGameMenuItem::ReadProperty(reader, name, attributes);
}

void krListBox::InitFunctions()
{
    // After the swap the list holds the entries read into the box, and the box holds whatever the
    // list had.
    std::swap(box.children, list.children);
    for (auto& child : box.children)
        child->parent = &box;
    for (auto& entry : list.children)
    {
        entry->parent = &list;
        // Each entry's clicks then reach OnClicked on the list box.
        krAddMenuFuncData record{krString(u"Clicked"), this};
        krSendMessage<krAddMenuFunc>(*entry, record);
    }
    // Moves the box's internal name to the list box, so FindByIntName returns the list box for
    // that name.
    if (!box.GetIntName().IsEmpty()) RegisterIntName(box.GetIntName());
    box.InitFunctions();
    list.InitFunctions();
}

void krListBox::OnActivate(krMenuCallData& record)
{
    // The box follows only the list box's own activation edge, before the base flips active.
    if (!active) krSendMessage<krMenuActivate>(box, record);
    krGameMenuItem::OnActivate(record);
}

void krListBox::OnDeactivate(krMenuCallData& record)
{
    if (active) krSendMessage<krMenuDeactivate>(box, record);
    krGameMenuItem::OnDeactivate(record);
}

krGameMenuItem* krListBox::GetSelectedEntry()
{
    krMenuItemInitSelectionData record;
    record.item = this;
    // The selection comes back as a name and is matched against the entries' internal names; null
    // when no entry matches it.
    SendToEntry<krMenuItemInitSelection>(box.refFunc, record);
    for (const auto& entry : list.children)
        if (entry->GetIntName().Equals(record.selection)) return entry.get();
    return nullptr;
}

bool krListBox::IsOpen(const krMenuElementStack* stack) const
{
    // Open only while the list box is the top of the stack.
    return stack != nullptr && !stack->empty() && stack->back() == this;
}

krGameMenuItem* krListBox::EntryBelow(const krMenuElementStack* stack) const
{
    if (stack == nullptr) return nullptr;
    const auto found = std::find(stack->begin(), stack->end(), this);
    // The element just under the list box on the stack; null when the list box is absent or at the
    // bottom.
    return found == stack->end() || found == stack->begin() ? nullptr : *(found - 1);
}

void krListBox::HandleInput(krGameMenuInputData& input)
{
    if (!box.IsEnabled() || input.depth != 1 || input.stack == nullptr) return;
    krMenuElementStack* stack = input.stack;
    if (IsOpen(stack))
    {
        // While the list is open, the list box itself is deactivated and the list's entries take
        // the hover.
        Deactivate(stack);
        // The list is moved back by the press offset for its input and then restored, so it
        // behaves as drawn at the place it opened.
        list.x -= openOffset[0];
        list.y -= openOffset[1];
        krSendMessage<krGameMenuInput>(list, input);
        list.x += openOffset[0];
        list.y += openOffset[1];
        if (Inside(list.GetRect(1), input.cursorX + openOffset[0], input.cursorY + openOffset[1])) return;
        // IsOpen is checked again because an entry click during the list's input may already have
        // popped the list box.
        if (FirstButtonPressed() && IsOpen(stack)) stack->pop_back();
        return;
    }
    if (!Inside(box.GetRect(1), input.cursorX, input.cursorY))
    {
        Deactivate(stack);
        return;
    }
    Activate(stack);
    // A press on the box activates the selected entry, remembers where within the item it was
    // pressed, and opens the list.
    if (FirstButtonPressed())
    {
        if (krGameMenuItem* selected = GetSelectedEntry()) selected->Activate(stack);
        openOffset[0] = input.cursorX - input.absoluteX;
        openOffset[1] = input.cursorY - input.absoluteY;
        stack->push_back(this);
    }
    // The wheel steps the selection while the cursor is over the closed box, pressed or not.
    StepByWheel(stack, Wheel());
}

void krListBox::StepByWheel(krMenuElementStack* stack, float wheel)
{
    const int32_t count = int32_t(list.children.size());
    if (count == 0 || wheel == 0.0f) return;
    const int32_t current = IndexOf(list.children, GetSelectedEntry());
    int32_t index = 0;
    // Clamped at the ends: with 5 entries and the selection on entry 4, a forward step clicks
    // entry 4 again. With no selection, entry 0 is clicked.
    if (current >= 0) index = wheel > 0.0f ? std::min(current + 1, count - 1) : std::max(current - 1, 0);
    krGameMenuItem& entry = *list.children[size_t(index)];
    if (!entry.IsEnabled()) return;
    krMenuCallData record;
    record.stack = stack;
    krSendMessage<krMenuClicked>(entry, record);
}

void krListBox::OnClicked(krMenuCallData& record)
{
    krGameMenuItem* selected = GetSelectedEntry();
    // The ref function hears only of a real change; a click on the selected entry just closes the
    // list.
    if (record.item != selected)
    {
        krMenuItemSelectionChangedData changed;
        changed.stack = record.stack;
        changed.item = this;
        changed.entry = record.item;
        SendToEntry<krMenuItemSelectionChanged>(box.refFunc, changed);
    }
    if (IsOpen(record.stack)) record.stack->pop_back();
}

void krListBox::OnUpdate(krGameMenuUpdateData& record)
{
    // The entry below updates the closed box through us again: once a frame is enough.
    if (relaying_) return;
    if (krGameMenuItem* below = EntryBelow(record.stack))
    {
        relaying_ = true;
        krSendMessage<krGameMenuUpdate>(*below, record);
        relaying_ = false;
    }
    // The items function runs after the list update and may rebuild list.children before the
    // scroll range is measured.
    krSendMessage<krGameMenuUpdate>(list, record);
    krMenuItemUpdateItemsData items;
    items.item = this;
    items.list = &list.children;
    items.container = &list;
    SendToEntry<krMenuItemUpdateItems>(itemsFunction, items);
    UpdateListScrollRange();
}

void krListBox::UpdateListScrollRange()
{
    const krMenuRect visible = list.GetRect(1);
    const krMenuRect content = GetPanelContentRect(list);
    // A scroll bar appears only when the content is taller than the visible area; its content size
    // is the content's bottom edge, not its height.
    if (content.bottom - content.top > visible.bottom - visible.top)
    {
        list.scrollBar.visibleSize[1] = visible.bottom - visible.top;
        list.scrollBar.contentSize[1] = content.bottom;
        list.hasScrollBar = true;
        list.scrollBar.arrowStep[1] = 20.0f;
    }
    else
    {
        list.hasScrollBar = false;
        // Without a scroll bar the scroll position is reset, so a shorter list does not stay
        // scrolled.
        list.scrollBar.scroll[0] = list.scrollBar.scroll[1] = 0.0f;
    }
}

void krListBox::Render(krGameMenuRenderData& record)
{
    if (record.stack == nullptr || record.stack->empty()) return;
    // While open, the element below is drawn first and the list on top of it. When that relay
    // renders back into this list box, relaying_ is set, so the closed box is drawn instead.
    if (IsOpen(record.stack) && !relaying_)
    {
        relaying_ = true;
        if (krGameMenuItem* below = EntryBelow(record.stack)) krSendMessage<krGameMenuRender>(*below, record);
        relaying_ = false;
        list.x -= openOffset[0];
        list.y -= openOffset[1];
        krSendMessage<krGameMenuRender>(list, record);
        list.x += openOffset[0];
        list.y += openOffset[1];
        return;
    }
    // The box shows active while hovered or open.
    box.active = active || IsOpen(record.stack);
    krSendMessage<krGameMenuRender>(box, record);
    DrawBoxText(record);
}

void krListBox::DrawBoxText(const krGameMenuRenderData& record)
{
    krMenuTextData text;
    // The selected entry's text key is translated; with no selection the record's default key is
    // looked up.
    if (krGameMenuItem* selected = GetSelectedEntry()) krSendMessage<krMenuText>(*selected, text);
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    if (sprites == nullptr) return;
    const krColor colour{textColour[0] * record.colour[0], textColour[1] * record.colour[1],
                         textColour[2] * record.colour[2], textColour[3] * record.colour[3]};
    // An unknown name gets the default font.
    krFont* font = krFontSystem::Global().FindFont(fontName);
    const krMenuRect area = box.GetRect(1);
    const float clip[4] = {area.left, area.top, area.right, area.bottom};
    // The text is drawn at textOffset and clipped to the box's rectangle.
    sprites->PushClipRect(nullptr, clip, 0.0f, 1.0f);
    sprites->DrawText(GetLanguageText(text.text), font, textOffset, colour,
                      sprites->GetShader(krSpriteShader::Alpha));
    sprites->PopClipRect();
}
