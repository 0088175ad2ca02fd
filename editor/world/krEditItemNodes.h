#pragma once
// The control and item nodes: the control item (which car control to stop or
// start, as two lines of its names; targets and one subject), the give item
// (which item or weapon, as one line; targets) and the entity cache (two empty
// lines, normal links only). All three link without asking their targets.
// An index no name has (from a file, or typed text in a dialog) shows as an
// empty line and is kept as it is.
#include "editor/world/krChoiceList.h"
#include "editor/world/krEditWorldNode.h"
#include "game/missions/actions/krControlItem.h"
#include "game/missions/actions/krGiveItem.h"
#include "game/missions/logic/krEntityCache.h"

class krEditControlItem : public krEditWorldNode<krControlItem>
{
    KR_EDIT_TRIGGER(krEditControlItem, krControlItem)
public:
    static void DeclareMessages(krMessageDeclarer<krEditControlItem>& messages);

    krEditControlItem();
    krEditControlItem(const krEditControlItem& source) = default;

    bool ShowSettings(ui::WindowId parent) override;

    // "Boost" to "Handbrake", and "Stop", "Start": filled by the first node.
    static krChoiceList itemNames, stateNames;

private:
    void RefreshTexts() override;
};

class krEditGiveItem : public krEditWorldNode<krGiveItem>
{
    KR_EDIT_TRIGGER(krEditGiveItem, krGiveItem)
public:
    static void DeclareMessages(krMessageDeclarer<krEditGiveItem>& messages);

    krEditGiveItem();
    krEditGiveItem(const krEditGiveItem& source) = default;

    bool ShowSettings(ui::WindowId parent) override;

    // "Nothing" to "Rocket", the dialog's entries: filled by the first node.
    static krChoiceList itemNames;

private:
    void RefreshTexts() override;
};

class krEditEntityCache : public krEditWorldNode<krEntityCache>
{
    KR_EDIT_TRIGGER(krEditEntityCache, krEntityCache)
public:
    static void DeclareMessages(krMessageDeclarer<krEditEntityCache>& messages);

    krEditEntityCache();
    krEditEntityCache(const krEditEntityCache& source) = default;

    // Nothing to edit: OK gives the colours again.
    bool ShowSettings(ui::WindowId parent) override;
    // What it collected is the running mission's.
    void OnCopied() override;
};
