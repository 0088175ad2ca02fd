/*
 * Script commands that rebuild, print or extend the program's menu stack by reading and replacing
 * the menu held in the app-wide settings.
 */
#include "game/menus/krMenuStackScript.h"

#include "engine/app/commands/krAppSettings.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krDialog.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krPendingPopups.h"

#include <memory>
#include <vector>

void RefreshMenuStack()
{
    // Cleared before the files below are loaded, so none of them comes from before the refresh.
    ClearMenuCache();
    std::unique_ptr<krMenu>& current = krAppSettings::Global().currentMenu;
    if (!current) return;
    std::vector<krString> files;
    for (const krGameMenuItem* element : current->stack)
        if (element != nullptr && element->IsKindOf(krDialog::ClassId))
            files.push_back(static_cast<const krDialog*>(element)->fileName);
    if (files.empty()) return;
    // The bottom dialog's file makes the new menu, and each later file is preloaded and pushed; a
    // file that fails to load is left out. For example, a stack of main then options dialogs gives
    // a menu of main with options pushed on it.
    auto rebuilt = std::make_unique<krMenu>(files.front(), false, true);
    rebuilt->enabled = true;
    for (size_t i = 1; i < files.size(); ++i)
        if (krMenuItemRef dialog = PreloadMenuFile(files[i], true, nullptr)) rebuilt->PushDialog(dialog);
    // The old menu may be the one whose click runs this script.
    std::unique_ptr<krMenu> old = std::move(current);
    current = std::move(rebuilt);
    RetireMenu(std::move(old));
}

int MenuRefreshScript(lua_State*)
{
    RefreshMenuStack();
    return 0;
}

int PrintMenuStackScript(lua_State*)
{
    const std::unique_ptr<krMenu>& current = krAppSettings::Global().currentMenu;
    if (!current) return 0;
    for (const krGameMenuItem* element : current->stack)
    {
        if (element == nullptr) continue;
        if (element->IsKindOf(krDialog::ClassId))
            krConsoleHub::Printf("%ls", static_cast<const krDialog*>(element)->fileName);
        else
            krConsoleHub::Printf("Unknown element %ls", element->GetClassName());
    }
    return 0;
}

int PopupScript(lua_State* state)
{
    const krString text = krString::FromUtf8(luaL_checkstring(state, 1));
    const std::u16string_view view = text.View();
    const size_t blank = view.find(u' ');
    // Split at the first space only: "pause quit confirm" gives menu "pause" and popup "quit
    // confirm". With no space, the whole text is the menu and the popup is empty.
    if (blank == std::u16string_view::npos)
        AddPendingPopup(text, krString());
    else
        AddPendingPopup(krString(view.substr(0, blank)), krString(view.substr(blank + 1)));
    return 0;
}
