// Files dropped on the window become calls of script functions. The path goes
// to the function as a string argument and is never spliced into script text,
// so no file name can run script code of its own.
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/window/krWindow.h"
#include "platform/window/WindowSystem.h"

#include <string>

namespace
{

krWindow::MissionEditorOpener missionEditorOpener = nullptr;

// An error is reported by the host; the caller goes on with the next file.
void CallScript(const char* function)
{
    if (scriptHost && scriptHost->IsReady()) scriptHost->CallGlobal(0, function);
}

void CallScript(const char* function, const std::string& argument)
{
    if (scriptHost && scriptHost->IsReady()) scriptHost->CallGlobal(0, function, argument);
}

// The path's bytes reach the script as the system gave them.
void RunDroppedFile(const std::string& utf8)
{
    const krString path = krString::FromUtf8Bytes(utf8.data(), utf8.size());
    if (path.EndsWithW(u".krMenu"))
    {
        CallScript("createmenu", utf8);
    }
    else if (path.EndsWithW(u".KRL"))
    {
        CallScript("setlanguage", utf8);
        CallScript("languagerefresh");
        CallScript("menurefresh");
    }
    else if (path.EndsWithW(u".krScript"))
    {
        if (!missionEditorOpener || !missionEditorOpener(path)) CallScript("loadscript", utf8);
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
