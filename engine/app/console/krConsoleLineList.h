#pragma once
// The output side of the in-game console. As a console sink it keeps the newest
// kRingSize lines exactly as the hub delivers them (colour codes included); as
// the menu function of the console's line item it fills that item's line items
// with the newest lines, newest last, whenever the item refreshes its items.
//
// Lines may arrive on any thread that prints; the ring has a lock of its own,
// held only to store one line or to take shared copies of the lines shown.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "platform/os/SpinLock.h"

#include <array>
#include <cstdint>
#include <vector>

class krConsoleLines : public krMessageReceiver, public krConsoleSink
{
    KR_CLASS(krConsoleLines, krMessageReceiver)
public:
    static constexpr int32_t kRingSize = 300;

    static void DeclareMessages(krMessageDeclarer<krConsoleLines>& messages)
    {
        messages.Handle<krMenuItemUpdateItems, &krConsoleLines::OnUpdateItems>();
    }

    // Joins the hub as "krEngine default graphical console", at the hub's level,
    // and becomes the menu function registered under its class.
    explicit krConsoleLines(krConsoleHub* hub = krConsoleHub::Global());
    // Leaves the hub before any line is released, and the menu functions.
    ~krConsoleLines() override;

    void Output(const krString& text) override;

    // Makes sure the item (a list's choices when a list asks) has "LineCount"
    // line items (default and most kRingSize), made from the menu file
    // "Template" and placed "OffsetX"/"OffsetY" apart (properties of the
    // function's entry, which the record carries), and shows the newest lines
    // in them. When the items were made, the panel holding them takes its new
    // scroll range and scrolls to the end.
    virtual void OnUpdateItems(const krMenuItemUpdateItemsData& record);

private:
    // Line items are made from the template only while it gives items: an item
    // whose template gave none is not asked again. False when it gave none.
    bool MakeLineItems(krMenuItemList& children, krGameMenuItem& owner, const krPropertyTable& properties,
                       int32_t count);
    // The newest count lines, oldest first (empty texts where no line arrived yet).
    std::vector<krString> NewestLines(int32_t count);

    os::SpinLock ringLock_;
    std::array<krString, kRingSize> lines_;
    int32_t next_ = 0;
    krHandle failedItem_ = 0;
};
