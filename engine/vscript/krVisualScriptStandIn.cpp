#include "engine/vscript/krVisualScriptStandIn.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/vscript/krScriptCompiler.h"
#include "engine/vscript/krScriptMain.h"
#include "engine/vscript/krScriptNodes.h"

#include <memory>

namespace
{

void Log(const char* what, const krString& name)
{
    VisualScriptStandInLog().push_back(std::string(what) + " " + name.ToUtf8());
}

std::vector<std::unique_ptr<krScriptMain>>& LiveScripts()
{
    static std::vector<std::unique_ptr<krScriptMain>> scripts;
    return scripts;
}

} // namespace

std::vector<std::string>& VisualScriptStandInLog()
{
    static std::vector<std::string> log;
    return log;
}

void RegisterScriptNodes()
{
    VisualScriptStandInLog().push_back("RegisterScriptNodes");
}

krScriptCompiler::krScriptCompiler() = default;
krScriptCompiler::~krScriptCompiler() = default;

bool krScriptCompiler::ReadScriptXml(const krString& fileName)
{
    Log("ReadScriptXml", fileName);
    if (OpenFileRead(fileName)->GetSize() >= 0) return true;
    krConsoleHub::Printf("Reading error in %ls", fileName);
    return false;
}

bool krScriptCompiler::WriteCompiledScript(const krString& fileName, int32_t flag)
{
    Log("WriteCompiledScript", krString::Format(u"%ls %d", fileName, flag));
    return true;
}

krScriptMain* krScriptMain::Create()
{
    LiveScripts().push_back(std::unique_ptr<krScriptMain>(new krScriptMain));
    return LiveScripts().back().get();
}

void krScriptMain::LoadCompiledScript(const krString& fileName)
{
    Log("LoadCompiledScript", fileName);
}

void krScriptMain::BindCallOut(const krString& name, void*, krScriptCallMethod)
{
    Log("BindCallOut", name);
}

void krScriptMain::BindDataIn(const krString& name, krScriptDataMethod, void*)
{
    Log("BindDataIn", name);
}

void krScriptMain::CallIn(krScheduler&, const krString& name)
{
    Log("CallIn", name);
}

void krScriptMain::ReadDataOut(krScheduler&, const krString& name, void*)
{
    Log("ReadDataOut", name);
}
