/*
 * Lua functions that let menu scripts read the menu's input device and its key tables. Numeric
 * arguments pass through CodeArgument, so every code reaches the device as a 32-bit value. A
 * lookup that finds nothing hands back the script's own argument. Functions that need the device
 * get it through MenuInput; when there is none, they answer with the argument, an empty text,
 * false or an empty table.
 */
#include "game/menus/krInputScript.h"

#include "engine/devices/input/krInput.h"
#include "engine/devices/input/krKeyNames.h"
#include "game/menus/krMenuServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace
{

constexpr int32_t kPadCount = 4;

void PushText(lua_State* state, const krString& text)
{
    const std::string utf8 = text.ToUtf8();
    lua_pushlstring(state, utf8.data(), utf8.size());
}

// A script number as a code: truncated toward zero, held within 32 bits.
int64_t CodeArgument(lua_State* state, int index)
{
    // luaL_checknumber raises a Lua error on a non-number. NaN is caught first because it would
    // pass through clamp unchanged. Examples: 3.7 gives 3, -2.5 gives -2, 1e12 gives 2147483647.
    const double number = luaL_checknumber(state, index);
    if (std::isnan(number)) return 0;
    const double limited = std::clamp(number, double(std::numeric_limits<int32_t>::min()),
                                      double(std::numeric_limits<int32_t>::max()));
    return int64_t(std::trunc(limited));
}

void SetField(lua_State* state, const char* name, const std::string& value)
{
    // The record table must be on top of the stack; once the value is pushed, that table sits at
    // -2.
    lua_pushlstring(state, value.data(), value.size());
    lua_setfield(state, -2, name);
}

} // namespace

int GetKeyCodeStringScript(lua_State* state)
{
    const int64_t code = CodeArgument(state, 1);
    if (const std::optional<krString> name = krInput::FindKeyName(int32_t(code)))
        PushText(state, *name);
    else
        lua_pushvalue(state, 1);
    return 1;
}

int GetKeyCodeScript(lua_State* state)
{
    const krString name = krString::FromUtf8(luaL_checkstring(state, 1));
    if (const std::optional<int32_t> code = krInput::FindKeyCode(name))
        lua_pushinteger(state, *code);
    else
        lua_pushvalue(state, 1);
    return 1;
}

int GetKeyNameScript(lua_State* state)
{
    const krString name = krString::FromUtf8(luaL_checkstring(state, 1));
    const std::optional<int32_t> code = krInput::FindKeyCode(name);
    krInput* input = MenuInput();
    if (code && input != nullptr)
        PushText(state, input->GetKeyName(*code));
    else
        lua_pushvalue(state, 1);
    return 1;
}

int CheckInputScript(lua_State* state)
{
    int64_t first = CodeArgument(state, 1);
    int64_t last = CodeArgument(state, 2);
    const krKeyCodeTable& codes = KeyCodeTable();
    krInput* input = MenuInput();
    if (input != nullptr && !codes.empty())
    {
        first = std::max<int64_t>(first, codes.begin()->first);
        // Both bounds are cut to the table's lowest and highest code, and 64-bit values keep
        // highest + 1 from overflowing. Example: with codes 1 to 255, arguments 0 and 1000 scan 1
        // to 255, while arguments 10 and 10 scan nothing.
        last = std::min<int64_t>(last, int64_t(codes.rbegin()->first) + 1);
        for (int64_t code = first; code < last; ++code)
        {
            if (!input->WasPressed(int32_t(code))) continue;
            const std::optional<krString> name = krInput::FindKeyName(int32_t(code));
            // A pressed code that has no name is reported as its decimal text, so the script still
            // gets a non-empty answer.
            PushText(state, name ? *name : krString::Format(u"%d", int32_t(code)));
            return 1;
        }
    }
    lua_pushliteral(state, "");
    return 1;
}

int UpdateJoysticksDataScript(lua_State* state)
{
    const char* variable = luaL_checkstring(state, 1);
    lua_newtable(state);
    krInput* input = MenuInput();
    const int32_t count = input != nullptr ? input->GetJoystickCount() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        krJoystickInfo info;
        // A joystick whose info can't be read still gets a record, with connected set to the text
        // false.
        const bool read = input->GetJoystickInfo(i, info);
        lua_newtable(state);
        SetField(state, "name", info.name.ToUtf8());
        SetField(state, "productID", info.productId.ToUtf8());
        SetField(state, "instanceID", info.instanceId.ToUtf8());
        SetField(state, "connected", read ? "true" : "false");
        // Lua lists are 1-based, so joystick 0 becomes element 1.
        lua_rawseti(state, -2, i + 1);
    }
    // Pops the list into the global named by the first argument; nothing is returned to the
    // script.
    lua_setglobal(state, variable);
    return 0;
}

int IsXboxControllerConnectedScript(lua_State* state)
{
    const int64_t pad = CodeArgument(state, 1);
    krInput* input = MenuInput();
    lua_pushboolean(state,
                    pad >= 0 && pad < kPadCount && input != nullptr && input->IsPadConnected(int32_t(pad)));
    return 1;
}
