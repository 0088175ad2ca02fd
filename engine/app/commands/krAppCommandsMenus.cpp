#include "engine/app/commands/krAppCommandsMenus.h"

#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/scripttypes/krMenuItemScriptType.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krPackedFileSystem.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuPush.h"
#include "engine/menu/krMenuStack.h"

#include <memory>

void LoadMenu(const krString& name)
{
    const krString fileName = name.EndsWithW(u".krMenu") ? name : krString::Format(u"%ls.krMenu", name);
    const krString archiveName = krString::Format(u"KRD\\%ls.KRX", fileName);
    std::unique_ptr<krFastTableFS> archive;
    if (FileExists(archiveName))
    {
        archive = krFastTableFS::Open(archiveName);
        if (archive) krFileSystem::MountFirst(archive.get());
    }

    std::unique_ptr<krMenu>& currentMenu = krAppSettings::Global().currentMenu;
    // A click may replace the menu it belongs to.
    RetireMenu(std::move(currentMenu));
    auto menu = std::make_unique<krMenu>(fileName, true, false);
    // A menu made by a script while this one was built gives way to it.
    currentMenu = std::move(menu);
    currentMenu->enabled = true;
    // The menu's files are read only while it is built. Whatever the menu mounted
    // meanwhile stays; only the archive mounted here goes.
}

krGameMenuItem* PushMenuFile(const krString& name, krMenu* target)
{
    if (target == nullptr) return nullptr;
    return PushMenuFile(krString::Format(u"%ls.krMenu", name), *target);
}

namespace
{

void CreateMenu(const char* name)
{
    LoadMenu(krString::FromUtf8(name));
}

int CreateMenuCommand(lua_State* state)
{
    CreateMenu(luaL_checkstring(state, 1));
    return 0;
}

krMenu* CurrentMenu()
{
    return krAppSettings::Global().currentMenu.get();
}

int MenuEnabledCommand(lua_State* state)
{
    const bool enabled = luaL_checkinteger(state, 1) != 0;
    if (krMenu* currentMenu = CurrentMenu()) currentMenu->enabled = enabled;
    return 0;
}

krGameMenuItem* PushMenu(const char* name)
{
    return PushMenuFile(krString::FromUtf8(name), CurrentMenu());
}

int PushMenuCommand(lua_State* state)
{
    PushScriptMenuItem(state, PushMenu(luaL_checkstring(state, 1)));
    return 1;
}

void PopMenuFile(const char* name)
{
    PopMenuByName(CurrentMenu()->stack, krString::Format(u"%ls.krMenu", krString::FromUtf8(name)));
}

// A number counts as a name: popmenu(5) takes off the elements of "5.krMenu".
int PopMenuCommand(lua_State* state)
{
    krMenu* currentMenu = CurrentMenu();
    if (currentMenu == nullptr) return 0;
    if (lua_isstring(state, 1))
        PopMenuFile(lua_tostring(state, 1));
    else
        PopMenuTop(currentMenu->stack);
    return 0;
}

// The elements stay: they belong to the menu.
int ClearMenuStackCommand(lua_State*)
{
    if (krMenu* currentMenu = CurrentMenu()) ClearMenuStack(currentMenu->stack);
    return 0;
}

constexpr krScriptCommand kMenuCommands[] = {
    {"createmenu", &CreateMenuCommand},
    {"menuenabled", &MenuEnabledCommand},
    {"pushmenu", &PushMenuCommand},
    {"popmenu", &PopMenuCommand},
    {"clearmenustack", &ClearMenuStackCommand},
    {"ClearMenuStack", &ClearMenuStackCommand},
};

} // namespace

std::span<const krScriptCommand> GetAppMenuCommands()
{
    return kMenuCommands;
}
