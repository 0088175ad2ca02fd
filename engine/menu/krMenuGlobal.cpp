/*
 * Reaches the current menu through an optional source function that is set at run time. When no
 * source is set, or the source yields null, opening a menu file prints a console line instead of
 * pushing the menu.
 */
#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenuPush.h"
#include "engine/menu/krMenuStack.h"

namespace
{
krGlobalMenuSource& GlobalMenuSourceSlot()
{
    static krGlobalMenuSource source = nullptr;
    return source;
}
} // namespace

krMenu* GlobalMenu()
{
    return GlobalMenuSourceSlot() != nullptr ? GlobalMenuSourceSlot()() : nullptr;
}

void SetGlobalMenuSource(krGlobalMenuSource source)
{
    GlobalMenuSourceSlot() = source;
}

void ReportNoMenuFor(const krString& menuFileName)
{
    krConsoleHub::Printf("Menu: no menu to open %ls on", menuFileName);
}

void OpenMenu(const krString& menuFileName)
{
    if (krMenu* menu = GlobalMenu())
        PushMenuFile(menuFileName, *menu);
    else
        ReportNoMenuFor(menuFileName);
}
