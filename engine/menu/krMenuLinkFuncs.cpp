/*
 * Implements the stack-changing menu functions: each handler picks a stack, either the message's
 * own or, through LinkStack, the global menu's, and then calls the push, pop, swap or clear
 * helpers that do the work. Pushing reads its fade and cache choices from the function's
 * properties and never announces the file name on the console.
 */
#include "engine/menu/krMenuLinkFuncs.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuPush.h"
#include "engine/menu/krMenuStack.h"

namespace
{

bool ForcesGlobalMenu(const krPropertyTable& properties)
{
    return properties.Get(u"ForceMenu").GetInt(0) != 0;
}

// The global menu's stack when "ForceMenu" is set, else the message's; null
// (after one console line) for a forced one without a global menu.
krMenuElementStack* LinkStack(const krMenuCallData& record)
{
    if (!ForcesGlobalMenu(record.properties)) return record.stack;
    if (krMenu* menu = GlobalMenu()) return &menu->stack;
    krConsoleHub::Printf("Menu: ForceMenu without a global menu");
    return nullptr;
}

} // namespace

void krPushLinkFunc::PushLink(const krPropertyTable& properties, krMenuElementStack* stack)
{
    PushMenuLink(properties.Get(u"Link").GetValue(), properties, stack);
}

void krPushLinkFunc::PushMenuLink(const krString& link, const krPropertyTable& properties,
                                  krMenuElementStack* stack)
{
    krMenu* menu = krMenu::HolderOf(stack);
    if (menu == nullptr)
    {
        ReportNoMenuFor(link);
        return;
    }
    krMenuPushOptions options;
    options.fades[0] = properties.Get(u"FadeStart").GetFloat(1.0f);
    options.fades[1] = properties.Get(u"FadeEnd").GetFloat(1.0f);
    options.fades[2] = properties.Get(u"FadeSpeed").GetFloat(1.0f);
    options.useCache = properties.Get(u"NoCache").GetInt(0) == 0;
    // Pushes from links stay off the console; PushMenuFile prints the name only when announce is
    // set.
    options.announce = false;
    PushMenuFile(link, *menu, options);
}

void krPushLinkFunc::OnMenuItemInit(const krMenuItemInitData&) {}

void krPushLinkFunc::OnMenuActivate(const krMenuCallData& record)
{
    // Activation and deactivation use the message's stack directly, so "ForceMenu" has no effect
    // here, unlike on a click.
    PushLink(record.properties, record.stack);
}

void krPushLinkFunc::OnMenuClicked(krMenuCallData& record)
{
    if (krMenuElementStack* stack = LinkStack(record)) PushLink(record.properties, stack);
}

void krPopLinkFunc::Pop(const krMenuCallData& record)
{
    if (krMenuElementStack* stack = LinkStack(record)) PopMenuTop(*stack);
}

void krSelectPopLinkFunc::PopByName(const krMenuCallData& record)
{
    // Goes by the message's stack only, so "ForceMenu" is not consulted.
    if (record.stack != nullptr) PopMenuByName(*record.stack, record.properties.Get(u"Name").GetValue());
}

void krStackSwapFunc::Swap(const krMenuCallData& record)
{
    krMenuElementStack* stack = LinkStack(record);
    if (stack == nullptr) return;
    const int32_t n = int32_t(stack->size());
    // With 3 entries the defaults are 2 and 1, the top two; on a stack of 0 or 1 entries the
    // defaults fall below 0 and the swap helper clamps them.
    SwapMenuStackEntries(*stack, record.properties.Get(u"CurIndex").GetInt(n - 1),
                         record.properties.Get(u"ToIndex").GetInt(n - 2));
}

void krClearStackFunc::Clear(const krMenuCallData& record)
{
    if (krMenuElementStack* stack = LinkStack(record)) ClearMenuStack(*stack);
}
