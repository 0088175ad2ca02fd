// Files dropped on the window become calls of script functions. The path goes
// to the function as a string argument and is never spliced into script text,
// so no file name can run script code of its own.
#include "engine/app/krLuaHost.h"
#include "engine/app/krWindow.h"
#include "platform/window/WindowSystem.h"

#include <string>

namespace
{

krWindow::MissionEditorOpener missionEditorOpener = nullptr;

struct ScriptCall
{
    const char* function;
    const std::string* argument; // null: no argument
};

// Runs inside lua_cpcall: the lookup, the push and the call may all raise errors.
int CallProtected(lua_State* state)
{
    const auto* call = static_cast<const ScriptCall*>(lua_touserdata(state, 1));
    lua_getglobal(state, call->function);
    int arguments = 0;
    if (call->argument)
    {
        lua_pushlstring(state, call->argument->data(), call->argument->size());
        arguments = 1;
    }
    lua_call(state, arguments, 0);
    return 0;
}

// An error is reported by the host; the caller goes on with the next file.
void CallScript(const char* function, const std::string* argument = nullptr)
{
    if (!scriptHost || !scriptHost->IsReady()) return;
    ScriptCall call{function, argument};
    if (lua_cpcall(scriptHost->GetState(), CallProtected, &call) != 0) scriptHost->ReportError();
}

// The path's bytes reach the script as the system gave them.
void RunDroppedFile(const std::string& utf8)
{
    const krString path = krString::FromUtf8Bytes(utf8.data(), utf8.size());
    if (path.EndsWithW(u".krMenu"))
    {
        CallScript("createmenu", &utf8);
    }
    else if (path.EndsWithW(u".KRL"))
    {
        CallScript("setlanguage", &utf8);
        CallScript("languagerefresh");
        CallScript("menurefresh");
    }
    else if (path.EndsWithW(u".krScript"))
    {
        if (!missionEditorOpener || !missionEditorOpener(path)) CallScript("loadscript", &utf8);
    }
}

} // namespace

void krWindow::SetMissionEditorOpener(MissionEditorOpener opener)
{
    missionEditorOpener = opener;
}

void krWindow::HandleDroppedFiles(os::WindowSystem& system, uintptr_t drop)
{
    os::DroppedFiles& drops = system.GetDroppedFiles();
    const uint32_t count = drops.Count(drop);
    for (uint32_t i = 0; i < count; ++i)
        RunDroppedFile(drops.Path(drop, i));
    drops.Finish(drop);
}
