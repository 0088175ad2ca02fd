/*
 * A console sink that keeps recent lines in a fixed ring, together with the menu function that
 * displays them. Output overwrites the ring slot at next_ and advances it under the spin lock.
 * OnUpdateItems, on each item refresh, first creates any missing line items through MakeLineItems,
 * then resets the holding panel's scroll range and copies NewestLines into the text buttons.
 * Construction joins the hub and the menu-function registry, and destruction leaves both.
 */
#include "engine/app/console/krConsoleLineList.h"

#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuText.h"
#include "engine/menu/krPanelScroll.h"
#include "engine/menu/krTextButton.h"

#include <algorithm>

krConsoleLines::krConsoleLines(krConsoleHub* hub)
{
    SetName(krString(u"krEngine default graphical console"));
    if (hub != nullptr) hub->AddSink(this);
    RegisterMenuFunc(this);
}

krConsoleLines::~krConsoleLines()
{
    UnregisterMenuFunc(this);
    // RemoveSink is repeated until it returns 0, so no registration of this sink remains on the
    // hub when the ring is destroyed.
    if (krConsoleHub* hub = GetOwnerHub())
        while (hub->RemoveSink(this) != 0)
        {
        }
}

void krConsoleLines::Output(const krString& text)
{
    krString dropped;
    {
        os::SpinLockGuard guard(ringLock_);
        // Moving the old text out releases it after the guard ends, which keeps the locked section
        // short.
        dropped = std::move(lines_[size_t(next_)]);
        lines_[size_t(next_)] = text;
        // next_ always names the oldest slot, the next to be overwritten; after slot 299 it wraps
        // back to 0.
        next_ = (next_ + 1) % kRingSize;
    }
    // The oldest line is let go of outside the lock.
}

std::vector<krString> krConsoleLines::NewestLines(int32_t count)
{
    // The caller passes a count already clamped to 0..kRingSize, so the vector size and the index
    // arithmetic stay valid.
    std::vector<krString> newest(static_cast<size_t>(count));
    os::SpinLockGuard guard(ringLock_);
    for (int32_t i = 0; i < count; ++i)
        newest[size_t(i)] = lines_[size_t((i + next_ - count + kRingSize) % kRingSize)];
    return newest;
}

namespace
{

// The panel that holds the line items: a list's, else the item's own panel.
krPanel* LinesPanel(const krMenuItemUpdateItemsData& record)
{
    // A list's container is tried before the item's parent.
    for (krGameMenuItem* holder : {record.container, record.item->parent})
        if (holder != nullptr && holder->IsKindOf(krPanel::ClassId)) return static_cast<krPanel*>(holder);
    return nullptr;
}

} // namespace

void krConsoleLines::OnUpdateItems(const krMenuItemUpdateItemsData& record)
{
    krGameMenuItem* item = record.item;
    if (item == nullptr) return;
    // More items than the ring holds would show lines it never kept.
    const int32_t count = std::clamp(record.properties.Get(u"LineCount").GetInt(kRingSize), 0, kRingSize);
    // A list asks for its choices; a plain item holds the lines itself.
    krMenuItemList& children = record.list != nullptr ? *record.list : item->children;
    krGameMenuItem& owner = record.container != nullptr ? *record.container : *item;
    // Items are rebuilt only when the count differs, and never for an item whose template already
    // failed, so a bad template is not retried on every refresh.
    if (int32_t(children.size()) != count && item->GetHandle() != failedItem_)
    {
        if (!MakeLineItems(children, owner, record.properties, count)) failedItem_ = item->GetHandle();
        if (krPanel* panel = LinesPanel(record))
        {
            UpdateScrollRange(*panel);
            // Lines that fit leave the bar's old heights, which must not scroll.
            if (panel->hasScrollBar) panel->scrollBar.SetScrollFraction(1.0f);
        }
    }

    // When fewer items exist than lines were requested, the first items show the oldest of those
    // lines.
    const int32_t shown = std::min(count, int32_t(children.size()));
    std::vector<krString> lines = NewestLines(count);
    for (int32_t i = 0; i < shown; ++i)
    {
        krGameMenuItem& child = *children[size_t(i)];
        if (child.IsKindOf(krTextButton::ClassId))
            SetMenuItemText(static_cast<krTextButton&>(child), lines[size_t(i)]);
    }
}

bool krConsoleLines::MakeLineItems(krMenuItemList& children, krGameMenuItem& owner,
                                   const krPropertyTable& properties, int32_t count)
{
    const krString& templateName = properties.Get(u"Template").GetValue();
    const float offsetX = properties.Get(u"OffsetX").GetFloat(0.0f);
    const float offsetY = properties.Get(u"OffsetY").GetFloat(0.0f);
    // The loop starts at the existing count, so present items are kept and only missing ones are
    // added. Item k is moved k offsets from its template position: with OffsetY 12, item 3 sits 36
    // lower.
    for (int32_t k = int32_t(children.size()); k < count; ++k)
    {
        std::unique_ptr<krGameMenuItem> line = ReadMenuTemplate(templateName);
        // Items made before the failure stay in the list.
        if (!line) return false;
        line->x += offsetX * float(k);
        line->y += offsetY * float(k);
        if (line->IsKindOf(krTextButton::ClassId)) static_cast<krTextButton&>(*line).RefreshText();
        AppendMenuItem(children, &owner, std::move(line));
    }
    return true;
}
