#include "engine/app/scripttypes/krScriptMenuTemplateType.h"

#include "engine/app/scripttypes/krScriptType.h"
#include "engine/core/base/krString.h"

// Named: every script type has its Construct, Collect and kMethods, and a unity
// build compiles several of them together.
namespace krMenuTemplateScript
{

struct MenuTemplateBlock
{
    krString templateName;
    int32_t x = 0;
    int32_t y = 0;
    krString intName;
    krString textKey;
};

MenuTemplateBlock* CheckBlock(lua_State* state)
{
    return CheckScriptBlock<MenuTemplateBlock>(state, 1, kScriptMenuTemplateType);
}

int Construct(lua_State* state)
{
    NewScriptBlock<MenuTemplateBlock>(state, kScriptMenuTemplateType);
    return 1;
}

// Leaves empty strings behind, so a second call (a script may call __gc itself) frees nothing twice.
int Collect(lua_State* state)
{
    MenuTemplateBlock* block = CheckBlock(state);
    block->templateName.Release();
    block->intName.Release();
    block->textKey.Release();
    return 0;
}

template <krString MenuTemplateBlock::*field> int SetText(lua_State* state)
{
    MenuTemplateBlock* block = CheckBlock(state);
    size_t length = 0;
    const char* text = luaL_checklstring(state, 2, &length);
    block->*field = krString::FromUtf8Bytes(text, length);
    return 0;
}

template <krString MenuTemplateBlock::*field> int GetText(lua_State* state)
{
    const MenuTemplateBlock* block = CheckBlock(state);
    PushScriptTextOf(state, [block] { return block->*field; });
    return 1;
}

template <int32_t MenuTemplateBlock::*field> int SetNumber(lua_State* state)
{
    MenuTemplateBlock* block = CheckBlock(state);
    block->*field = CheckScriptInt(state, 2);
    return 0;
}

template <int32_t MenuTemplateBlock::*field> int GetNumber(lua_State* state)
{
    lua_pushnumber(state, CheckBlock(state)->*field);
    return 1;
}

// The setter of y is "sety": under "gety" the getter would hide it.
constexpr krScriptCommand kMethods[] = {
    {"__gc", &Collect},
    {"__tostring", &GetText<&MenuTemplateBlock::intName>},
    {"settemplate", &SetText<&MenuTemplateBlock::templateName>},
    {"setx", &SetNumber<&MenuTemplateBlock::x>},
    {"sety", &SetNumber<&MenuTemplateBlock::y>},
    {"setintname", &SetText<&MenuTemplateBlock::intName>},
    {"settextkey", &SetText<&MenuTemplateBlock::textKey>},
    {"gettemplate", &GetText<&MenuTemplateBlock::templateName>},
    {"getintname", &GetText<&MenuTemplateBlock::intName>},
    {"gettextkey", &GetText<&MenuTemplateBlock::textKey>},
    {"getx", &GetNumber<&MenuTemplateBlock::x>},
    {"gety", &GetNumber<&MenuTemplateBlock::y>},
};

} // namespace krMenuTemplateScript

void RegisterMenuTemplateType(krLuaHost& host)
{
    RegisterScriptType(host, kScriptMenuTemplateType, "menutemplate", krMenuTemplateScript::kMethods,
                       &krMenuTemplateScript::Construct);
}
