/*
 * Backs script values of kScriptHudType. createhud reads a file name, makes a HudBlock and fills
 * it with the handle of a new menu pushed onto the game's current HUD and the handle of that HUD.
 * The other methods reach the menu again only through its handle. Collect, which is also bound as
 * destroy and Destroy, removes the menu from the HUD only when both handles still resolve, then
 * zeroes the menu handle.
 */
#include "game/hud/krHudScriptType.h"

#include "engine/app/commands/krAppCommandsMenus.h"
#include "engine/app/scripttypes/krMenuItemScriptType.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenu.h"
#include "game/base/hud/krHUD.h"
#include "game/base/krScriptGame.h"

// Named: every script type has its Construct, Collect and kMethods, and a unity
// build compiles several of them together.
namespace krHudScript
{

struct HudBlock
{
    krHandle menu;
    // The HUD that owns the menu.
    krHandle hud;
};

HudBlock* CheckBlock(lua_State* state)
{
    return CheckScriptBlock<HudBlock>(state, 1, kScriptHudType);
}

krMenu* GetMenu(const HudBlock* block)
{
    return krMenu::FromHandle(block->menu);
}

// Without a HUD nothing would own the menu, so none is made.
krHandle CreateHudMenu(krHUD* hud, const char* fileName, size_t length)
{
    if (!hud)
    {
        krConsoleHub::PrintfLevel1("^1createhud: there is no HUD to show %S on", fileName);
        return 0;
    }
    // The HUD takes ownership through PushElement, so the handle is read on the next line before
    // the move leaves menu empty.
    auto menu = std::make_unique<krMenu>(krString::FromUtf8Bytes(fileName, length), false, false);
    const krHandle handle = menu->GetHandle();
    hud->PushElement(std::move(menu));
    return handle;
}

int Construct(lua_State* state)
{
    size_t length = 0;
    const char* fileName = luaL_checklstring(state, 1, &length);
    // The block is made before the menu, so createhud returns a value even when there is no HUD;
    // its menu handle is then 0.
    HudBlock* block = NewScriptBlock<HudBlock>(state, kScriptHudType);
    krHUD* hud = CurrentHUD(ScriptGame(state));
    block->menu = CreateHudMenu(hud, fileName, length);
    block->hud = krHUD::HandleOf(hud);
    return 1;
}

int Collect(lua_State* state)
{
    HudBlock* block = CheckBlock(state);
    krMenu* menu = GetMenu(block);
    // Collected at exit too, when its game may have gone.
    krHUD* hud = krHUD::FromHandle(block->hud);
    if (menu && hud) hud->RemoveElement(menu);
    block->menu = 0;
    return 0;
}

int GetRootPanel(lua_State* state)
{
    const krMenu* menu = GetMenu(CheckBlock(state));
    // When the menu handle no longer resolves, nullptr is pushed to the script rather than raising
    // an error.
    PushScriptMenuItem(state, menu ? menu->GetRoot() : nullptr);
    return 1;
}

krGameMenuItem* PushOnto(const HudBlock* block, const char* fileName, size_t length)
{
    // GetMenu's result is passed on as it is, null included.
    return PushMenuFile(krString::FromUtf8Bytes(fileName, length), GetMenu(block));
}

int Push(lua_State* state)
{
    const HudBlock* block = CheckBlock(state);
    size_t length = 0;
    const char* fileName = luaL_checklstring(state, 2, &length);
    PushScriptMenuItem(state, PushOnto(block, fileName, length));
    return 1;
}

// Three names map to Collect, so a script can end the menu early; the collector's later __gc call
// then sees menu handle 0.
constexpr krScriptCommand kMethods[] = {
    {"__gc", &Collect}, {"destroy", &Collect}, {"Destroy", &Collect}, {"GetRootPanel", &GetRootPanel},
    {"Push", &Push},
};

} // namespace krHudScript

void RegisterHudType(krLuaHost& host)
{
    RegisterScriptType(host, kScriptHudType, "createhud", krHudScript::kMethods, &krHudScript::Construct);
}
