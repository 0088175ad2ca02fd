// The sub-script loader: Call loads the compiled file FileName into the node's
// own script (its nodes loaded before go first), then fires PinOut, also when
// the file could not be loaded. Nothing of the loaded script is called. A graph
// that loops through its own loader loads the file a few times a run, not as
// often as the run's steps allow.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/framework/krScriptRun.h"
#include "engine/vscript/nodes/krScriptNodeTypes.h"

#include <cstddef>

namespace
{

struct krScriptInstantiateState
{
    void Shutdown(krScheduler& scheduler) { script.ShutDown(scheduler); }

    // False once the node has loaded its file as often as a run allows; the
    // first refusal of a run says so.
    bool MayLoad()
    {
        if (loadBudget != krScriptRun::Budget())
        {
            loadBudget = krScriptRun::Budget();
            loadsInBudget = 0;
        }
        if (loadsInBudget > krScriptLimits::kMaxLoadsPerRun) return false;
        if (++loadsInBudget <= krScriptLimits::kMaxLoadsPerRun) return true;
        krConsoleHub::Printf("^1%ls is loaded again and again in one step; it stays as it is until the next",
                             fileName);
        return false;
    }

    krScriptMain script{krScriptMain::Embedded{}};
    krString fileName;
    krScheduledEvent pinOut = UnconnectedCallPin();
    uint32_t loadBudget = 0;
    uint32_t loadsInBudget = 0;
};

void InstantiateCall(void* node, krScheduler& scheduler)
{
    auto* instantiate = static_cast<krScriptInstantiateState*>(node);
    // The name comes from a data file: it is read only inside the mounts.
    if (!IsNameInsideMounts(instantiate->fileName))
        krConsoleHub::Printf("^1Cannot load %ls: it lies outside the data folders", instantiate->fileName);
    else if (instantiate->MayLoad())
        instantiate->script.LoadCompiledScript(instantiate->fileName, scheduler);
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
