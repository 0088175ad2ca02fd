/*
 * Makes a list whose choices are the children of its own panel. The items function fills
 * panel.children through RequestItems. The panel's refFunc names the selected choice
 * (QuerySelection) and hears every change (Select). The selection is stored as a child's handle in
 * current_, which keeps it through rebuilds; CurrentIndex turns it back into a place. Without
 * limitedUpdate, update and render request the items every frame. With it, only input does, and
 * input also re-reads the selection.
 */
#include "engine/menu/krMultiList.h"

#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/menu/krPanelContent.h"
#include "engine/menu/krPanelScroll.h"
#include "engine/runtime/krEngine.h"

#include <algorithm>
#include <cmath>

namespace
{

bool NonZeroInt(const krPropertyTable& properties, const char16_t* name)
{
    // Only a present property with a nonzero integer counts.
    return properties.HasW(name) && properties.Get(name).GetInt(0) != 0;
}

} // namespace

krMultiList::krMultiList()
{
    panel.parent = this;
}

// The panel (and with it every choice) goes before the items function's table.
krMultiList::~krMultiList()
{
    panel.children.clear();
}

bool krMultiList::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    // Every property first copies the list's template properties to the panel, so the panel has
    // them for whichever element it reads first.
    panel.SetTemplateProps(GetTemplateProps(), false);
    if (StrEqualNoCase(name, "Update")) return krGameMenuItem::ReadProperty(reader, name, attributes);
    if (panel.ReadProperty(reader, name, attributes))
    {
        // Scripts and list updaters find the list by the name its "Ref" gives.
        if (StrEqualNoCase(name, "Ref") && !panel.GetIntName().IsEmpty()) RegisterIntName(panel.GetIntName());
        return true;
    }
    // Size is accepted and ignored.
    if (StrEqualNoCase(name, "Size")) return true;
    if (StrEqualNoCase(name, "Items"))
    {
        // Template properties go in first, so the element's own attributes override them.
        // LimitedUpdate is truncated, so "0.5" reads as off.
        AdoptTemplateProps(itemsFunction.properties);
        for (const char** attribute = attributes; attribute[0] != nullptr; attribute += 2)
        {
            if (StrEqualNoCase(attribute[0], "Func"))
                itemsFunction.classId = MenuAttributeHash(attribute[1]);
            else if (StrEqualNoCase(attribute[0], "LimitedUpdate"))
                limitedUpdate = int32_t(MenuAttributeFloat(attribute[1])) != 0;
            else
                SetMenuAttribute(itemsFunction.properties, attribute[0], attribute[1]);
        }
        return true;
    }
    const bool next = StrEqualNoCase(name, "Next");
    if (!next && !StrEqualNoCase(name, "Prev")) return false;
    // x and y are truncated to integers; an absent one keeps its value.
    int32_t* pos = next ? nextPos : prevPos;
    for (const char** attribute = attributes; attribute[0] != nullptr; attribute += 2)
    {
        if (StrEqualNoCase(attribute[0], "x")) pos[0] = int32_t(MenuAttributeFloat(attribute[1]));
        if (StrEqualNoCase(attribute[0], "y")) pos[1] = int32_t(MenuAttributeFloat(attribute[1]));
    }
    return true;
}

void krMultiList::InitFunctions()
{
    krGameMenuItem::InitFunctions();
    // Windowless (the dedicated server) no items are asked for.
    if (krEngine::Global().GetVideo() == nullptr) return;
    panel.InitFunctions();
    // 0 means no selection; Refresh chooses one.
    current_ = 0;
    Refresh();
}

void krMultiList::OnUpdate(krGameMenuUpdateData& record)
{
    krGameMenuItem::OnUpdate(record);
    // The items are requested before the panel updates so it sees the new children; the scroll
    // range follows them.
    if (!limitedUpdate) RequestItems();
    krSendMessage<krGameMenuUpdate>(panel, record);
    UpdateScrollRange();
}

void krMultiList::HandleInput(krGameMenuInputData& input)
{
    if (limitedUpdate)
    {
        // Unlike Refresh, a name that matches no choice keeps the current selection here.
        RequestItems();
        krString answer;
        QuerySelection(answer);
        krGameMenuItem* match = FirstMatch(answer);
        if (match != nullptr && match != CurrentItem()) Select(match, nullptr);
    }
    krSendMessage<krGameMenuInput>(panel, input);
}

void krMultiList::Render(krGameMenuRenderData& record)
{
    if (!limitedUpdate) RequestItems();
    krSendMessage<krGameMenuRender>(panel, record);
}

void krMultiList::OnClicked(krMenuCallData& record)
{
    const int32_t count = ItemCount();
    const int32_t index = CurrentIndex();
    // Prev and Next move one place without wrapping. Example: with 3 choices and index 2, Next
    // does nothing. With no selection (-1), Next picks choice 0 and Prev does nothing.
    if (NonZeroInt(record.properties, u"Prev"))
    {
        if (index >= 1) Select(panel.children[size_t(index - 1)].get(), record.stack);
        return;
    }
    if (NonZeroInt(record.properties, u"Next"))
    {
        if (index < count - 1) Select(panel.children[size_t(index + 1)].get(), record.stack);
        return;
    }
    if (record.item == nullptr) return;
    Select(record.item, record.stack);
    krMenuElementStack* stack = record.stack;
    // A clicked choice closes the list only when the list is the stack's top entry.
    if (stack != nullptr && !stack->empty() && stack->back() == this) stack->pop_back();
}

int32_t krMultiList::GetSelectionIndex()
{
    Refresh();
    // 0 even when there are no choices or no selection.
    return std::max(CurrentIndex(), 0);
}

void krMultiList::MoveSelection(krMenuElementStack* stack, int32_t steps, bool wrap)
{
    Refresh();
    const int64_t count = ItemCount();
    if (count == 0 || steps == 0) return;
    int64_t index = std::max(CurrentIndex(), 0);
    // In 64 bits, so that the most negative count of steps has a magnitude.
    int64_t moves = steps > 0 ? int64_t(steps) : -int64_t(steps);
    // Past one round, further steps only repeat positions already reported.
    if (moves > count) moves = wrap && moves % count != 0 ? moves % count : count;
    // Select runs at every step, so the function hears each position on the way, including repeats
    // at a clamped end.
    for (int64_t done = 0; done < moves; ++done)
    {
        if (steps > 0)
            index = wrap ? (index + 1) % count : std::min(index + 1, count - 1);
        else
            index = wrap ? (index == 0 ? count - 1 : index - 1) : std::max<int64_t>(index - 1, 0);
        // The selection function may change the choices under us.
        if (index >= ItemCount()) break;
        Select(panel.children[size_t(index)].get(), stack);
    }
}

void krMultiList::ScrollTowards(const float target[2], const float offset[2], const krString& mode,
                                float rate, float minimum, float maximum)
{
    float* scroll = panel.scrollBar.scroll;
    // Any mode but Lerp jumps to target plus offset.
    if (!mode.EqualsW(u"Lerp"))
    {
        scroll[0] = target[0] + offset[0];
        scroll[1] = target[1] + offset[1];
        return;
    }
    // d is what remains between the wanted offset and the current offset from the last target.
    const float d[2] = {offset[0] - (scroll[0] - scrollReference[0]),
                        offset[1] - (scroll[1] - scrollReference[1])};
    const float squared = d[0] * d[0] + d[1] * d[1];
    const float k = krFastInverseSqrt(squared);
    const float length = rate / k;
    float step[2];
    // If k is 1/|d|, length is rate·|d|. Example: d = (3,4) and rate 0.1 give 0.5. A maximum of
    // 0.4 gives step (0.24,0.32); a minimum of 2 gives (1.2,1.6); otherwise step is (0.3,0.4). The
    // reach never passes |d|.
    if (length > maximum)
    {
        step[0] = d[0] * k * maximum;
        step[1] = d[1] * k * maximum;
    }
    else if (minimum > length)
    {
        const float reach = std::min(minimum, std::sqrt(squared));
        step[0] = d[0] * k * reach;
        step[1] = d[1] * k * reach;
    }
    else
    {
        step[0] = rate * d[0];
        step[1] = rate * d[1];
    }
    for (int axis = 0; axis < 2; ++axis)
    {
        // The target's movement since the last call is added, so the scroll follows a moving
        // target; then the target becomes the new reference.
        scroll[axis] = scroll[axis] + (target[axis] - scrollReference[axis]) + step[axis];
        scrollReference[axis] = target[axis];
    }
}

void krMultiList::UpdateScrollRange()
{
    ::UpdateScrollRange(panel);
}

// With no answer from refFunc the selection stays. A matching name is selected; no match falls
// back to the first choice, or to nothing without choices.
void krMultiList::Refresh()
{
    RequestItems();
    if (limitedUpdate) return;
    krString answer;
    if (!QuerySelection(answer)) return;
    krGameMenuItem* match = FirstMatch(answer);
    if (match != nullptr)
    {
        if (match != CurrentItem()) Select(match, nullptr);
        return;
    }
    if (!panel.children.empty()) Select(panel.children.front().get(), nullptr);
}

krGameMenuItem* krMultiList::CurrentItem() const
{
    const int32_t index = CurrentIndex();
    // CurrentIndex returns only -1 or a valid place.
    return index < 0 ? nullptr : panel.children[size_t(index)].get();
}

void krMultiList::RequestItems()
{
    krMenuItemUpdateItemsData record;
    record.item = this;
    record.list = &panel.children;
    record.container = &panel;
    // The items function writes the choices straight into panel.children through record.list.
    SendToEntry<krMenuItemUpdateItems>(itemsFunction, record);
}

bool krMultiList::QuerySelection(krString& answer)
{
    krMenuItemInitSelectionData record;
    record.item = this;
    const bool sent = SendToEntry<krMenuItemInitSelection>(panel.refFunc, record);
    // answer is set even when nothing was sent.
    answer = record.selection;
    return sent;
}

krGameMenuItem* krMultiList::FirstMatch(const krString& answer) const
{
    for (const auto& child : panel.children)
        if (child->GetIntName().Equals(answer)) return child.get();
    return nullptr;
}

int32_t krMultiList::CurrentIndex() const
{
    // A handle no child has any more, such as a removed choice's, also gives -1.
    if (current_ == 0) return -1;
    for (size_t index = 0; index < panel.children.size(); ++index)
        if (panel.children[index]->GetHandle() == current_) return int32_t(index);
    return -1;
}

void krMultiList::Select(krGameMenuItem* item, krMenuElementStack* stack)
{
    // current_ is set before refFunc is told, so a query during the message sees the new choice.
    current_ = item->GetHandle();
    krMenuElementStack ownStack;
    krMenuItemSelectionChangedData record;
    // Without a caller's stack the function gets an empty local one; whatever it does to that
    // stack is dropped.
    record.stack = stack != nullptr ? stack : &ownStack;
    record.item = this;
    record.entry = item;
    SendToEntry<krMenuItemSelectionChanged>(panel.refFunc, record);
}
