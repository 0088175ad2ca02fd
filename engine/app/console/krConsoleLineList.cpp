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
        dropped = std::move(lines_[size_t(next_)]);
        lines_[size_t(next_)] = text;
        next_ = (next_ + 1) % kRingSize;
    }
    // The oldest line is let go of outside the lock.
}

std::vector<krString> krConsoleLines::NewestLines(int32_t count)
{
    std::vector<krString> newest(static_cast<size_t>(count));
    os::SpinLockGuard guard(ringLock_);
    for (int32_t i = 0; i < count; ++i)
        newest[size_t(i)] = lines_[size_t((i + next_ - count + kRingSize) % kRingSize)];
    return newest;
}

void krConsoleLines::OnUpdateItems(krMenuItemUpdateItemsData* record)
{
    krGameMenuItem* item = record->item;
    if (item == nullptr) return;
    // More items than the ring holds would show lines it never kept.
    const int32_t count = std::clamp(record->properties.Get(u"LineCount").GetInt(kRingSize), 0, kRingSize);
    krMenuItemList& children = item->children;
    if (int32_t(children.size()) != count && item->GetHandle() != failedItem_)
    {
        MakeLineItems(*item, record->properties, count);
        if (item->parent != nullptr && item->parent->IsKindOf(krPanel::ClassId))
        {
            krPanel& panel = static_cast<krPanel&>(*item->parent);
            UpdateScrollExtent(panel);
            SetScrollPosition(panel, 1.0f);
        }
    }

    const int32_t shown = std::min(count, int32_t(children.size()));
    std::vector<krString> lines = NewestLines(count);
    for (int32_t i = 0; i < shown; ++i)
    {
        krGameMenuItem& child = *children[size_t(i)];
        if (child.IsKindOf(krTextButton::ClassId))
            SetMenuItemText(static_cast<krTextButton&>(child), lines[size_t(i)]);
    }
}

void krConsoleLines::MakeLineItems(krGameMenuItem& item, const krPropertyTable& properties, int32_t count)
{
    const krString& templateName = properties.Get(u"Template").GetValue();
    const float offsetX = properties.Get(u"OffsetX").GetFloat(0.0f);
    const float offsetY = properties.Get(u"OffsetY").GetFloat(0.0f);
    for (int32_t k = int32_t(item.children.size()); k < count; ++k)
    {
        std::unique_ptr<krGameMenuItem> line = ReadMenuTemplate(templateName);
        if (!line)
        {
            failedItem_ = item.GetHandle();
            return;
        }
        line->x += offsetX * float(k);
        line->y += offsetY * float(k);
        if (line->IsKindOf(krTextButton::ClassId)) static_cast<krTextButton&>(*line).RefreshText();
        AppendMenuItem(item.children, &item, std::move(line));
    }
}
