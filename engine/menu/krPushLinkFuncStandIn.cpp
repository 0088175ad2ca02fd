/*
 * Each of the click, activation and deactivation messages opens the menu named by the item's
 * "Link" property, and item init does nothing; an empty link opens no menu.
 */
#include "engine/menu/krPushLinkFuncStandIn.h"

#include "engine/menu/krMenuStack.h"

namespace
{
void PushLink(const krMenuCallData& record)
{
    const krString& link = record.properties.Get(u"Link").GetValue();
    if (!link.IsEmpty()) OpenMenu(link);
}
} // namespace

void krPushLinkFunc::OnMenuItemInit(krMenuItemInitData*) {}

void krPushLinkFunc::OnMenuDeactivate(krMenuCallData* record)
{
    PushLink(*record);
}

void krPushLinkFunc::OnMenuActivate(krMenuCallData* record)
{
    PushLink(*record);
}

void krPushLinkFunc::OnMenuClicked(krMenuCallData* record)
{
    PushLink(*record);
}
