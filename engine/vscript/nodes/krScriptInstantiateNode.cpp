// The sub-script loader: Call loads the compiled file FileName into the node's
// own script (its nodes loaded before go first), then fires PinOut, also when
// the file could not be loaded. Nothing of the loaded script is called.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/nodes/krScriptNodeTypes.h"

#include <cstddef>

namespace
{

struct krScriptInstantiateState
{
    void Shutdown(krScheduler& scheduler) { script.ShutDown(scheduler); }

    krScriptMain script{krScriptMain::Embedded{}};
    krString fileName;
    krScheduledEvent pinOut = UnconnectedCallPin();
};

void InstantiateCall(void* node, krScheduler& scheduler)
{
    auto* instantiate = static_cast<krScriptInstantiateState*>(node);
    // The name comes from a data file: it is read only inside the mounts.
    if (IsNameInsideMounts(instantiate->fileName))
        instantiate->script.LoadCompiledScript(instantiate->fileName, scheduler);
    else
        krConsoleHub::Printf("^1Cannot load %ls: it lies outside the data folders", instantiate->fileName);
    FireLastCallPin(instantiate->pinOut, scheduler);
}

} // namespace

const krScriptNodeType& ScriptInstantiateType()
{
    static const krScriptCallPinIn callIns[] = {{"Call", &InstantiateCall}};
    static const krScriptCallPinOut callOuts[] = {
        ScriptCallOut("PinOut", offsetof(krScriptInstantiateState, pinOut))};
    static const krScriptValueField values[] = {
        ScriptValue("FileName", krScriptValueType::String, offsetof(krScriptInstantiateState, fileName))};
    static const krScriptNodeType type = MakeScriptNodeType<krScriptInstantiateState>(
        "krScriptInstantiate", callIns, callOuts, {}, {}, values);
    return type;
}
