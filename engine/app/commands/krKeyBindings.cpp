/*
 * Maintains the engine's key-binding list and exposes bind, unbind and unbindall to scripts. The
 * script wrappers check their string arguments, convert them from UTF-8 and call BindKey,
 * UnbindKey or UnbindAllKeys on the global engine's list. GetKeyBindingCommands returns the
 * command table for whoever registers it.
 */
#include "engine/app/commands/krKeyBindings.h"

#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/devices/input/krInput.h"
#include "engine/runtime/krEngine.h"

#include <algorithm>

int32_t ParseBindingMode(const krString& mode)
{
    // The modes are tried in order. An unmatched mode falls through to -1, and BindKey stores that
    // binding anyway.
    if (mode.EqualsW(u"DOWN")) return int32_t(krBindingMode::Down);
    if (mode.EqualsW(u"UP")) return int32_t(krBindingMode::Up);
    if (mode.EqualsW(u"PRESSED")) return int32_t(krBindingMode::Pressed);
    return -1;
}

void BindKey(std::vector<krCommandBinding>& bindings, const krString& keyName, const krString& mode,
             const krString& command, krConsoleHub* hub)
{
    const std::optional<int32_t> code = krInput::FindKeyCode(keyName);
    if (!code)
    {
        krConsoleHub::Printf(hub, "Bind ^1%ls^7 failed ", keyName);
        return;
    }
    // Duplicates are not checked: binding F1 to the same line twice appends two entries, and both
    // fire.
    bindings.push_back({*code, ParseBindingMode(mode), command});
}

void UnbindKey(std::vector<krCommandBinding>& bindings, const krString& keyName)
{
    const std::optional<int32_t> code = krInput::FindKeyCode(keyName);
    if (!code) return;
    // erase_if removes every match in one pass and keeps the remaining bindings in their order.
    std::erase_if(bindings, [&](const krCommandBinding& binding) { return binding.keyCode == *code; });
}

void UnbindAllKeys(std::vector<krCommandBinding>& bindings)
{
    // Pops from the back until the list is empty; an already empty list is left as it is.
    while (!bindings.empty())
        bindings.pop_back();
}

namespace
{

void Bind(lua_State* state, const char* keyName, const char* mode, const char* command)
{
    BindKey(krEngine::Global().GetKeyBindings(), krString::FromUtf8(keyName), krString::FromUtf8(mode),
            krString::FromUtf8(command), krLuaHost::FromState(state)->GetHub());
}

int BindCommand(lua_State* state)
{
    // All three arguments are checked here, before Bind constructs any krString, so an argument
    // error cannot jump past a destructor.
    const char* keyName = luaL_checkstring(state, 1);
    const char* mode = luaL_checkstring(state, 2);
    const char* command = luaL_checkstring(state, 3);
    Bind(state, keyName, mode, command);
    return 0;
}

void Unbind(const char* keyName)
{
    UnbindKey(krEngine::Global().GetKeyBindings(), krString::FromUtf8(keyName));
}

int UnbindCommand(lua_State* state)
{
    // The argument is checked in this frame, before Unbind builds its krString.
    Unbind(luaL_checkstring(state, 1));
    return 0;
}

int UnbindAllCommand(lua_State*)
{
    UnbindAllKeys(krEngine::Global().GetKeyBindings());
    return 0;
}

constexpr krScriptCommand kKeyBindingCommands[] = {
    {"bind", &BindCommand},
    {"unbind", &UnbindCommand},
    {"unbindall", &UnbindAllCommand},
};

} // namespace

std::span<const krScriptCommand> GetKeyBindingCommands()
{
    return kKeyBindingCommands;
}
