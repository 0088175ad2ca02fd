/*
 * Two menu functions that pass clicks on: krPanelClick clicks every enabled child of a clicked
 * panel, in list order. krAutoClick, run on each menu update, asks an optional Enabled function
 * whether to fire, then sends krMenuClicked to the Clicked function and then to the item itself.
 */
#include "engine/menu/krClickFuncs.h"

#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krPanel.h"
#include "engine/menu/krRetiredMenuItems.h"

void krPanelClick::OnClicked(krMenuCallData& record)
{
    krGameMenuItem* item = record.item;
    if (item == nullptr || !item->IsKindOf(krPanel::ClassId)) return;
    // By index: a child's click may change the list; what it deletes waits.
    const krMenuItemWalk walk;
    // size() is read on each pass, so children appended by an earlier child's click are clicked in
    // this same loop.
    for (size_t i = 0; i < item->children.size(); ++i)
    {
        krGameMenuItem& child = *item->children[i];
        if (child.IsEnabled()) krSendMessage<krMenuClicked>(child, record);
    }
}

void krAutoClick::Update(krGameMenuUpdateData& record)
{
    static const krPropertyTable kNone;
    const krPropertyTable& link = record.properties != nullptr ? *record.properties : kNone;
    krMenuEnabledData query;
    const krString& enabledName = link.Get(u"Enabled").GetValue();
    if (!enabledName.IsEmpty())
        if (krMessageReceiver* function = FindMenuFuncByName(enabledName))
        {
            query.properties = link;
            krSendMessage<krMenuEnabled>(*function, query);
        }
    // Not is read from query.properties, which takes the link's table only when an Enabled
    // function was found.
    if (query.properties.Get(u"Not").GetInt(0) == 1) query.enabled = !query.enabled;
    if (!query.enabled || record.item == nullptr) return;

    krMenuCallData click;
    click.stack = record.stack;
    click.item = record.item;
    const krString& clickedName = link.Get(u"Clicked").GetValue();
    if (krMessageReceiver* function = clickedName.IsEmpty() ? nullptr : FindMenuFuncByName(clickedName))
    {
        click.properties = link;
        krSendMessage<krMenuClicked>(*function, click);
    }
    // The item is clicked after the Clicked function and even without one.
    krSendMessage<krMenuClicked>(*record.item, click);
}
