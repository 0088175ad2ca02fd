#include "engine/vscript/krVisualScriptStandIn.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/vscript/krScriptCompiler.h"
#include "engine/vscript/krScriptMain.h"
#include "engine/vscript/krScriptNodes.h"

#include <memory>
#include <string>

namespace
{

// Never destroyed, so that a call during exit finds it.
krVisualScriptStandInWatcher& VisualScriptWatcher()
{
    static auto& watcher = *new krVisualScriptStandInWatcher;
    return watcher;
}

void Tell(std::string_view call)
{
    if (VisualScriptWatcher()) VisualScriptWatcher()(call);
}

void Tell(const char* what, const krString& name)
{
    // Joins the call name and the UTF-8 name with one space, as in "CallIn Entry".
    if (VisualScriptWatcher()) VisualScriptWatcher()(std::string(what) + " " + name.ToUtf8());
}

std::vector<std::unique_ptr<krScriptMain>>& LiveScripts()
{
    // Owns every script made by Create; entries are never removed.
    static std::vector<std::unique_ptr<krScriptMain>> scripts;
    return scripts;
}

} // namespace

void SetVisualScriptStandInWatcher(krVisualScriptStandInWatcher watcher)
{
    VisualScriptWatcher() = std::move(watcher);
}

void RegisterScriptNodes()
{
    Tell("RegisterScriptNodes");
}

krScriptCompiler::krScriptCompiler() = default;
krScriptCompiler::~krScriptCompiler() = default;

bool krScriptCompiler::ReadScriptXml(const krString& fileName)
{
    Tell("ReadScriptXml", fileName);
    // Only the opened file's size is checked: a negative size counts as a reading error, and the
    // content is never read.
    if (OpenFileRead(fileName)->GetSize() >= 0) return true;
    krConsoleHub::Printf("Reading error in %ls", fileName);
    return false;
}

bool krScriptCompiler::WriteCompiledScript(const krString& fileName, int32_t flag)
{
    // The flag is folded into the name, so the watcher hears e.g. "WriteCompiledScript Name.XSC
    // 1".
    Tell("WriteCompiledScript", krString::Format(u"%ls %d", fileName, flag));
    krConsoleHub::PrintfLevel1("%ls not written: visual scripts cannot be compiled yet", fileName);
    return false;
}

krScriptMain* krScriptMain::Create()
{
    // Ownership stays in the vector; the caller gets a raw pointer that it must not delete.
    LiveScripts().push_back(std::unique_ptr<krScriptMain>(new krScriptMain));
    return LiveScripts().back().get();
}

void krScriptMain::LoadCompiledScript(const krString& fileName)
{
    Tell("LoadCompiledScript", fileName);
}

void krScriptMain::BindCallOut(const krString& name, void*, krScriptCallMethod)
{
    Tell("BindCallOut", name);
}

void krScriptMain::BindDataIn(const krString& name, krScriptDataMethod, void*)
{
    Tell("BindDataIn", name);
}

void krScriptMain::CallIn(krScheduler&, const krString& name)
{
    Tell("CallIn", name);
}

void krScriptMain::ReadDataOut(krScheduler&, const krString& name, void*)
{
    Tell("ReadDataOut", name);
}
