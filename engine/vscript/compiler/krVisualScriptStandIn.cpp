/*
 * Reports each compiler call to a process-wide watcher as one text line. ReadScriptXml only checks
 * that its source opens, and WriteCompiledScript always fails with a console line.
 */
#include "engine/vscript/compiler/krVisualScriptStandIn.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/vscript/compiler/krScriptCompiler.h"

#include <string>

namespace
{

// Never destroyed, so that a call during exit finds it.
krVisualScriptStandInWatcher& VisualScriptWatcher()
{
    static auto& watcher = *new krVisualScriptStandInWatcher;
    return watcher;
}

void Tell(const char* what, const krString& name)
{
    // An empty watcher tests false, so no line is built.
    if (VisualScriptWatcher()) VisualScriptWatcher()(std::string(what) + " " + name.ToUtf8());
}

} // namespace

void SetVisualScriptStandInWatcher(krVisualScriptStandInWatcher watcher)
{
    VisualScriptWatcher() = std::move(watcher);
}

krScriptCompiler::krScriptCompiler() = default;
krScriptCompiler::~krScriptCompiler() = default;

bool krScriptCompiler::ReadScriptXml(const krString& fileName)
{
    Tell("ReadScriptXml", fileName);
    // A negative size means the file could not be opened; its content is never parsed.
    if (OpenFileRead(fileName)->GetSize() >= 0) return true;
    krConsoleHub::Printf("Reading error in %ls", fileName);
    return false;
}

bool krScriptCompiler::WriteCompiledScript(const krString& fileName, int32_t flag)
{
    Tell("WriteCompiledScript", krString::Format(u"%ls %d", fileName, flag));
    krConsoleHub::PrintfLevel1("%ls not written: visual scripts cannot be compiled yet", fileName);
    return false;
}
