/*
 * Adds the Lua commands that drive sliding and fade references, language lookups and list
 * selections. Each command checks its arguments as raw pointer-and-length views into script
 * strings. A krString is built only inside the helper that does the work, after every check that
 * can raise a script error.
 */
#include "engine/menuscript/krMenuScriptFunctions.h"

#include "engine/app/lua/krScriptCommand.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/menu/krFadeReferences.h"
#include "engine/menu/krListUpdaterSelections.h"
#include "engine/menu/krMenuText.h"
#include "engine/menu/krSlidingReferences.h"

// Each function reads its arguments first and does its work in a call whose
// texts end with it, so no script error can jump past a live text (krLua.h).
namespace
{

struct krMenuScriptName
{
    // Points into the script's own string, so it is valid only while that argument stays on the
    // stack.
    const char* text;
    size_t length;

    krString Get() const { return krString::FromUtf8Bytes(text, length); }
};

krMenuScriptName CheckMenuScriptName(lua_State* state, int index)
{
    // luaL_checklstring raises a script error for anything but a string or number; a number is
    // converted to its text.
    krMenuScriptName name{};
    name.text = luaL_checklstring(state, index, &name.length);
    return name;
}

template <class Record>
void SetReferenceIndex(krMenuReferenceTable<Record>& table, krMenuScriptName name, int32_t index)
{
    table.SetIndex(name.Get(), index);
}

template <class Record> void ClearReference(krMenuReferenceTable<Record>& table, krMenuScriptName name)
{
    table.Clear(name.Get());
}

// slidingfunc_setindex and fadefunc_setindex.
template <class Record, krMenuReferenceTable<Record>& (*References)()> int SetIndexCommand(lua_State* state)
{
    // The name is checked before the index. If CheckScriptInt fails, no krString has been built
    // yet.
    const krMenuScriptName name = CheckMenuScriptName(state, 1);
    SetReferenceIndex(References(), name, CheckScriptInt(state, 2));
    return 0;
}

// slidingfunc_clearreference and fadefunc_clearreference.
template <class Record, krMenuReferenceTable<Record>& (*References)()>
int ClearReferenceCommand(lua_State* state)
{
    ClearReference(References(), CheckMenuScriptName(state, 1));
    return 0;
}

int LanguageString(lua_State* state)
{
    const krMenuScriptName key = CheckMenuScriptName(state, 1);
    // The key is captured as its pointer and length. The translated text is made inside the
    // callback, so it lives only within PushScriptTextOf. The one pushed result is what returning
    // 1 reports.
    PushScriptTextOf(state, [key] { return GetLanguageText(key.Get()); });
    return 1;
}

void RequestSelection(krMenuScriptName name, int32_t index)
{
    RequestListSelection(name.Get(), index);
}

int ListUpdaterSetSelection(lua_State* state)
{
    const krMenuScriptName name = CheckMenuScriptName(state, 1);
    // The index is read after the name, and the selection request then gets a fresh krString of
    // the name.
    RequestSelection(name, CheckScriptInt(state, 2));
    return 0;
}

// The three language names all map to LanguageString, so scripts may call any of them.
constexpr krScriptCommand kMenuScriptCommands[] = {
    {"slidingfunc_setindex", &SetIndexCommand<krSlidingReference, &SlidingReferences>},
    {"slidingfunc_clearreference", &ClearReferenceCommand<krSlidingReference, &SlidingReferences>},
    {"fadefunc_setindex", &SetIndexCommand<krFadeReference, &FadeReferences>},
    {"fadefunc_clearreference", &ClearReferenceCommand<krFadeReference, &FadeReferences>},
    {"getlanguagestring", &LanguageString},
    {"translate", &LanguageString},
    {"Translate", &LanguageString},
    {"listupdater_setselection", &ListUpdaterSetSelection},
};

} // namespace

void RegisterMenuScriptCommands(krLuaHost& host)
{
    RegisterScriptCommands(host, kMenuScriptCommands);
}
