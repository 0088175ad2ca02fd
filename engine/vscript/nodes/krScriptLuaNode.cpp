// The script line: Call runs Code on the program's script host, then fires
// PinOut, also after an error (which the host reports).
#include "engine/vscript/nodes/krScriptLineRunner.h"
#include "engine/vscript/nodes/krScriptNodeTypes.h"

#include <cstddef>
#include <utility>

namespace
{

// Set through SetScriptLineRunner and not owned here. It is null until the application sets one,
// and while it is null LuaCall runs nothing.
krScriptLineRunner* s_lineRunner = nullptr;

struct krScriptLuaState
{
    krString code;
    krScheduledEvent pinOut = UnconnectedCallPin();
};

void LuaCall(void* node, krScheduler& scheduler)
{
    auto* line = static_cast<krScriptLuaState*>(node);
    // PinOut fires whether or not a runner is set.
    if (s_lineRunner) s_lineRunner->RunScriptLine(line->code);
    FireLastCallPin(line->pinOut, scheduler);
}

} // namespace

krScriptLineRunner* SetScriptLineRunner(krScriptLineRunner* runner)
{
    // Hands back the previous runner so the caller can put it back later.
    return std::exchange(s_lineRunner, runner);
}

const krScriptNodeType& ScriptLuaType()
{
    static const krScriptCallPinIn callIns[] = {{"Call", &LuaCall}};
    static const krScriptCallPinOut callOuts[] = {
        ScriptCallOut("PinOut", offsetof(krScriptLuaState, pinOut))};
    static const krScriptValueField values[] = {
        ScriptValue("Code", krScriptValueType::String, offsetof(krScriptLuaState, code))};
    static const krScriptNodeType type =
        MakeScriptNodeType<krScriptLuaState>("krScriptLua", callIns, callOuts, {}, {}, values);
    return type;
}
